// Other programs' windows on X11: the window tree through Xlib, the desktop conventions
// (EWMH) for the active window, states and closing, XTest for keys, the screen-saver
// extension for the idle time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/foreign_windows.h"

namespace orbek {

namespace {

// Windows vanish between two requests; the default handler would end the process for that.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

class UnavailableWindows : public ForeignWindows {
  public:
    bool available() const override { return false; }
    std::vector<WindowHandle> children(WindowHandle) override { return {}; }
    bool exists(WindowHandle) override { return false; }
    std::string title(WindowHandle) override { return {}; }
    std::string className(WindowHandle) override { return {}; }
    bool visible(WindowHandle) override { return false; }
    bool rect(WindowHandle, WindowRect&) override { return false; }
    pid_t processId(WindowHandle) override { return 0; }
    WindowHandle foreground() override { return 0; }
    WindowHandle windowAt(int, int) override { return 0; }
    bool topmost(WindowHandle) override { return false; }
    bool setTitle(WindowHandle, const std::string&) override { return false; }
    bool activate(WindowHandle) override { return false; }
    bool raise(WindowHandle) override { return false; }
    bool lower(WindowHandle) override { return false; }
    bool setTopmost(WindowHandle, bool) override { return false; }
    bool moveResize(WindowHandle, const WindowRect&) override { return false; }
    bool setOpacity(WindowHandle, int) override { return false; }
    bool flash(WindowHandle, bool) override { return false; }
    bool minimize(WindowHandle) override { return false; }
    bool maximize(WindowHandle, bool) override { return false; }
    bool setShown(WindowHandle, bool) override { return false; }
    bool close(WindowHandle) override { return false; }
    bool sendKeys(const std::vector<ForeignKeyStroke>&) override { return false; }
    bool grabInput(bool) override { return false; }
    std::int64_t idleMilliseconds() override { return -1; }
    bool capture(WindowHandle, CapturedImage&) override { return false; }
};

// _NET_WM_STATE change actions.
constexpr long kStateRemove = 0, kStateAdd = 1;

class X11Windows : public ForeignWindows {
  public:
    explicit X11Windows(Display* d) : d_(d), root_(DefaultRootWindow(d)) {
        auto atom = [&](const char* n) { return XInternAtom(d_, n, False); };
        utf8_ = atom("UTF8_STRING");
        netWmName_ = atom("_NET_WM_NAME");
        netActive_ = atom("_NET_ACTIVE_WINDOW");
        netPid_ = atom("_NET_WM_PID");
        netState_ = atom("_NET_WM_STATE");
        stateAbove_ = atom("_NET_WM_STATE_ABOVE");
        stateMaxV_ = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        stateMaxH_ = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        stateAttention_ = atom("_NET_WM_STATE_DEMANDS_ATTENTION");
        opacity_ = atom("_NET_WM_WINDOW_OPACITY");
        protocols_ = atom("WM_PROTOCOLS");
        deleteWindow_ = atom("WM_DELETE_WINDOW");
        netClose_ = atom("_NET_CLOSE_WINDOW");
        supportingWm_ = atom("_NET_SUPPORTING_WM_CHECK");
        wmState_ = atom("WM_STATE");
        stateHidden_ = atom("_NET_WM_STATE_HIDDEN");
        stateSkipTaskbar_ = atom("_NET_WM_STATE_SKIP_TASKBAR");
        stateModal_ = atom("_NET_WM_STATE_MODAL");
        windowType_ = atom("_NET_WM_WINDOW_TYPE");
        motifHints_ = atom("_MOTIF_WM_HINTS");
        clientLeader_ = atom("WM_CLIENT_LEADER");
    }
    ~X11Windows() override { XCloseDisplay(d_); }

    bool available() const override { return true; }

