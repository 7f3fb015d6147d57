// Stand-ins for the window, screen, pointer and key functions of user32, over our display
// windows, the foreign-window layer and the screen and key sources of the runtime.
#include <algorithm>
#include <cstdint>

#include "interp/runtime.h"
#include "sys/standin_tables.h"
#include "sys/standin_window_target.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"
#include "sys/system_metrics.h"
#include "ui/input_state.h"
#include "ui/window_system.h"

namespace orbek {

namespace {

// SetWindowPos flags and the special "insert after" handles.
constexpr std::int64_t kSwpNoSize = 0x1, kSwpNoMove = 0x2, kSwpShowWindow = 0x40,
                       kSwpHideWindow = 0x80;
// Only these two insert-after handles change anything in setWindowPos; any other handle leaves the
// stacking order alone.
constexpr std::int64_t kHwndTopmost = -1, kHwndNoTopmost = -2;
// ShowWindow's hide and show commands.
constexpr int kSwHide = 0, kSwShow = 5;
// Virtual keys of the mouse buttons, and their bits in the screen source's button mask.
constexpr int kVkLButton = 1, kVkRButton = 2, kVkMButton = 4;
// GetAsyncKeyState's answer bits: the key is down; it was pressed since the last question.
constexpr std::int64_t kKeyDown = -32768, kKeyPressed = 1;

// Win32 BOOL answers are numbers, so true becomes 1 and false 0.
std::int64_t boolean(bool b) { return b ? 1 : 0; }

// The handle comes straight from foregroundWindowHandle; GetActiveWindow below narrows the same
// handle to the program's own windows.
std::int64_t getForegroundWindow(StandInCall& c) { return foregroundWindowHandle(c.rt); }

// GetActiveWindow: the active window of this program, which only ours can be.
std::int64_t getActiveWindow(StandInCall& c) {
    const std::int64_t h = foregroundWindowHandle(c.rt);
    // A handle that is not one of the runtime's own windows gives 0, so a foreign foreground
    // window never counts as active.
    return StandInWindow(c.rt, h).ownWindow() ? h : 0;
}

std::int64_t findWindow(StandInCall& c) {
    const auto cls = c.text(0), title = c.text(1);
    // With neither class nor title there is nothing to search by, so 0 is answered without asking
    // the window layer; a single missing argument is passed on as a null pointer.
    if (!cls && !title) return 0;
    return findTopLevelWindow(c.rt, cls ? &*cls : nullptr, title ? &*title : nullptr);
}

// GetWindowTextA(window, buffer, its size): the characters copied.
std::int64_t getWindowText(StandInCall& c) {
    const StandInWindow w(c.rt, c.number(0));
    const std::int64_t size = c.number(2);
    // Nothing is written for an invalid window, a size of zero or less, or a null buffer.
    if (!w.valid() || size <= 0 || !c.memory(1)) return 0;
    std::string t = w.title();
    // The size counts the terminating zero: with size 5 and the title "Fenster", 4 characters
    // "Fens" are written and 4 is answered.
    if (static_cast<std::int64_t>(t.size()) > size - 1)
        t.resize(static_cast<std::size_t>(size - 1));
    c.writeText(1, t);
    return static_cast<std::int64_t>(t.size());
}

std::int64_t getWindowTextLength(StandInCall& c) {
    // The length counts no terminating zero, so a buffer needs one more byte than this.
    return static_cast<std::int64_t>(StandInWindow(c.rt, c.number(0)).title().size());
}

std::int64_t setWindowText(StandInCall& c) {
    StandInWindow w(c.rt, c.number(0));
    // The && keeps setTitle from being called on a handle that is not valid.
    return boolean(w.valid() && w.setTitle(c.text(1).value_or("")));
}

// Writes a RECT (left, top, right, bottom as 32-bit numbers) into a buffer argument.
bool writeRect(StandInCall& c, std::size_t i, int left, int top, int right, int bottom) {
    std::string bytes;
    // Each value goes out as 4 little-endian bytes, 16 bytes in all; the cast to an unsigned
    // number keeps negative coordinates two's-complement, so -1 becomes FF FF FF FF.
    for (std::int64_t v : {left, top, right, bottom})
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * k));
    return c.memory(i) && c.writeBytes(i, 0, bytes);
}

std::int64_t getWindowRect(StandInCall& c) {
    const StandInWindow w(c.rt, c.number(0));
    PixelRect r;
    if (!w.outerRect(r)) return 0;
    // The outer rectangle comes as position and size, and RECT wants its far edges: x 10 and w 100
    // give left 10 and right 110.
    return boolean(writeRect(c, 1, r.x, r.y, r.x + r.w, r.y + r.h));
}

