// `AktivesFenster` on any window: the runtime's own display windows and other programs'
// windows alike, through the window handles of the window layer and the foreign-window layer.
#include "sys/active_window_command.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/cp1252.h"
#include "interp/command_table.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/foreign_windows.h"
#include "sys/foreign_access.h"
#include "sys/foreign_window_search.h"
#include "sys/standin_window_target.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"
#include "ui/units.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

// ShowWindow commands for the system commands minimise, maximise and restore, and for showing.
inline constexpr int kShowMinimised = 6, kShowMaximised = 3, kShowRestored = 9, kShowShown = 5;

// The primary screen in pixels.
void screenSize(Runtime& rt, double& width, double& height) {
    // The monitor flagged primary wins, and its size is right minus left by bottom minus top. For
    // example, left 0 and right 1920 give a width of 1920.
    for (const MonitorInfo& m : screenMonitors(rt))
        if (m.primary) {
            width = m.right - m.left;
            height = m.bottom - m.top;
            return;
        }
    // When no monitor is flagged primary, the first monitor in the list supplies the screen size.
    const MonitorInfo m = screenMonitors(rt).front();
    width = m.right - m.left;
    height = m.bottom - m.top;
}

// The runtime's own display windows close through the window layer as a user close; any other
// handle goes to the foreign-window layer.
void closeWindow(Runtime& rt, const StandInWindow& target, WindowHandle handle) {
    if (target.ownWindow())
        rt.windows->close(target.ownWindow(), closeby::User);
    else
        foreignWindows(rt).close(handle);
}

void setTransparency(Runtime& rt, const StandInWindow& target, WindowHandle handle,
                     double percent) {
    // Own windows take an alpha that alphaForTransparency derives from the percent. Foreign
    // windows take the percent itself.
    if (target.ownWindow()) {
        rt.windows->setOpacity(target.ownWindow(), alphaForTransparency(percent));
        return;
    }
    // A non-finite percent leaves a foreign window unchanged. Otherwise the percent is rounded and
    // clamped to 0..100, so 37.6 becomes 38 and 150 becomes 100.
    if (!std::isfinite(percent)) return;
    foreignWindows(rt).setOpacity(
        handle, static_cast<int>(std::clamp(std::nearbyint(percent), 0.0, 100.0)));
}

// The command starts on the desktop's foreground window and reads options in order. C, I, M, R and
// N act at once and end the command, dropping any pending geometry. X, Y, W, H, Z and A are only
// recorded, then applied after the loop in that order: move or size first, then centring, then
// bringing to front.
void aktivesFenster(Runtime& rt, std::string& parameter) {
    std::int64_t handle = foregroundWindowHandle(rt);
    double sw = 0, sh = 0;
    screenSize(rt, sw, sh);
    const double mmPerPxX = rt.eval.mmPerPixelX, mmPerPxY = rt.eval.mmPerPixelY;
    // Option values are millimetres divided by millimetres per pixel. With 0.25 mm per pixel, 50
    // gives 200 pixels.
    const auto px = [](double mm, double mmPerPx) { return mm / mmPerPx; };
    bool haveX = false, haveY = false, haveW = false, haveH = false;
    double x = 0, y = 0, width = 0, height = 0;
    bool front = false, centre = false;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(parameter, letter, value, pos)) {
        // The target is rebuilt for each option, so a handle switched by T applies to every option
        // after it.
        StandInWindow target(rt, handle);
        switch (letter) {
            case 'X':
                x = px(Rechne(rt, value), mmPerPxX);
                // A negative X counts back from the primary screen's right edge: -100 pixels on a
                // 1920-wide screen gives 1820. Y does the same from the bottom.
                if (x < 0) x += sw;
                haveX = true;
                break;
            case 'Y':
                y = px(Rechne(rt, value), mmPerPxY);
                if (y < 0) y += sh;
                haveY = true;
                break;
            case 'W':
                width = px(Rechne(rt, value), mmPerPxX);
                haveW = true;
                break;
            case 'H':
                height = px(Rechne(rt, value), mmPerPxY);
                haveH = true;
                break;
            case 'T':
                // The window search of the FENSTER group; without a find the command ends.
                rt.sys->foreignHandle = 0;
                // The foreign handle is zeroed first, so only a handle set by this search counts.
                // A result that is not empty but sets no handle still ends the command at the next
                // check.
                if (FindForeignWindow(rt, value, false).empty() && rt.sys->foreignHandle == 0)
                    return;
                handle = rt.sys->foreignHandle;
                if (handle == 0) return;
                break;
            case 'A':
                front = true;
                break;
            case 'Z':
                centre = true;
                break;
            case 'C':
                // C closes the window only if the target is valid, and ends the command either
                // way, so options after it are never read.
                if (target.valid()) closeWindow(rt, target, static_cast<WindowHandle>(handle));
                return;
            case 'I':
                target.show(kShowMinimised);
                return;
            case 'M':
                target.show(kShowMaximised);
                return;
            case 'R':
                target.show(kShowRestored);
                return;
            case 'N':
                target.setTitle(value);
                return;
            case 'P':
                // P takes effect immediately, and the loop continues with later options.
                if (target.valid())
                    setTransparency(rt, target, static_cast<WindowHandle>(handle),
                                    Rechne(rt, value));
                break;
            default:
                break;
        }
    }
    // This target is built from the final handle, which is the foreground window or the last
    // window found by T.
    StandInWindow target(rt, handle);
    if (!target.valid()) return;
    // Values are rounded to whole pixels and clamped to ±1e6. A non-finite value becomes 0.
    const auto whole = [](double v) {
        return std::isfinite(v) ? static_cast<int>(std::clamp(std::nearbyint(v), -1.0e6, 1.0e6))
                                : 0;
    };
    if (haveX || haveY || haveW || haveH) {
        PixelRect r;
        // The current outer rectangle is the base, so only the given fields replace it. If it
        // cannot be read, the command ends, and centring and front are skipped too.
        if (!target.outerRect(r)) return;
        if (haveX) r.x = whole(x);
        if (haveY) r.y = whole(y);
        // Width and height are kept at least 1 pixel.
        if (haveW) r.w = std::max(whole(width), 1);
        if (haveH) r.h = std::max(whole(height), 1);
        target.move(r);
    }
    if (centre) {
        PixelRect r;
        if (target.outerRect(r)) {
            // Centring uses the primary screen and runs after the explicit move, so it overrides X
            // and Y. A screen width of 1920 and a window width of 800 give x = 560.
            r.x = static_cast<int>((sw - r.w) / 2);
            r.y = static_cast<int>((sh - r.h) / 2);
            target.move(r);
        }
    }
    if (front) {
        // The window is shown before it is activated.
        target.show(kShowShown);
        target.activate();
    }
}

}  // namespace

void registerActiveWindowCommand(CommandTable& table) {
    table.add(cmd::AktivesFenster, aktivesFenster);
}

}  // namespace orbek
