// Keys and the mouse as the script sees them: the keyboard state behind the key waits, the last
// key and button of the window events, the pointer the runtime keeps, and the hooks through
// which the window layer delivers script-made input to the runtime's own windows.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/send_keys.h"

namespace orbek {

class Runtime;

// Which keys are down and which were pressed since a wait last asked, fed by the key events of
// the runtime's windows.
class KeyboardState {
  public:
    void keyDown(int key);
    void keyUp(int key);
    // True when `key` went down since the last question about it; asking forgets the press.
    bool takePressed(int key);
    bool isDown(int key) const;
    // Shift, Ctrl and Alt that are down, as a sum of 1, 2 and 4.
    int shiftState() const;
    void clear();

  private:
    std::array<bool, 256> down_{};
    std::array<bool, 256> pressed_{};
};

// What the window layer offers for script-made input. Positions are screen pixels. An empty hook
// does nothing (no window system).
struct InputHooks {
    // Places the pointer; the window under it sees a mouse move.
    std::function<void(int x, int y)> movePointer;
    // A click at the pointer (button 1 left, 2 right, 3 middle, 4 left double click) with the
    // shift state of the keys held; false when no window of the runtime is under the pointer.
    std::function<bool(int button, bool press, bool release, int shift)> click;
    // Types strokes into the focused element of the active window.
    std::function<void(const std::vector<KeyStroke>&)> typeKeys;
    // One key down, nothing else.
    std::function<void(int key)> pressKey;
    // The screen size in pixels, and a window's outer rectangle (false: no such window).
    std::function<void(int& width, int& height)> screenSize;
    std::function<bool(const std::string& window, int& x, int& y, int& w, int& h)> windowRect;
    // The pointer shape for the whole program (window ""), the current window ("?") or a named
    // window; a custom pointer file (Linux path) instead when `file` is not empty. False when
    // the file cannot be used.
    std::function<bool(const std::string& window, int shape, const std::string& file)> setShape;
    // Shows or hides the pointer over the runtime's windows.
    std::function<void(bool visible)> showPointer;
    // Switches the rubber-band selection mode of the current window.
    std::function<void(bool on)> setSelectionMode;
    std::function<void()> beep;
    // Registers the hotkey of a window (virtual key code, modifier flags 1 Alt, 2 Ctrl, 4 Shift,
    // 8 Windows key); key 0 removes it. False when it cannot be registered.
    std::function<bool(int window, int key, int modifiers)> setHotkey;
};

struct InputState {
    KeyboardState keyboard;
    // The pointer as the runtime keeps it (screen pixels).
    int pointerX = 0;
    int pointerY = 0;
    // The display counter of the pointer: shown while it is 0 or more.
    int cursorCounter = 0;
    InputHooks hooks;
};

// The pointer now, in screen pixels: the window system's (the real pointer where the platform has
// one), else the one the runtime keeps. What the input targets set is what this reads back.
void pointerNow(Runtime& rt, int& x, int& y);

// Connects the key waits to the keyboard state and adds the run-start reset of the last key and
// button of the window events.
void installInput(Runtime& rt);

}  // namespace orbek