    std::vector<WindowHandle> children(WindowHandle parent) override {
        Window rootRet = 0, parentRet = 0, *kids = nullptr;
        unsigned int n = 0;
        std::vector<WindowHandle> out;
        if (!XQueryTree(d_, parent ? parent : root_, &rootRet, &parentRet, &kids, &n)) return out;
        // X lists bottom to top; scripts expect the topmost first.
        for (unsigned int i = n; i-- > 0;) out.push_back(static_cast<WindowHandle>(kids[i]));
        if (kids) XFree(kids);
        return out;
    }

    bool exists(WindowHandle w) override {
        XWindowAttributes a;
        return w && XGetWindowAttributes(d_, w, &a) != 0;
    }

    std::string title(WindowHandle w) override {
        if (!w) return {};
        std::string t = property(w, netWmName_, utf8_);
        if (!t.empty()) return t;
        XTextProperty tp{};
        if (!XGetWMName(d_, w, &tp) || !tp.value) return {};
        std::string out;
        if (tp.encoding == XA_STRING) {
            // Latin-1 to UTF-8.
            for (unsigned long i = 0; i < tp.nitems; ++i) {
                const unsigned char c = tp.value[i];
                if (c < 0x80) {
                    out += static_cast<char>(c);
                } else {
                    out += static_cast<char>(0xC0 | (c >> 6));
                    out += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
        } else {
            out.assign(reinterpret_cast<const char*>(tp.value), tp.nitems);
        }
        XFree(tp.value);
        return out;
    }

    std::string className(WindowHandle w) override {
        XClassHint h{};
        if (!w || !XGetClassHint(d_, w, &h)) return {};
        std::string out = h.res_class ? h.res_class : "";
        if (h.res_name) XFree(h.res_name);
        if (h.res_class) XFree(h.res_class);
        return out;
    }

    bool visible(WindowHandle w) override {
        XWindowAttributes a;
        return w && XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable;
    }

    bool rect(WindowHandle w, WindowRect& out) override {
        XWindowAttributes a;
        if (!w || !XGetWindowAttributes(d_, w, &a)) return false;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(d_, w, root_, 0, 0, &x, &y, &child);
        out.left = x - a.border_width;
        out.top = y - a.border_width;
        out.width = a.width + 2 * a.border_width;
        out.height = a.height + 2 * a.border_width;
        return true;
    }

    pid_t processId(WindowHandle w) override {
        const std::vector<long> v = cardinals(w, netPid_);
        return v.empty() ? 0 : static_cast<pid_t>(v[0]);
    }

    WindowHandle foreground() override {
        const std::vector<long> v = windowList(root_, netActive_);
        if (!v.empty() && v[0]) return static_cast<WindowHandle>(v[0]);
        // Without a window manager the focus window is the active one.
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d_, &focus, &revert);
        if (focus == None || focus == PointerRoot || focus == root_) return 0;
        return static_cast<WindowHandle>(focus);
    }

    WindowHandle windowAt(int x, int y) override {
        // Each step names the child of `from` that holds the point, down to the deepest one.
        Window from = root_, child = 0;
        int cx = 0, cy = 0;
        WindowHandle found = 0;
        for (int depth = 0; depth < 64; ++depth) {
            if (!XTranslateCoordinates(d_, root_, from, x, y, &cx, &cy, &child) || !child) break;
            found = static_cast<WindowHandle>(child);
            from = child;
        }
        return found;
    }

    bool topmost(WindowHandle w) override { return hasState(w, stateAbove_); }

    bool setTitle(WindowHandle w, const std::string& utf8) override {
        if (!exists(w)) return false;
        const auto* data = reinterpret_cast<const unsigned char*>(utf8.data());
        const int n = static_cast<int>(utf8.size());
        XChangeProperty(d_, w, netWmName_, utf8_, 8, PropModeReplace, data, n);
        XChangeProperty(d_, w, XA_WM_NAME, utf8_, 8, PropModeReplace, data, n);
        XSync(d_, False);
        return true;
    }

    bool activate(WindowHandle w) override {
        if (!exists(w)) return false;
        clientMessage(w, netActive_, 2, CurrentTime, 0);
        if (!windowManagerRunning()) {
            XRaiseWindow(d_, w);
            if (visible(w)) XSetInputFocus(d_, w, RevertToParent, CurrentTime);
        }
        XSync(d_, False);
        return true;
    }

    bool raise(WindowHandle w) override {
        if (!exists(w)) return false;
        XRaiseWindow(d_, w);
        XSync(d_, False);
        return true;
    }

    bool lower(WindowHandle w) override {
        if (!exists(w)) return false;
        XLowerWindow(d_, w);
        XSync(d_, False);
        return true;
    }

    bool setTopmost(WindowHandle w, bool on) override {
        if (!changeState(w, on, stateAbove_, 0)) return false;
        if (on) XRaiseWindow(d_, w);
        XSync(d_, False);
        return true;
    }

    bool moveResize(WindowHandle w, const WindowRect& r) override {
        if (!exists(w) || r.width <= 0 || r.height <= 0) return false;
        XMoveResizeWindow(d_, w, r.left, r.top, static_cast<unsigned>(r.width),
                          static_cast<unsigned>(r.height));
        XSync(d_, False);
        return true;
    }

    bool setOpacity(WindowHandle w, int percentTransparent) override {
        if (!exists(w)) return false;
        const int p = std::clamp(percentTransparent, 0, 100);
        if (p == 0) {
            XDeleteProperty(d_, w, opacity_);
        } else {
            const unsigned long v = static_cast<unsigned long>((100.0 - p) / 100.0 * 0xFFFFFFFFu);
            XChangeProperty(d_, w, opacity_, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&v), 1);
        }
        XSync(d_, False);
        return true;
    }

