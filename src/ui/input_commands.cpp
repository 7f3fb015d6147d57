// The mouse-pointer command and the input targets, acting through the input hooks of the window
// layer.
#include "ui/input_commands.h"

#include <cmath>
#include <string>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/win_path.h"
#include "ui/input_state.h"
#include "ui/pointer_options.h"
#include "ui/send_keys.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

constexpr std::string_view kPointerTitle = "Mauszeiger";

// A non-finite value becomes 0; any other value is rounded by toInt32HalfEven.
int wholeNumber(double v) { return std::isfinite(v) ? toInt32HalfEven(v) : 0; }

void screenSize(Runtime& rt, int& w, int& h) {
    // The headless screen when no window system answers.
    w = 1024;
    h = 768;
    if (rt.input->hooks.screenSize) rt.input->hooks.screenSize(w, h);
}

void placePointer(Runtime& rt, int x, int y) {
    // The kept pointer is stored before the hook runs, so pointerNow reads the new place back even
    // without a window system.
    rt.input->pointerX = x;
    rt.input->pointerY = y;
    if (rt.input->hooks.movePointer) rt.input->hooks.movePointer(x, y);
}

void beep(Runtime& rt) {
    if (rt.input->hooks.beep) rt.input->hooks.beep();
}

// A click at the pointer; nothing under it (or no window system) beeps.
void clickAtPointer(Runtime& rt, const PointerClick& c, int shift) {
    // Kind 0 means no click at all, so it must not beep.
    if (c.button == 0) return;
    const InputHooks& h = rt.input->hooks;
    if (!h.click || !h.click(c.button, c.press, c.release, shift)) beep(rt);
}

void mauszeiger(Runtime& rt, std::string& parameter) {
    const PointerOptions o =
        parsePointerOptions(parameter, [&rt](std::string_view v) { return Rechne(rt, v); });
    if (!o.valid) return;
    InputState& in = rt.input;
    const InputHooks& h = in.hooks;
    // Hiding lowers the counter and showing raises it; the pointer is visible only while the
    // counter is 0 or more.
    in.cursorCounter = driveCursorCounter(in.cursorCounter, !o.hide);
    if (h.showPointer) h.showPointer(in.cursorCounter >= 0);

    // The window the shape and the move refer to.
    std::string window;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    bool haveWindow = false;
    if (o.window) {
        window = *o.window;
        // The named window becomes the current one, as every window lookup by name does.
        if (windowSystem(rt)) ActivateWindow(rt, window, false);
        // An unknown window raises the error and stops before the shape, selection mode or move
        // are changed.
        if (!h.windowRect || !h.windowRect(window, wx, wy, ww, wh)) {
            RaiseError(rt, targetWindowMissing(window), kPointerTitle, false);
            return;
        }
        haveWindow = true;
    } else if (o.currentWindow) {
        window = "?";  // the current window
    }
    // A shape is set only when showing. A cursor file counts only when FindFile resolves it and
    // the file exists; otherwise the built-in shape is used.
    if (!o.hide && h.setShape) {
        std::string file;
        if (o.cursorFile) {
            const std::string found = FindFile(rt, *o.cursorFile);
            if (!found.empty() && FileExists(found)) file = nativePath(found);
        }
        h.setShape(window, o.shape, file);
    }
    if (h.setSelectionMode) h.setSelectionMode(o.selection);
    // Without a move option, the pointer position and click are left alone.
    if (!o.move) return;

    int x = 0, y = 0;
    // Starting from the current pointer means an omitted X or Y keeps its present value.
    pointerNow(rt, x, y);
    int extentW = ww, extentH = wh;
    // Without a named window, coordinates refer to the whole screen with origin 0,0.
    if (!haveWindow) {
        screenSize(rt, extentW, extentH);
        wx = wy = 0;
    }
    if (o.x) x = pointerCoordinate(*o.x, rt.eval.mmPerPixelX, extentW, wx);
    if (o.y) y = pointerCoordinate(*o.y, rt.eval.mmPerPixelY, extentH, wy);
    placePointer(rt, x, y);
    // The click comes after the move so that it lands at the new position; the shift sum is 1 for
    // Shift and 2 for Ctrl.
    if (o.clickKind != 0) {
        const int shift = (o.shift ? 1 : 0) | (o.ctrl ? 2 : 0);
        clickAtPointer(rt, clickOfKind(o.clickKind), shift);
    }
}

