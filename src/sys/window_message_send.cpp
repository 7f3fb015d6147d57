// Window messages mapped to window requests, input events and the message endpoints of scripts.
#include "sys/window_message_send.h"

#include <unistd.h>

#include "base/cp1252.h"
#include "interp/runtime.h"
#include "sys/foreign_access.h"
#include "sys/ipc_state.h"
#include "sys/standin_window_target.h"
#include "sys/window_messages.h"
#include "ui/input_state.h"
#include "ui/window_core.h"
#include "ui/window_system.h"

namespace orbek {

namespace {

// ShowWindow commands for the system commands.
inline constexpr int kShowMinimised = 6, kShowMaximised = 3, kShowRestored = 9, kShowHidden = 0,
                     kShowShown = 5;

int low(std::int64_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
int high(std::int64_t v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }

// The mouse messages: the button (1 left, 2 middle, 3 right; 0 a move) and whether it goes down
// or up; a double click is one more press and release.
bool mouseMessage(std::uint32_t m, int& button, bool& down, bool& twice) {
    twice = false;
    switch (m) {
        case wm::MouseMove:
            button = 0;
            down = false;
            return true;
        case wm::LButtonDown:
        case wm::LButtonUp:
        case wm::LButtonDblClk:
            button = 1;
            break;
        case wm::MButtonDown:
        case wm::MButtonUp:
        case wm::MButtonDblClk:
            button = 2;
            break;
        case wm::RButtonDown:
        case wm::RButtonUp:
        case wm::RButtonDblClk:
            button = 3;
            break;
        default:
            return false;
    }
    down = m == wm::LButtonDown || m == wm::MButtonDown || m == wm::RButtonDown;
    twice = m == wm::LButtonDblClk || m == wm::MButtonDblClk || m == wm::RButtonDblClk;
    return true;
}

// Messages of the program's own range (WM_USER and up: the script's own and registered
// messages) go to a script, in this process or another.
void toScript(Runtime& rt, std::int64_t pid, std::uint32_t message, std::int64_t wParam,
              std::int64_t lParam) {
    if (pid == ::getpid()) {
        receiveWindowMessage(rt, message, wParam, lParam);
        return;
    }
    if (rt.ipc->sendMessageToProcess)
        rt.ipc->sendMessageToProcess(rt, pid, message, wParam, lParam);
}

void toOwnWindow(Runtime& rt, StandInWindow& target, std::uint32_t m, std::int64_t wParam,
                 std::int64_t lParam) {
    WindowSystem& ws = *rt.windows;
    const int w = target.ownWindow();
    switch (m) {
        case wm::Close:
            ws.close(w, closeby::User);
            return;
        case wm::Enable:
            ws.setProperty(w, "Enabled", PropertyValue::num(wParam != 0 ? -1 : 0));
            return;
        case wm::ShowWindow:
            target.show(wParam != 0 ? kShowShown : kShowHidden);
            return;
        case wm::Activate:
            if (low(wParam) != 0) target.activate();
            return;
        case wm::SetFocus:
            target.activate();
            return;
        case wm::Paint:
            ws.callMethod(w, "Refresh", "");
            return;
        default:
            break;
    }
    int button = 0;
    bool down = false, twice = false;
    InputHooks& hooks = rt.input->hooks;
    if (mouseMessage(m, button, down, twice)) {
        // The point is in the window's inner area.
        const PixelRect inner = ws.innerRect(w);
        if (hooks.movePointer) hooks.movePointer(inner.x + low(lParam), inner.y + high(lParam));
        if (button == 0 || !hooks.click) return;
        const int shift = 0;
        const int which = button == 1 ? 1 : button == 3 ? 2 : 3;  // the click hook's numbering
        if (twice) {
            hooks.click(button == 1 ? 4 : which, true, true, shift);
        } else {
            hooks.click(which, down, !down, shift);
        }
        return;
    }
    if ((m == wm::KeyDown || m == wm::SysKeyDown || m == wm::Char) && hooks.typeKeys) {
        target.activate();
        KeyStroke k;
        if (m == wm::Char) {
            k.text = static_cast<unsigned char>(wParam & 0xFF);
        } else {
            k.key = static_cast<int>(wParam & 0xFF);
        }
        hooks.typeKeys({k});
    }
}

void toForeignWindow(Runtime& rt, WindowHandle h, std::uint32_t m, std::int64_t wParam,
                     std::int64_t lParam) {
    ForeignWindows& w = foreignWindows(rt);
    switch (m) {
        case wm::Close:
            w.close(h);
            return;
        case wm::Enable:
            w.setInputEnabled(h, wParam != 0);
            return;
        case wm::ShowWindow:
            w.setShown(h, wParam != 0);
            return;
        case wm::Activate:
            if (low(wParam) != 0) w.activate(h);
            return;
        case wm::SetFocus:
            w.activate(h);
            return;
        case wm::Paint:
            w.redraw(h);
            return;
        default:
            break;
    }
    int button = 0;
    bool down = false, twice = false;
    if (mouseMessage(m, button, down, twice)) {
        const int x = low(lParam), y = high(lParam);
        if (twice) {
            w.sendButtonTo(h, button, true, x, y);
            w.sendButtonTo(h, button, false, x, y);
            w.sendButtonTo(h, button, true, x, y);
            w.sendButtonTo(h, button, false, x, y);
        } else {
            w.sendButtonTo(h, button, down, x, y);
        }
        return;
    }
    ForeignKeyStroke k;
    switch (m) {
        case wm::KeyDown:
        case wm::KeyUp:
        case wm::SysKeyDown:
        case wm::SysKeyUp:
            k.virtualKey = static_cast<int>(wParam & 0xFF);
            k.alt = m == wm::SysKeyDown || m == wm::SysKeyUp;
            w.sendKeyTo(h, k, m == wm::KeyDown || m == wm::SysKeyDown);
            return;
        case wm::Char:
            k.character = cp1252ToCodePoint(static_cast<unsigned char>(wParam & 0xFF));
            w.sendKeyTo(h, k, true);
            w.sendKeyTo(h, k, false);
            return;
        default:
            break;
    }
}

}  // namespace

void sendSystemCommand(Runtime& rt, WindowHandle handle, std::int64_t code) {
    StandInWindow target(rt, handle);
    switch (code & 0xFFF0) {
        case wm::ScClose:
            sendWindowMessage(rt, handle, wm::Close, 0, 0);
            break;
        case wm::ScMinimize:
            target.show(kShowMinimised);
            break;
        case wm::ScMaximize:
            target.show(kShowMaximised);
            break;
        case wm::ScRestore:
            target.show(kShowRestored);
            break;
        default:
            break;
    }
}

void sendWindowMessage(Runtime& rt, WindowHandle handle, std::uint32_t message, std::int64_t wParam,
                       std::int64_t lParam) {
    StandInWindow target(rt, handle);
    if (!target.valid()) return;
    if (message == wm::SysCommand) {
        sendSystemCommand(rt, handle, wParam);
        return;
    }
    if (message >= wm::User) {
        toScript(rt, target.processId(), message, wParam, lParam);
        return;
    }
    if (target.ownWindow())
        toOwnWindow(rt, target, message, wParam, lParam);
    else
        toForeignWindow(rt, handle, message, wParam, lParam);
}

}  // namespace orbek