    bool flash(WindowHandle w, bool on) override { return changeState(w, on, stateAttention_, 0); }

    bool minimize(WindowHandle w) override {
        if (!exists(w)) return false;
        XIconifyWindow(d_, w, DefaultScreen(d_));
        XSync(d_, False);
        return true;
    }

    bool maximize(WindowHandle w, bool on) override {
        return changeState(w, on, stateMaxV_, stateMaxH_);
    }

    bool setShown(WindowHandle w, bool shown) override {
        if (!exists(w)) return false;
        if (shown)
            XMapWindow(d_, w);
        else
            XUnmapWindow(d_, w);
        XSync(d_, False);
        return true;
    }

    bool close(WindowHandle w) override {
        if (!exists(w)) return false;
        Atom* list = nullptr;
        int n = 0;
        bool polite = false;
        if (XGetWMProtocols(d_, w, &list, &n)) {
            polite = std::find(list, list + n, deleteWindow_) != list + n;
            XFree(list);
        }
        if (polite) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = w;
            e.xclient.message_type = protocols_;
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(deleteWindow_);
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(d_, w, False, NoEventMask, &e);
        } else {
            clientMessage(w, netClose_, CurrentTime, 2, 0);
        }
        XSync(d_, False);
        return true;
    }

    bool sendKeys(const std::vector<ForeignKeyStroke>& keys) override {
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(d_, &event, &error, &major, &minor)) return false;
        for (const ForeignKeyStroke& k : keys) typeOne(k);
        XSync(d_, False);
        return true;
    }

