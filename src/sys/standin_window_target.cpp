// Window handles of DLL calls resolved to our display windows or to other programs' windows.
#include "sys/standin_window_target.h"

#include <unistd.h>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "sys/foreign_access.h"
#include "sys/window_handles.h"
#include "ui/window_system.h"

namespace orbek {

namespace {

// ShowWindow commands.
namespace sw {
// The SW_* command numbers as ShowWindow takes them; showActionOf folds the twelve of them into
// the few actions that show() carries out.
inline constexpr int Hide = 0, ShowNormal = 1, ShowMinimized = 2, Maximize = 3, ShowNoActivate = 4,
                     Show = 5, Minimize = 6, ShowMinNoActive = 7, ShowNa = 8, Restore = 9,
                     ShowDefault = 10, ForceMinimize = 11;
}

// None stands for a command number outside the table, which show() answers with false before
// touching any window.
enum class ShowAction { None, Hide, Minimise, Maximise, Restore, Show };

// Several commands share one action. For example, 7 (ShowMinNoActive) and 11 (ForceMinimize) both
// give Minimise, 8 (ShowNa) gives Show, and 12 or -1 gives None.
ShowAction showActionOf(int command) {
    switch (command) {
        case sw::Hide:
            return ShowAction::Hide;
        case sw::ShowMinimized:
        case sw::Minimize:
        case sw::ShowMinNoActive:
        case sw::ForceMinimize:
            return ShowAction::Minimise;
        case sw::Maximize:
            return ShowAction::Maximise;
        case sw::ShowNormal:
        case sw::Restore:
        case sw::ShowDefault:
            return ShowAction::Restore;
        case sw::Show:
        case sw::ShowNoActivate:
        case sw::ShowNa:
            return ShowAction::Show;
        default:
            return ShowAction::None;
    }
}

// Only a numeric IsActiveWindow property that is not 0 counts as active; a missing or text
// property reads as inactive.
bool isActive(Runtime& rt, int w) {
    const auto p = rt.windows->property(w, "IsActiveWindow");
    return p && p->numeric && p->number != 0;
}

}  // namespace

StandInWindow::StandInWindow(Runtime& rt, std::int64_t handle) : rt_(rt) {
    // A handle of 0, a negative one or one past 32 bits leaves own_ and foreign_ at 0, so the
    // object is invalid and every query answers false, empty or 0.
    if (handle <= 0 || handle > 0xFFFFFFFF) return;
    // Our windows are searched first. On a match the foreign layer is never asked, so a number
    // that also names a desktop window resolves to ours.
    if (rt.windows)
        for (int w : rt.windows->windowList())
            if (displayWindowHandle(rt, w) == handle) {
                own_ = w;
                return;
            }
    // A foreign handle is kept only when the foreign layer is available and the window exists at
    // the moment of construction.
    ForeignWindows& f = foreignWindows(rt);
    if (f.available() && f.exists(static_cast<WindowHandle>(handle)))
        foreign_ = static_cast<WindowHandle>(handle);
}

std::string StandInWindow::title() const {
    // Foreign titles arrive as UTF-8 and are turned into cp1252, so callers get the same encoding
    // as for our captions.
    if (own_) return rt_.windows->caption(own_);
    if (foreign_) return utf8ToCp1252(foreignWindows(rt_).title(foreign_));
    return {};
}

bool StandInWindow::setTitle(const std::string& cp1252) {
    // For our window the result is valid(), which is true here. A foreign window returns the
    // layer's own answer, and an invalid object returns false.
    if (own_)
        rt_.windows->setCaption(own_, cp1252);
    else if (foreign_)
        return foreignWindows(rt_).setTitle(foreign_, cp1252ToUtf8(cp1252));
    return valid();
}

bool StandInWindow::outerRect(PixelRect& out) const {
    if (own_) {
        out = rt_.windows->outerRect(own_);
        return true;
    }
    WindowRect r;
    if (!foreign_ || !foreignWindows(rt_).rect(foreign_, r)) return false;
    // The foreign rectangle's left, top, width and height are copied field by field into our
    // PixelRect.
    out = {r.left, r.top, r.width, r.height};
    return true;
}

bool StandInWindow::clientSize(int& width, int& height) const {
    if (own_) {
        const PixelRect r = rt_.windows->innerRect(own_);
        width = r.w;
        height = r.h;
        return true;
    }
    // An X11 window is its own client area; the frame belongs to the window manager.
    PixelRect r;
    // For a foreign window the client size is the outer size that outerRect reports.
    if (!outerRect(r)) return false;
    width = r.w;
    height = r.h;
    return true;
}

bool StandInWindow::move(const PixelRect& r) {
    if (own_)
        rt_.windows->setOuterRect(own_, r);
    else if (foreign_)
        return foreignWindows(rt_).moveResize(foreign_, {r.x, r.y, r.w, r.h});
    return valid();
}

bool StandInWindow::visible() const {
    if (own_) return rt_.windows->isVisible(own_);
    return foreign_ && foreignWindows(rt_).visible(foreign_);
}

// Because an unmapped foreign window counts as minimised, a foreign window that was merely hidden
// also answers true here.
bool StandInWindow::minimised() const {
    if (own_) return rt_.windows->windowState(own_) == wstate::Minimised;
    // An iconified X11 window is unmapped.
    return foreign_ && !foreignWindows(rt_).visible(foreign_);
}

bool StandInWindow::maximised() const {
    // Other programs' windows do not tell; only ours answer.
    return own_ && rt_.windows->windowState(own_) == wstate::Maximised;
}

// For our windows, every action except Hide first shows the window and then sets its state. Show
// leaves the state as it was, while Restore forces it back to Normal.
bool StandInWindow::show(int command) {
    const ShowAction action = showActionOf(command);
    if (action == ShowAction::None) return false;
    if (own_) {
        WindowSystem& ws = *rt_.windows;
        if (action == ShowAction::Hide) {
            ws.hide(own_);
            return true;
        }
        ws.show(own_);
        if (action == ShowAction::Minimise) ws.setWindowState(own_, wstate::Minimised);
        if (action == ShowAction::Maximise) ws.setWindowState(own_, wstate::Maximised);
        if (action == ShowAction::Restore) ws.setWindowState(own_, wstate::Normal);
        return true;
    }
    if (!foreign_) return false;
    ForeignWindows& f = foreignWindows(rt_);
    switch (action) {
        case ShowAction::Hide:
            return f.setShown(foreign_, false);
        case ShowAction::Minimise:
            return f.minimize(foreign_);
        case ShowAction::Maximise:
            // Maximise and Restore first map the foreign window. Because of &&, the maximise step
            // is not tried when mapping fails.
            return f.setShown(foreign_, true) && f.maximize(foreign_, true);
        case ShowAction::Restore:
            return f.setShown(foreign_, true) && f.maximize(foreign_, false);
        case ShowAction::Show:
            return f.setShown(foreign_, true);
        case ShowAction::None:
            break;
    }
    return false;
}

bool StandInWindow::activate() {
    if (own_)
        rt_.windows->activate(own_);
    else if (foreign_)
        return foreignWindows(rt_).activate(foreign_);
    return valid();
}

bool StandInWindow::setTopmost(bool on) {
    if (own_)
        rt_.windows->setTopmost(own_, on);
    else if (foreign_)
        return foreignWindows(rt_).setTopmost(foreign_, on);
    return valid();
}

std::int64_t StandInWindow::processId() const {
    // Our display windows belong to this process, so their process id is our own pid.
    if (own_) return ::getpid();
    return foreign_ ? foreignWindows(rt_).processId(foreign_) : 0;
}

// The first of our windows that reports itself active wins. The foreign layer is asked only when
// none of ours is active.
std::int64_t foregroundWindowHandle(Runtime& rt) {
    if (rt.windows)
        for (int w : rt.windows->windowList())
            if (isActive(rt, w)) return displayWindowHandle(rt, w);
    ForeignWindows& f = foreignWindows(rt);
    return f.available() ? f.foreground() : 0;
}

std::int64_t findTopLevelWindow(Runtime& rt, const std::string* className,
                                const std::string* title) {
    // Our windows are matched by title alone, and only when no class name is given. Any class name
    // sends the search straight to the foreign layer.
    if (rt.windows && title && !className)
        for (int w : rt.windows->windowList())
            if (equalsNoCase(rt.windows->caption(w), *title)) return displayWindowHandle(rt, w);
    ForeignWindows& f = foreignWindows(rt);
    if (!f.available()) return 0;
    // children(0) gives the layer's top-level windows, and the first one in its order that passes
    // both filters is returned. When both title and class are null, the first window matches.
    for (WindowHandle h : f.children(0)) {
        if (title && !equalsNoCase(utf8ToCp1252(f.title(h)), *title)) continue;
        if (className && !equalsNoCase(utf8ToCp1252(f.className(h)), *className)) continue;
        return h;
    }
    return 0;
}

}  // namespace orbek