bool setSendKeys(Runtime& rt, const Target& t) {
    // A malformed string types nothing, as the platform refuses it whole.
    const auto strokes = parseSendKeys(t.value);
    if (strokes && !strokes->empty() && rt.input->hooks.typeKeys)
        rt.input->hooks.typeKeys(*strokes);
    // Always reports success, whether or not anything was typed.
    return true;
}

bool setSendKeyCode(Runtime& rt, const Target& t) {
    // The mask keeps 0 to 255; for example 300 becomes 44.
    const int key = wholeNumber(Rechne(rt, t.value)) & 0xFF;
    if (rt.input->hooks.pressKey) rt.input->hooks.pressKey(key);
    return true;
}

// BILDSCHIRM.MAUSX / MAUSY: millimetres from 1 up, a fraction of the screen below.
bool setMouseX(Runtime& rt, const Target& t) {
    // Only X changes; the current Y is kept.
    int w = 0, h = 0;
    screenSize(rt, w, h);
    int x = 0, y = 0;
    pointerNow(rt, x, y);
    placePointer(rt, pointerCoordinate(Rechne(rt, t.value), rt.eval.mmPerPixelX, w, 0), y);
    return true;
}

bool setMouseY(Runtime& rt, const Target& t) {
    // Only Y changes; the current X is kept.
    int w = 0, h = 0;
    screenSize(rt, w, h);
    int x = 0, y = 0;
    pointerNow(rt, x, y);
    placePointer(rt, x, pointerCoordinate(Rechne(rt, t.value), rt.eval.mmPerPixelY, h, 0));
    return true;
}

int pixelValue(Runtime& rt, std::string_view value) {
    const double v = Rechne(rt, value);
    if (!std::isfinite(v)) return 0;
    // Far outside any screen; kept in range so that the arithmetic of positions cannot overflow.
    constexpr double kLimit = 1 << 24;
    // lround rounds halves away from zero; for example 2e9 becomes 16777216 and 12.5 becomes 13.
    return static_cast<int>(std::lround(std::fmax(-kLimit, std::fmin(kLimit, v))));
}

// Pixel targets use screen pixels directly, with no millimetre conversion.
bool setMouseXP(Runtime& rt, const Target& t) {
    int x = 0, y = 0;
    pointerNow(rt, x, y);
    placePointer(rt, pixelValue(rt, t.value), y);
    return true;
}

bool setMouseYP(Runtime& rt, const Target& t) {
    int x = 0, y = 0;
    pointerNow(rt, x, y);
    placePointer(rt, x, pixelValue(rt, t.value));
    return true;
}

bool setMouseButton(Runtime& rt, const Target& t) {
    const PointerClick c = clickOfKind(wholeNumber(Rechne(rt, t.value)));
    // Masking with 3 passes on only Shift and Ctrl of the held keys and drops Alt (4).
    if (c.button != 0) clickAtPointer(rt, c, rt.input->keyboard.shiftState() & 3);
    return true;
}

}  // namespace

void registerInputCommands(CommandTable& table) { table.add(cmd::Mauszeiger, mauszeiger); }

void registerInputSpecialNames(SpecialRegistry& r) {
    r.addTarget("SENDETASTEN", setSendKeys);
    r.addTarget("SENDETASTENCODE", setSendKeyCode);
    r.addTarget("BILDSCHIRM.MAUSX", setMouseX);
    r.addTarget("BILDSCHIRM.MAUSY", setMouseY);
    r.addTarget("BILDSCHIRM.MAUSXP", setMouseXP);
    r.addTarget("BILDSCHIRM.MAUSYP", setMouseYP);
    r.addTarget("BILDSCHIRM.MAUSKNOPF", setMouseButton);
}

}  // namespace orbek