    bool grabInput(bool on) override {
        if (on) {
            const int p = XGrabPointer(d_, root_, False, 0, GrabModeAsync, GrabModeAsync, None,
                                       None, CurrentTime);
            const int k =
                XGrabKeyboard(d_, root_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
            XSync(d_, False);
            if (p != GrabSuccess || k != GrabSuccess) {
                XUngrabPointer(d_, CurrentTime);
                XUngrabKeyboard(d_, CurrentTime);
                XSync(d_, False);
                return false;
            }
            return true;
        }
        XUngrabPointer(d_, CurrentTime);
        XUngrabKeyboard(d_, CurrentTime);
        XSync(d_, False);
        return true;
    }

    std::int64_t idleMilliseconds() override {
        int event = 0, error = 0;
        if (!XScreenSaverQueryExtension(d_, &event, &error)) return -1;
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        if (!info) return -1;
        std::int64_t idle = -1;
        if (XScreenSaverQueryInfo(d_, root_, info)) idle = static_cast<std::int64_t>(info->idle);
        XFree(info);
        return idle;
    }

    bool capture(WindowHandle w, CapturedImage& out) override {
        const Window win = w ? w : root_;
        XWindowAttributes a;
        if (!XGetWindowAttributes(d_, win, &a) || a.map_state != IsViewable) return false;
        XImage* img = XGetImage(d_, win, 0, 0, static_cast<unsigned>(a.width),
                                static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
        if (!img) return false;
        out.width = a.width;
        out.height = a.height;
        out.pixels.assign(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height),
                          0);
        const auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
            if (!mask) return 0;
            int shift = 0;
            while (!((mask >> shift) & 1)) ++shift;
            const unsigned long max = mask >> shift;
            return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / max);
        };
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned long p = XGetPixel(img, x, y);
                out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                           static_cast<std::size_t>(x)] =
                    0xFF000000u | (channel(p, img->red_mask) << 16) |
                    (channel(p, img->green_mask) << 8) | channel(p, img->blue_mask);
            }
        XDestroyImage(img);
        return true;
    }

    bool facts(WindowHandle w, WindowFacts& f) override {
        XWindowAttributes a;
        if (!w || !XGetWindowAttributes(d_, w, &a)) return false;
        f = WindowFacts{};
        const std::vector<long> state = typedList(w, wmState_, wmState_);
        f.iconic = (!state.empty() && state[0] == IconicState) || hasState(w, stateHidden_);
        f.shown = a.map_state == IsViewable || f.iconic;
        f.topLevel = !state.empty() || parentOf(w) == root_;
        f.maximised = hasState(w, stateMaxV_) && hasState(w, stateMaxH_);
        f.above = hasState(w, stateAbove_);
        f.skipTaskbar = hasState(w, stateSkipTaskbar_);
        f.modal = hasState(w, stateModal_);
        const std::vector<long> opacity = cardinals(w, opacity_);
        f.translucent = !opacity.empty() &&
                        (static_cast<unsigned long>(opacity[0]) & 0xFFFFFFFFu) < 0xFFFFFFFFu;
        f.popup = a.override_redirect != 0;
        f.takesInput = inputHint(w);
        const std::vector<long> types = atoms(w, windowType_);
        if (!types.empty())
            if (char* name = XGetAtomName(d_, static_cast<Atom>(types[0]))) {
                const std::string full = name;
                XFree(name);
                const std::string prefix = "_NET_WM_WINDOW_TYPE_";
                f.type = full.rfind(prefix, 0) == 0 ? full.substr(prefix.size()) : full;
            }
        f.frame = frameOf(typedList(w, motifHints_, motifHints_));
        return true;
    }

    bool setFrame(WindowHandle w, int parts) override {
        if (!exists(w)) return false;
        // Motif hints: flags (functions, decorations), functions, decorations, input mode, status.
        long hints[5] = {kMwmFunctions | kMwmDecorations, kMwmFuncMove, 0, 0, 0};
        const auto both = [&](int part, long function, long decoration) {
            if (!(parts & part)) return;
            hints[1] |= function;
            hints[2] |= decoration;
        };
        both(frame::Border, 0, kMwmDecorBorder);
        both(frame::Title, 0, kMwmDecorTitle);
        both(frame::Menu, 0, kMwmDecorMenu);
        both(frame::Resize, kMwmFuncResize, kMwmDecorResize);
        both(frame::Minimise, kMwmFuncMinimize, kMwmDecorMinimize);
        both(frame::Maximise, kMwmFuncMaximize, kMwmDecorMaximize);
        both(frame::Close, kMwmFuncClose, 0);
        XChangeProperty(d_, w, motifHints_, motifHints_, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(hints), 5);
        XSync(d_, False);
        return true;
    }

    bool setSkipTaskbar(WindowHandle w, bool on) override {
        return changeState(w, on, stateSkipTaskbar_, 0);
    }

    bool inputEnabled(WindowHandle w) override {
        return exists(w) && inputHint(w) && covers_.find(w) == covers_.end();
    }

    bool setInputEnabled(WindowHandle w, bool on) override {
        if (!exists(w)) return false;
        XWMHints* h = XGetWMHints(d_, w);
        XWMHints fresh{};
        XWMHints* hints = h ? h : &fresh;
        hints->flags |= InputHint;
        hints->input = on ? True : False;
        XSetWMHints(d_, w, hints);
        if (h) XFree(h);
        const auto cover = covers_.find(w);
        if (on && cover != covers_.end()) {
            XDestroyWindow(d_, cover->second);
            covers_.erase(cover);
        } else if (!on && cover == covers_.end()) {
            // An input-only window over the whole window; its clicks, moves and keys go to no
            // one, as they reach no disabled window. It lasts as long as this connection.
            XSetWindowAttributes attrs{};
            attrs.do_not_propagate_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                          KeyPressMask | KeyReleaseMask;
            const Window c = XCreateWindow(d_, w, 0, 0, 32767, 32767, 0, 0, InputOnly,
                                           CopyFromParent, CWDontPropagate, &attrs);
            if (c) {
                XMapRaised(d_, c);
                covers_[w] = c;
            }
        }
        XSync(d_, False);
        return true;
    }

    WindowHandle instanceLeader(WindowHandle w) override {
        const std::vector<long> leader = windowList(w, clientLeader_);
        if (!leader.empty() && leader[0]) return static_cast<WindowHandle>(leader[0]);
        WindowHandle group = 0;
        if (XWMHints* h = w ? XGetWMHints(d_, w) : nullptr) {
            if (h->flags & WindowGroupHint) group = static_cast<WindowHandle>(h->window_group);
            XFree(h);
        }
        return group;
    }

    bool sendKeyTo(WindowHandle w, const ForeignKeyStroke& k, bool down) override {
        if (!exists(w)) return false;
        const KeySym sym =
            k.virtualKey ? keySymOfVirtualKey(k.virtualKey) : keySymOfCharacter(k.character);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d_, sym);
        if (!code) return false;
        int per = 0;
        bool needsShift = false;
        if (KeySym* map = XGetKeyboardMapping(d_, code, 1, &per)) {
            needsShift = per > 1 && map[0] != sym && map[1] == sym;
            XFree(map);
        }
        XEvent e{};
        XKeyEvent& key = e.xkey;
        key.type = down ? KeyPress : KeyRelease;
        key.display = d_;
        key.window = w;
        key.root = root_;
        key.time = CurrentTime;
        key.x = key.y = key.x_root = key.y_root = 1;
        key.same_screen = True;
        key.keycode = code;
        key.state = ((k.shift || needsShift) ? ShiftMask : 0) | (k.control ? ControlMask : 0) |
                    (k.alt ? Mod1Mask : 0);
        XSendEvent(d_, w, True, down ? KeyPressMask : KeyReleaseMask, &e);
        XSync(d_, False);
        return true;
    }

    bool sendButtonTo(WindowHandle w, int button, bool down, int x, int y) override {
        if (!exists(w)) return false;
        int rx = 0, ry = 0;
        Window child = 0;
        XTranslateCoordinates(d_, w, root_, x, y, &rx, &ry, &child);
        XEvent e{};
        long mask = PointerMotionMask;
        if (button == 0) {
            XMotionEvent& m = e.xmotion;
            m.type = MotionNotify;
            m.display = d_;
            m.window = w;
            m.root = root_;
            m.x = x;
            m.y = y;
            m.x_root = rx;
            m.y_root = ry;
            m.same_screen = True;
        } else {
            XButtonEvent& b = e.xbutton;
            b.type = down ? ButtonPress : ButtonRelease;
            b.display = d_;
            b.window = w;
            b.root = root_;
            b.x = x;
            b.y = y;
            b.x_root = rx;
            b.y_root = ry;
            b.same_screen = True;
            b.button = static_cast<unsigned>(button);
            mask = down ? ButtonPressMask : ButtonReleaseMask;
        }
        XSendEvent(d_, w, True, mask, &e);
        XSync(d_, False);
        return true;
    }

    bool redraw(WindowHandle w) override {
        if (!exists(w)) return false;
        XClearArea(d_, w, 0, 0, 0, 0, True);  // the window hears an exposure of all of it
        XSync(d_, False);
        return true;
    }

  private:
    // Motif window-manager hints.
    static constexpr long kMwmFunctions = 1, kMwmDecorations = 2;
    static constexpr long kMwmFuncAll = 1, kMwmFuncResize = 2, kMwmFuncMove = 4,
                          kMwmFuncMinimize = 8, kMwmFuncMaximize = 16, kMwmFuncClose = 32;
    static constexpr long kMwmDecorAll = 1, kMwmDecorBorder = 2, kMwmDecorResize = 4,
                          kMwmDecorTitle = 8, kMwmDecorMenu = 16, kMwmDecorMinimize = 32,
                          kMwmDecorMaximize = 64;

    // The frame parts that Motif hints ask for; all when there are none.
    static int frameOf(const std::vector<long>& hints) {
        if (hints.size() < 3) return frame::All;
        // With the "all" bit the other bits name what is left out.
        const auto has = [](long bits, long all, long bit) {
            return (bits & all) ? !(bits & bit) : (bits & bit) != 0;
        };
        const bool functions = hints[0] & kMwmFunctions, decorations = hints[0] & kMwmDecorations;
        const auto fn = [&](long bit) { return !functions || has(hints[1], kMwmFuncAll, bit); };
        const auto deco = [&](long bit) {
            return !decorations || has(hints[2], kMwmDecorAll, bit);
        };
        int parts = 0;
        if (deco(kMwmDecorBorder)) parts |= frame::Border;
        if (deco(kMwmDecorTitle)) parts |= frame::Title;
        if (deco(kMwmDecorMenu)) parts |= frame::Menu;
        if (deco(kMwmDecorResize) && fn(kMwmFuncResize)) parts |= frame::Resize;
        if (deco(kMwmDecorMinimize) && fn(kMwmFuncMinimize)) parts |= frame::Minimise;
        if (deco(kMwmDecorMaximize) && fn(kMwmFuncMaximize)) parts |= frame::Maximise;
        if (fn(kMwmFuncClose)) parts |= frame::Close;
        return parts;
    }

    bool inputHint(Window w) {
        bool takes = true;
        if (XWMHints* h = XGetWMHints(d_, w)) {
            if (h->flags & InputHint) takes = h->input != 0;
            XFree(h);
        }
        return takes;
    }

    Window parentOf(Window w) {
        Window rootRet = 0, parent = 0, *kids = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(d_, w, &rootRet, &parent, &kids, &n)) return 0;
        if (kids) XFree(kids);
        return parent;
    }

    std::string property(Window w, Atom name, Atom type) {
        Atom actual = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d_, w, name, 0, 4096, False, type, &actual, &format, &n, &after,
                               &data) != Success ||
            !data)
            return {};
        std::string out;
        if (actual == type && format == 8) out.assign(reinterpret_cast<const char*>(data), n);
        XFree(data);
        return out;
    }

    std::vector<long> typedList(Window w, Atom name, Atom type) {
        Atom actual = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<long> out;
        if (!w ||
            XGetWindowProperty(d_, w, name, 0, 1024, False, type, &actual, &format, &n, &after,
                               &data) != Success ||
            !data)
            return out;
        if (actual == type && format == 32) {
            const long* v = reinterpret_cast<const long*>(data);
            out.assign(v, v + n);
        }
        XFree(data);
        return out;
    }
    std::vector<long> cardinals(Window w, Atom name) { return typedList(w, name, XA_CARDINAL); }
    std::vector<long> windowList(Window w, Atom name) { return typedList(w, name, XA_WINDOW); }
    std::vector<long> atoms(Window w, Atom name) { return typedList(w, name, XA_ATOM); }

    bool windowManagerRunning() { return !windowList(root_, supportingWm_).empty(); }

    bool hasState(WindowHandle w, Atom state) {
        const std::vector<long> s = atoms(w, netState_);
        return std::find(s.begin(), s.end(), static_cast<long>(state)) != s.end();
    }

    void clientMessage(Window w, Atom type, long l0, long l1, long l2, long l3 = 0) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = type;
        e.xclient.format = 32;
        e.xclient.data.l[0] = l0;
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        XSendEvent(d_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }

    // Asks the window manager to change one or two states; without one the state property is
    // written directly, so that the window and later reads agree.
    bool changeState(WindowHandle w, bool on, Atom a1, Atom a2) {
        if (!exists(w)) return false;
        clientMessage(w, netState_, on ? kStateAdd : kStateRemove, static_cast<long>(a1),
                      static_cast<long>(a2), 1);
        if (!windowManagerRunning()) {
            std::vector<long> s = atoms(w, netState_);
            for (Atom a : {a1, a2}) {
                if (!a) continue;
                auto it = std::find(s.begin(), s.end(), static_cast<long>(a));
                if (on && it == s.end()) s.push_back(static_cast<long>(a));
                if (!on && it != s.end()) s.erase(it);
            }
            XChangeProperty(d_, w, netState_, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(s.data()),
                            static_cast<int>(s.size()));
        }
        XSync(d_, False);
        return true;
    }

    static KeySym keySymOfVirtualKey(int code) {
        switch (code) {
            case 0x08:
                return XK_BackSpace;
            case 0x09:
                return XK_Tab;
            case 0x0D:
                return XK_Return;
            case 0x13:
                return XK_Pause;
            case 0x14:
                return XK_Caps_Lock;
            case 0x1B:
                return XK_Escape;
            case 0x20:
                return XK_space;
            case 0x21:
                return XK_Prior;
            case 0x22:
                return XK_Next;
            case 0x23:
                return XK_End;
            case 0x24:
                return XK_Home;
            case 0x25:
                return XK_Left;
            case 0x26:
                return XK_Up;
            case 0x27:
                return XK_Right;
            case 0x28:
                return XK_Down;
            case 0x2C:
                return XK_Print;
            case 0x2D:
                return XK_Insert;
            case 0x2E:
                return XK_Delete;
            case 0x2F:
                return XK_Help;
            case 0x6A:
                return XK_KP_Multiply;
            case 0x6B:
                return XK_KP_Add;
            case 0x6D:
                return XK_KP_Subtract;
            case 0x6F:
                return XK_KP_Divide;
            case 0x90:
                return XK_Num_Lock;
            case 0x91:
                return XK_Scroll_Lock;
            case 0x03:
                return XK_Break;
            default:
                break;
        }
        if (code >= 0x70 && code <= 0x7F) return XK_F1 + static_cast<KeySym>(code - 0x70);
        return NoSymbol;
    }

    static KeySym keySymOfCharacter(char32_t c) {
        if (c == '\r' || c == '\n') return XK_Return;
        if (c == '\t') return XK_Tab;
        if (c < 0x100) return static_cast<KeySym>(c);  // Latin-1 keysyms equal their code
        return static_cast<KeySym>(0x01000000u | c);
    }

    void press(KeyCode code, bool down) {
        XTestFakeKeyEvent(d_, code, down ? True : False, CurrentTime);
    }

    // The key code of a keysym and whether Shift gives it; a keysym without a key is put on a
    // spare key code for the moment of the press.
    KeyCode codeFor(KeySym sym, bool& needsShift, bool& remapped) {
        needsShift = false;
        remapped = false;
        KeyCode code = XKeysymToKeycode(d_, sym);
        if (code) {
            int per = 0;
            KeySym* map = XGetKeyboardMapping(d_, code, 1, &per);
            if (map) {
                needsShift = per > 1 && map[0] != sym && map[1] == sym;
                XFree(map);
            }
            return code;
        }
        int minCode = 0, maxCode = 0;
        XDisplayKeycodes(d_, &minCode, &maxCode);
        int per = 0;
        KeySym* map =
            XGetKeyboardMapping(d_, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &per);
        if (!map) return 0;
        KeyCode spare = 0;
        for (int c = maxCode; c >= minCode && !spare; --c) {
            bool empty = true;
            for (int i = 0; i < per; ++i)
                if (map[(c - minCode) * per + i] != NoSymbol) empty = false;
            if (empty) spare = static_cast<KeyCode>(c);
        }
        XFree(map);
        if (!spare) return 0;
        KeySym syms[2] = {sym, sym};
        XChangeKeyboardMapping(d_, spare, 2, syms, 1);
        XSync(d_, False);
        remapped = true;
        return spare;
    }

    void typeOne(const ForeignKeyStroke& k) {
        const KeySym sym =
            k.virtualKey ? keySymOfVirtualKey(k.virtualKey) : keySymOfCharacter(k.character);
        if (sym == NoSymbol) return;
        bool needsShift = false, remapped = false;
        const KeyCode code = codeFor(sym, needsShift, remapped);
        if (!code) return;
        const KeyCode shift = XKeysymToKeycode(d_, XK_Shift_L);
        const KeyCode control = XKeysymToKeycode(d_, XK_Control_L);
        const KeyCode alt = XKeysymToKeycode(d_, XK_Alt_L);
        const bool withShift = k.shift || needsShift;
        if (withShift && shift) press(shift, true);
        if (k.control && control) press(control, true);
        if (k.alt && alt) press(alt, true);
        press(code, true);
        press(code, false);
        if (k.alt && alt) press(alt, false);
        if (k.control && control) press(control, false);
        if (withShift && shift) press(shift, false);
        XSync(d_, False);
        if (remapped) {
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(d_, code, 2, none, 1);
            XSync(d_, False);
        }
    }

    Display* d_;
    Window root_;
    Atom utf8_, netWmName_, netActive_, netPid_, netState_, stateAbove_, stateMaxV_, stateMaxH_,
        stateAttention_, opacity_, protocols_, deleteWindow_, netClose_, supportingWm_, wmState_,
        stateHidden_, stateSkipTaskbar_, stateModal_, windowType_, motifHints_, clientLeader_;
    std::map<WindowHandle, Window> covers_;  // the input covers of disabled windows
};

}  // namespace

bool waylandSession() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (wayland && *wayland) || (type && std::strcmp(type, "wayland") == 0);
}

std::unique_ptr<ForeignWindows> openForeignWindows() {
    const char* display = std::getenv("DISPLAY");
    if (waylandSession() || !display || !*display) return std::make_unique<UnavailableWindows>();
    XSetErrorHandler(ignoreXErrors);
    Display* d = XOpenDisplay(display);
    if (!d) return std::make_unique<UnavailableWindows>();
    return std::make_unique<X11Windows>(d);
}

}  // namespace orbek
