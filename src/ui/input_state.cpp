// The keyboard state and its link to the key waits.
#include "ui/input_state.h"

#include "interp/runtime.h"
#include "ui/ui_state.h"
#include "ui/virtual_keys.h"
#include "ui/window_system.h"

namespace orbek {

namespace {
// Matches the 256 entries of the state arrays; keys outside the range are ignored everywhere.
bool inRange(int key) { return key >= 0 && key < 256; }
}  // namespace

// A press is recorded in both arrays, so it is still seen by takePressed after the key is
// released.
void KeyboardState::keyDown(int key) {
    if (!inRange(key)) return;
    down_[static_cast<std::size_t>(key)] = true;
    pressed_[static_cast<std::size_t>(key)] = true;
}

void KeyboardState::keyUp(int key) {
    // Clears only the down state; a press and release between two waits still counts as pressed.
    if (inRange(key)) down_[static_cast<std::size_t>(key)] = false;
}

// Reads and clears the flag, so a second question without a new press gives false.
bool KeyboardState::takePressed(int key) {
    if (!inRange(key)) return false;
    const bool was = pressed_[static_cast<std::size_t>(key)];
    pressed_[static_cast<std::size_t>(key)] = false;
    return was;
}

bool KeyboardState::isDown(int key) const {
    return inRange(key) && down_[static_cast<std::size_t>(key)];
}

// For example, Shift and Alt held give 1 + 4 = 5.
int KeyboardState::shiftState() const {
    return (isDown(vk::Shift) ? shiftstate::Shift : 0) |
           (isDown(vk::Control) ? shiftstate::Ctrl : 0) | (isDown(vk::Menu) ? shiftstate::Alt : 0);
}

void KeyboardState::clear() {
    down_.fill(false);
    pressed_.fill(false);
}

void pointerNow(Runtime& rt, int& x, int& y) {
    x = rt.input->pointerX;
    y = rt.input->pointerY;
    // The window system's answer overrides the kept value when there is one.
    if (rt.windows) rt.windows->pointerPos(x, y);
}

void installInput(Runtime& rt) {
    KeySource& keys = rt.events.keys;
    // The hooks hold a pointer to the runtime, so the runtime must outlive its key source.
    Runtime* r = &rt;
    keys.pressedSinceLastTest = [r](int key) { return r->input->keyboard.takePressed(key); };
    keys.isDown = [r](int key) { return r->input->keyboard.isDown(key); };
    keys.shiftState = [r] { return r->input->keyboard.shiftState(); };
    // Runs at every run start, so no key or button is left over from the previous run.
    rt.runStartSteps.push_back([](Runtime& run) {
        run.ui->lastKey.clear();
        run.ui->lastKeyCode = 0;
        run.ui->lastShift = 0;
        run.ui->lastMouseButton = 0;
    });
}

}  // namespace orbek