std::int64_t getClientRect(StandInCall& c) {
    const StandInWindow w(c.rt, c.number(0));
    int width = 0, height = 0;
    if (!w.clientSize(width, height)) return 0;
    // The client rectangle always starts at 0,0; only its size tells anything.
    return boolean(writeRect(c, 1, 0, 0, width, height));
}

// MoveWindow(window, x, y, width, height, repaint).
std::int64_t moveWindow(StandInCall& c) {
    StandInWindow w(c.rt, c.number(0));
    // The third and fourth numbers are width and height, not right and bottom as in a RECT.
    const PixelRect r{static_cast<int>(c.number(1)), static_cast<int>(c.number(2)),
                      static_cast<int>(c.number(3)), static_cast<int>(c.number(4))};
    return boolean(w.valid() && w.move(r));
}

// SetWindowPos(window, insert after, x, y, cx, cy, flags).
std::int64_t setWindowPos(StandInCall& c) {
    StandInWindow w(c.rt, c.number(0));
    PixelRect r;
    // The current outer rectangle is the starting point, so SWP_NOMOVE keeps its x and y and
    // SWP_NOSIZE keeps its width and height.
    if (!w.outerRect(r)) return 0;
    const std::int64_t after = c.number(1), flags = c.number(6);
    if (!(flags & kSwpNoMove)) {
        r.x = static_cast<int>(c.number(2));
        r.y = static_cast<int>(c.number(3));
    }
    if (!(flags & kSwpNoSize)) {
        r.w = static_cast<int>(c.number(4));
        r.h = static_cast<int>(c.number(5));
    }
    // The window is moved unless both NOMOVE and NOSIZE are set; flags 0x3 only change stacking or
    // visibility.
    if ((flags & (kSwpNoMove | kSwpNoSize)) != (kSwpNoMove | kSwpNoSize)) w.move(r);
    if (after == kHwndTopmost || after == kHwndNoTopmost) w.setTopmost(after == kHwndTopmost);
    if (flags & kSwpShowWindow) w.show(kSwShow);
    // When both show and hide bits are set, the hide comes last and wins.
    if (flags & kSwpHideWindow) w.show(kSwHide);
    // Once the rectangle could be read, success is answered whatever move, setTopmost or show
    // report.
    return 1;
}

// ShowWindow answers whether the window was visible before.
std::int64_t showWindow(StandInCall& c) {
    StandInWindow w(c.rt, c.number(0));
    // The visibility is read before show changes it, so the answer describes the earlier state.
    const bool before = w.visible();
    w.show(static_cast<int>(c.number(1)));
    return boolean(before);
}

std::int64_t isWindow(StandInCall& c) { return boolean(StandInWindow(c.rt, c.number(0)).valid()); }
std::int64_t isWindowVisible(StandInCall& c) {
    return boolean(StandInWindow(c.rt, c.number(0)).visible());
}
std::int64_t isIconic(StandInCall& c) {
    const StandInWindow w(c.rt, c.number(0));
    // Unlike IsWindowVisible and IsZoomed, an invalid handle is tested first here.
    return boolean(w.valid() && w.minimised());
}
std::int64_t isZoomed(StandInCall& c) {
    return boolean(StandInWindow(c.rt, c.number(0)).maximised());
}
std::int64_t setForegroundWindow(StandInCall& c) {
    StandInWindow w(c.rt, c.number(0));
    return boolean(w.valid() && w.activate());
}

// GetWindowThreadProcessId(window, process id by address): Linux has no thread of a window;
// the process id stands for both.
std::int64_t getWindowThreadProcessId(StandInCall& c) {
    const std::int64_t pid = StandInWindow(c.rt, c.number(0)).processId();
    // The process id goes into the second argument only when an address is given; it is also the
    // return value.
    if (!c.isNull(1)) c.writeNumber(1, pid);
    return pid;
}

// GetSystemMetrics: the metrics of SYSTEM.METRIK.
std::int64_t getSystemMetrics(StandInCall& c) { return systemMetric(c.rt, c.number(0)); }

// GetCursorPos(POINT buffer of 8 bytes).
std::int64_t getCursorPos(StandInCall& c) {
    int x = 0, y = 0;
    // The runtime's own window system is asked first, then the screen source's hook; without
    // either, the pointer reads as 0,0.
    if (c.rt.windows)
        c.rt.windows->pointerPos(x, y);
    else if (c.rt.sys->screen.pointer)
        c.rt.sys->screen.pointer(x, y);
    std::string bytes;
    // The point is written as two 4-byte little-endian numbers, x then y, 8 bytes in all.
    for (std::int64_t v : {x, y})
        for (int k = 0; k < 4; ++k)
            bytes += static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * k));
    return boolean(c.memory(0) && c.writeBytes(0, 0, bytes));
}

