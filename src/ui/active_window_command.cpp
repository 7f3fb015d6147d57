// The foreground-window command `AktivesFenster` for the runtime's own windows. Windows of other
// programs are not reachable here; for them the command finds nothing and ends.
#include <cmath>
#include <string>

#include "base/text.h"
#include "interp/command_table.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/units.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

// The runtime's own window that is active (the last one shown or activated), or 0.
int foregroundWindow(WindowSystem& ws) {
    // A window without the IsActiveWindow property counts as inactive. The first active window in
    // windowList order wins.
    for (int w : ws.windowList())
        if (ws.property(w, "IsActiveWindow").value_or(PropertyValue::num(0)).number != 0) return w;
    return 0;
}

// This returns the first window whose caption matches ignoring letter case, or 0.
int windowByTitle(WindowSystem& ws, std::string_view title) {
    for (int w : ws.windowList())
        if (equalsNoCase(ws.caption(w), title)) return w;
    return 0;
}

// Options are handled left to right. C, I, M, R and N act and end the command at once, so options
// after them are ignored. T switches the target, and an unknown title ends the command. Position,
// size, centring and A are applied only after all options.
void aktivesFenster(Runtime& rt, std::string& parameter) {
    WindowSystem* ws = rt.windows;
    if (!ws) return;
    int w = foregroundWindow(*ws);
    const double sw = ws->screenWidthPx(), sh = ws->screenHeightPx();
    const double tx = ws->twipsPerPixelX(), ty = ws->twipsPerPixelY();
    bool haveX = false, haveY = false, haveW = false, haveH = false;
    double x = 0, y = 0, width = 0, height = 0;
    bool front = false, centre = false;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(parameter, letter, value, pos)) {
        switch (letter) {
            case 'X':
                // A negative value counts from the right screen edge: on a 1920-pixel screen, −100
                // pixels puts the left edge at 1820.
                x = mmToPixels(Rechne(rt, value), tx);
                if (x < 0) x += sw;
                haveX = true;
                break;
            case 'Y':
                y = mmToPixels(Rechne(rt, value), ty);
                if (y < 0) y += sh;
                haveY = true;
                break;
            case 'W':
                width = mmToPixels(Rechne(rt, value), tx);
                haveW = true;
                break;
            case 'H':
                height = mmToPixels(Rechne(rt, value), ty);
                haveH = true;
                break;
            case 'T':
                w = windowByTitle(*ws, value);
                if (!w) return;
                break;
            case 'A': front = true; break;
            case 'Z': centre = true; break;
            case 'C':
                if (w) ws->close(w, closeby::User);
                return;
            case 'I':
                if (w) ws->setWindowState(w, wstate::Minimised);
                return;
            case 'M':
                if (w) ws->setWindowState(w, wstate::Maximised);
                return;
            case 'R':
                if (w) ws->setWindowState(w, wstate::Normal);
                return;
            case 'N':
                if (w) ws->setCaption(w, value);
                return;
            case 'P':
                // P acts at once on the window current at that point, so P before T changes the
                // earlier window.
                if (w) ws->setOpacity(w, alphaForTransparency(Rechne(rt, value)));
                break;
            default: break;
        }
    }
    // The window may have gone while the option expressions were evaluated.
    if (!w || !ws->windowExists(w)) return;
    if (haveX || haveY || haveW || haveH) {
        PixelRect r = ws->outerRect(w);
        if (haveX) r.x = roundPixels(x);
        if (haveY) r.y = roundPixels(y);
        // Width and height are kept at least 1 pixel.
        if (haveW) r.w = std::max(roundPixels(width), 1);
        if (haveH) r.h = std::max(roundPixels(height), 1);
        ws->setOuterRect(w, r);
    }
    // Centring reads the rectangle after any resize, so Z with W and H centres the new size.
    if (centre) {
        PixelRect r = ws->outerRect(w);
        r.x = static_cast<int>((sw - r.w) / 2);
        r.y = static_cast<int>((sh - r.h) / 2);
        ws->setOuterRect(w, r);
    }
    if (front) {
        ws->show(w);
        ws->activate(w);
    }
}

}  // namespace

void registerActiveWindowCommand(CommandTable& table) {
    table.add(cmd::AktivesFenster, aktivesFenster);
}

}  // namespace orbek
