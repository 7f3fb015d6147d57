// Global key grabs for window hotkeys (X11).
#include "ui/qt/global_hotkeys.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/text.h"
#include "interp/interrupt.h"
#include "interp/runtime.h"
#include "ui/event_dispatch.h"
#include "ui/event_names.h"
#include "ui/hotkey_keys.h"
#include "ui/window_system.h"

// From Xlib; declared here so that Xlib's macros (None, Bool, KeyPress …) stay out of Qt code.
extern "C" unsigned char XKeysymToKeycode(Display* display, unsigned long keysym);

namespace orbek {

namespace {

// setHotkey prints this at most once per process, on the first hotkey set under Wayland.
constexpr const char* kWaylandNotice =
    "orbek: Unter Wayland kann ein Programm keine globalen Tastenkürzel registrieren; "
    "das Tastenkürzel des Fensters bleibt ohne Wirkung.\n";

// Caps Lock (2) and Num Lock (Mod2, 16) must not stop a hotkey: each grab is made with every
// combination of them.
constexpr unsigned kLockMasks[] = {0, 2, 16, 2 | 16};

// The X11 connection of the xcb platform; nothing elsewhere (the offscreen platform answers the
// same interface without a server behind it).
QNativeInterface::QX11Application* x11() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // On any platform but xcb, or without a display and connection, this gives null, and every
    // grab and ungrab then does nothing.
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x = app->nativeInterface<QNativeInterface::QX11Application>();
    return x && x->display() && x->connection() ? x : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    // The screen's root window is used: a grab on the root delivers the key whichever window has
    // the focus.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

}  // namespace

GlobalHotkeys::GlobalHotkeys(Runtime& rt) : rt_(rt) {}

GlobalHotkeys::~GlobalHotkeys() {
    // Every remaining grab is released. The event filter is removed only if it was installed and
    // the application still exists.
    for (const auto& [window, g] : grabs_) ungrab(g);
    if (installed_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool GlobalHotkeys::grab(const Grab& g) {
    auto* x = x11();
    if (!x) return false;
    xcb_connection_t* c = x->connection();
    bool ok = true;
    for (unsigned lock : kLockMasks) {
        // Each hotkey is grabbed four times, once per lock combination. The checked request waits
        // for the server, so a key another program holds is reported as an error.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            c, 1, rootWindow(c), static_cast<std::uint16_t>(g.modifiers | lock),
            static_cast<xcb_keycode_t>(g.keycode), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
            // ok turns false if any one of the four combinations fails.
            ok = false;  // another program holds this key
            std::free(e);
        }
    }
    xcb_flush(c);
    return ok;
}

void GlobalHotkeys::ungrab(const Grab& g) {
    auto* x = x11();
    if (!x) return;
    xcb_connection_t* c = x->connection();
    // The ungrabs mirror the four combinations of grab. They are not checked.
    for (unsigned lock : kLockMasks)
        xcb_ungrab_key(c, static_cast<xcb_keycode_t>(g.keycode), rootWindow(c),
                       static_cast<std::uint16_t>(g.modifiers | lock));
    xcb_flush(c);
}

bool GlobalHotkeys::setHotkey(int window, int key, int modifiers) {
    // A window's previous hotkey is always released first. Key 0 only removes it and counts as
    // success.
    if (auto it = grabs_.find(window); it != grabs_.end()) {
        ungrab(it->second);
        grabs_.erase(it);
    }
    if (key == 0) return true;
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        static bool told = false;
        if (!told) std::fputs(kWaylandNotice, stderr);
        told = true;
        return false;
    }
    auto* x = x11();
    const auto sym = x11KeysymOf(key);
    if (!x || !sym) return false;
    Grab g;
    // The keycode is 0 when the current keyboard map has no key for the keysym, and the hotkey is
    // then refused.
    g.keycode = XKeysymToKeycode(x->display(), *sym);
    g.modifiers = x11ModifiersOf(modifiers);
    if (g.keycode == 0 || !grab(g)) return false;
    grabs_[window] = g;
    // The filter is installed on the first successful grab and stays until the object is
    // destroyed.
    if (!installed_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        installed_ = true;
    }
    return true;
}

bool GlobalHotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    // The high bit of response_type only marks events sent by another client, so it is masked off
    // before comparing.
    if ((ev->response_type & 0x7f) != XCB_KEY_PRESS) return false;
    auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
    // The Caps Lock and Num Lock bits are dropped and only the low eight modifier bits are kept,
    // matching the stored modifiers. Ctrl (4) with Num Lock (16) gives state 20, which becomes 4.
    const unsigned state = k->state & ~(2u | 16u) & 0xffu;
    for (const auto& [window, g] : grabs_) {
        if (g.keycode != k->detail || g.modifiers != state) continue;
        const WindowFields* f = rt_.windows ? rt_.windows->fields(window) : nullptr;
        // If the window no longer has fields, the key press is not consumed.
        if (!f) return false;
        // The name is copied because the routine may close the window and free its fields.
        const std::string name = f->name;  // the routine may close the window
        raiseWindowEvent(rt_, name, eventname::WinHotkey, interruptmode::Now);
        // Returning true consumes the key press, so Qt does not handle it further.
        return true;
    }
    return false;
}

}  // namespace orbek