std::int64_t setCursorPos(StandInCall& c) {
    // Without a hook to move the pointer, 0 is answered and nothing moves.
    if (!c.rt.input->hooks.movePointer) return 0;
    c.rt.input->hooks.movePointer(static_cast<int>(c.number(0)), static_cast<int>(c.number(1)));
    return 1;
}

bool mouseButtonDown(Runtime& rt, int vk) {
    if (!rt.sys->screen.mouseButtons) return false;
    const int buttons = rt.sys->screen.mouseButtons();
    // Mask bit 1 is the left button, 2 the right and 4 the middle; without a button hook, no
    // button is ever down.
    return (vk == kVkLButton && (buttons & 1)) || (vk == kVkRButton && (buttons & 2)) ||
           (vk == kVkMButton && (buttons & 4));
}

// GetAsyncKeyState: the key state of the runtime's own windows (and the pointer's buttons).
std::int64_t getAsyncKeyState(StandInCall& c) {
    // Only the low byte names the key: 0x141 is asked as 0x41.
    const int vk = static_cast<int>(c.number(0) & 0xFF);
    // Mouse buttons only report down or up, never the pressed-since-asked bit.
    if (vk == kVkLButton || vk == kVkRButton || vk == kVkMButton)
        return mouseButtonDown(c.rt, vk) ? kKeyDown : 0;
    const KeySource& k = c.rt.events.keys;
    std::int64_t r = 0;
    // kKeyDown is the 0x8000 bit of a 16-bit answer, sign-extended; a key both down and pressed
    // gives -32767.
    if (k.isDown && k.isDown(vk)) r |= kKeyDown;
    if (k.pressedSinceLastTest && k.pressedSinceLastTest(vk)) r |= kKeyPressed;
    return r;
}

// GetKeyState: down or up, without the toggle state (no lock keys are tracked).
std::int64_t getKeyState(StandInCall& c) {
    const int vk = static_cast<int>(c.number(0) & 0xFF);
    if (vk == kVkLButton || vk == kVkRButton || vk == kVkMButton)
        return mouseButtonDown(c.rt, vk) ? kKeyDown : 0;
    const KeySource& k = c.rt.events.keys;
    return k.isDown && k.isDown(vk) ? kKeyDown : 0;
}

}  // namespace

// BringWindowToTop shares setForegroundWindow, so both activate the window.
const std::vector<StandIn>& user32WindowStandIns() {
    static const std::vector<StandIn> table = {
        {"GetForegroundWindow", getForegroundWindow,
         "our active display window, else the desktop's active window"},
        {"GetActiveWindow", getActiveWindow, "our active display window, else 0"},
        {"FindWindowA", findWindow,
         "the first top-level window of that title (our captions first) or X11 class"},
        {"GetWindowTextA", getWindowText, "a window's title: our caption or the X11 window name"},
        {"GetWindowTextLengthA", getWindowTextLength, "the length of that title"},
        {"SetWindowTextA", setWindowText, "sets our caption or the X11 window name"},
        {"GetWindowRect", getWindowRect, "the outer rectangle in screen pixels"},
        {"GetClientRect", getClientRect, "0, 0 and the inner size in pixels"},
        {"MoveWindow", moveWindow, "moves and sizes the window, in screen pixels"},
        {"SetWindowPos", setWindowPos,
         "moves, sizes, shows, hides and keeps on top, after its flags"},
        {"ShowWindow", showWindow,
         "hides, shows, minimises, maximises or restores; whether it was visible"},
        {"IsWindow", isWindow, "whether the handle names our window or an existing X11 window"},
        {"IsWindowVisible", isWindowVisible, "whether the window is shown (mapped)"},
        {"IsIconic", isIconic, "whether the window is minimised (an X11 window: unmapped)"},
        {"IsZoomed", isZoomed,
         "whether our window is maximised; other programs' windows do not tell"},
        {"SetForegroundWindow", setForegroundWindow,
         "activates the window (EWMH for other programs)"},
        {"BringWindowToTop", setForegroundWindow, "the same as SetForegroundWindow"},
        {"GetWindowThreadProcessId", getWindowThreadProcessId,
         "the window's process id, also as the thread id"},
        {"GetSystemMetrics", getSystemMetrics,
         "screen, work area and monitor sizes of our screen layer; the desktop style's sizes"},
        {"GetCursorPos", getCursorPos, "the pointer position in screen pixels"},
        {"SetCursorPos", setCursorPos, "moves the pointer the runtime keeps over its windows"},
        {"GetAsyncKeyState", getAsyncKeyState,
         "key and mouse button state of our windows: down, pressed since asked"},
        {"GetKeyState", getKeyState, "key and mouse button state of our windows: down"},
    };
    return table;
}

}  // namespace orbek
