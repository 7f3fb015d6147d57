// Windows of other programs: the tree of the desktop's windows, their titles, classes,
// rectangles and owners, and what may be done to them. The X11 implementation is in
// x11_foreign_windows.cpp; on Wayland, or without a display, `available()` is false and every
// query answers "no window".
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbek {

// A window handle as scripts see it (the X window id); 0 is no window.
using WindowHandle = std::uint32_t;

struct WindowRect {
    int left = 0, top = 0, width = 0, height = 0;  // screen pixels, the outer rectangle
};

// One keystroke of a key sequence: a character, or a key by its Windows virtual-key code, with
// the modifiers held down while it is pressed.
struct ForeignKeyStroke {
    char32_t character = 0;  // set for a typed character
    int virtualKey = 0;      // set for a named key ({ENTER} …)
    bool shift = false, control = false, alt = false;
};

// What the window and the window manager say about a window, for its style bits.
struct WindowFacts {
    bool topLevel = true;  // a window of its own on the desktop, not a part of another one
    bool shown = false;    // mapped, or iconified (an iconified X11 window is unmapped)
    bool iconic = false;
    bool maximised = false;  // both ways
    bool above = false, skipTaskbar = false, modal = false;
    bool translucent = false;  // it has an opacity below 100 %
    bool popup = false;        // override-redirect: menus, tool tips, splash screens
    bool takesInput = true;    // the input hint: false when it refuses the keyboard focus
    std::string type;  // the window type after _NET_WM_WINDOW_TYPE_ ("NORMAL", "DIALOG" …)
    // The frame parts it asks for (the Motif hints), frame:: bits; all when it does not say.
    int frame = 0x7F;
};

// Parts of a window's frame and what the window manager lets the user do with it.
namespace frame {
inline constexpr int Border = 1, Title = 2, Menu = 4, Resize = 8, Minimise = 16, Maximise = 32,
                     Close = 64, All = 0x7F;
}

// A captured picture: 32-bit pixels 0xAARRGGBB, row by row.
struct CapturedImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

class ForeignWindows {
  public:
    virtual ~ForeignWindows() = default;

    // False on Wayland and without a reachable X server; every other member then does nothing.
    virtual bool available() const = 0;
    // True when other programs' windows can be seen, so that a window's absence means
    // something; a layer that sees only the runtime's own windows says false.
    virtual bool othersVisible() const { return available(); }

    // The children of `parent` (0: the desktop's top-level windows), topmost first.
    virtual std::vector<WindowHandle> children(WindowHandle parent) = 0;
    virtual bool exists(WindowHandle w) = 0;
    virtual std::string title(WindowHandle w) = 0;      // UTF-8, "" when none
    virtual std::string className(WindowHandle w) = 0;  // the class part of WM_CLASS
    virtual bool visible(WindowHandle w) = 0;
    virtual bool rect(WindowHandle w, WindowRect& out) = 0;
    virtual pid_t processId(WindowHandle w) = 0;  // 0 when the window does not say
    virtual WindowHandle foreground() = 0;        // the active window, 0 when none
    // The deepest window at a screen point, from the topmost top-level window down.
    virtual WindowHandle windowAt(int x, int y) = 0;
    virtual bool topmost(WindowHandle w) = 0;

    virtual bool setTitle(WindowHandle w, const std::string& utf8) = 0;
    virtual bool activate(WindowHandle w) = 0;
    virtual bool raise(WindowHandle w) = 0;
    virtual bool lower(WindowHandle w) = 0;
    virtual bool setTopmost(WindowHandle w, bool on) = 0;
    virtual bool moveResize(WindowHandle w, const WindowRect& r) = 0;
    virtual bool setOpacity(WindowHandle w, int percentTransparent) = 0;
    virtual bool flash(WindowHandle w, bool on) = 0;
    virtual bool minimize(WindowHandle w) = 0;
    virtual bool maximize(WindowHandle w, bool on) = 0;
    virtual bool setShown(WindowHandle w, bool shown) = 0;
    virtual bool close(WindowHandle w) = 0;  // asks politely (WM_DELETE_WINDOW)

    // Style facts; false when the window does not exist.
    virtual bool facts(WindowHandle, WindowFacts&) { return false; }
    // Sets the frame parts (frame:: bits) the window asks the window manager for.
    virtual bool setFrame(WindowHandle, int /*frameParts*/) { return false; }
    virtual bool setSkipTaskbar(WindowHandle, bool) { return false; }
    // A disabled window takes no keyboard focus (its input hint) and no clicks: a cover that only
    // takes input lies over it while the runtime lives. False when it cannot be changed.
    virtual bool inputEnabled(WindowHandle) { return true; }
    virtual bool setInputEnabled(WindowHandle, bool) { return false; }
    // The window that stands for the window's program instance (WM_CLIENT_LEADER, else the group
    // leader of its hints); 0 when it names none.
    virtual WindowHandle instanceLeader(WindowHandle) { return 0; }
    // Input sent to one window, whether or not it has the focus: a key going down or up, a mouse
    // button going down or up (1 left, 2 middle, 3 right) or the pointer moving, at a point of
    // the window; and a request to draw itself again.
    virtual bool sendKeyTo(WindowHandle, const ForeignKeyStroke&, bool /*down*/) { return false; }
    virtual bool sendButtonTo(WindowHandle, int /*button*/, bool /*down*/, int /*x*/, int /*y*/) {
        return false;
    }
    virtual bool redraw(WindowHandle) { return false; }

    // Keys to the window with the keyboard focus, as if typed.
    virtual bool sendKeys(const std::vector<ForeignKeyStroke>& keys) = 0;
    // Holds (true) or releases (false) all pointer and keyboard input of the desktop.
    virtual bool grabInput(bool on) = 0;
    // Milliseconds since the last input of the session; -1 when unknown.
    virtual std::int64_t idleMilliseconds() = 0;
    // The inner area of a window (the whole screen for 0).
    virtual bool capture(WindowHandle w, CapturedImage& out) = 0;
};

// The windows of the display named in DISPLAY; an object whose available() is false on Wayland
// or when no X server answers.
std::unique_ptr<ForeignWindows> openForeignWindows();

// True when the session is a Wayland session (foreign windows are not reachable there).
bool waylandSession();

}  // namespace orbek
