// Stand-ins for device contexts: GetDC and ReleaseDC of user32, and the gdi32 functions that
// read the screen and our windows' drawing layers.
#include <cmath>
#include <cstdint>

#include "interp/runtime.h"
#include "sys/dll_state.h"
#include "sys/standin_tables.h"
#include "sys/standin_window_target.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"
#include "ui/window_system.h"

namespace orbek {

namespace {

// Device-context numbers start here, far from window handles and from small numbers that a
// script might pass by mistake.
constexpr std::int64_t kFirstDeviceContext = 0x4C000;
// GetPixel's answer for a point outside the area or a context that is not ours.
constexpr std::int64_t kInvalidColour = 0xFFFFFFFF;
// For the dots per inch.
constexpr double kMmPerInch = 25.4;

// GetDC(window): a context of our window, of another program's window (which we can only ask
// about the screen) or of the screen (0).
std::int64_t getDC(StandInCall& c) {
    const std::int64_t window = c.number(0);
    if (window != 0 && !StandInWindow(c.rt, window).valid()) return 0;
    DllState& d = c.rt.dll;
    const std::int64_t dc = kFirstDeviceContext + d.nextDeviceContext++;
    d.deviceContexts[dc] = window;
    return dc;
}

std::int64_t releaseDC(StandInCall& c) {
    return c.rt.dll->deviceContexts.erase(c.number(1)) ? 1 : 0;
}

// GetPixel(context, x, y): the drawing layer of our window, or the screen.
std::int64_t getPixel(StandInCall& c) {
    const auto it = c.rt.dll->deviceContexts.find(c.number(0));
    if (it == c.rt.dll->deviceContexts.end()) return kInvalidColour;
    const int x = static_cast<int>(c.number(1)), y = static_cast<int>(c.number(2));
    const StandInWindow w(c.rt, it->second);
    std::int64_t colour = -1;
    if (w.ownWindow()) {
        colour = c.rt.windows->pixelColor(w.ownWindow(), x, y);
    } else if (c.rt.sys->screen.pixelColour) {
        PixelRect r;
        if (w.outerRect(r)) {  // another program's window: its part of the screen
            if (x >= r.w || y >= r.h) return kInvalidColour;
            colour = c.rt.sys->screen.pixelColour(r.x + x, r.y + y);
        } else {
            colour = c.rt.sys->screen.pixelColour(x, y);
        }
    }
    return colour < 0 || x < 0 || y < 0 ? kInvalidColour : colour;
}

// GetDeviceCaps(context, index): the screen's figures, which every context shares here.
std::int64_t getDeviceCaps(StandInCall& c) {
    const std::vector<MonitorInfo> monitors = screenMonitors(c.rt);
    const MonitorInfo* m = &monitors.front();
    for (const MonitorInfo& each : monitors)
        if (each.primary) m = &each;
    const int width = m->right - m->left, height = m->bottom - m->top;
    const double mmX = c.rt.eval.mmPerPixelX, mmY = c.rt.eval.mmPerPixelY;
    switch (c.number(1)) {
        case 4:
            return std::llround(width * mmX);  // HORZSIZE, millimetres
        case 6:
            return std::llround(height * mmY);  // VERTSIZE
        case 8:
        case 118:
            return width;  // HORZRES, DESKTOPHORZRES
        case 10:
        case 117:
            return height;  // VERTRES, DESKTOPVERTRES
        case 12:
            return m->depth;  // BITSPIXEL
        case 14:
            return 1;  // PLANES
        case 24:
            return -1;  // NUMCOLORS: more than 256
        case 88:
            return std::llround(kMmPerInch / mmX);  // LOGPIXELSX
        case 90:
            return std::llround(kMmPerInch / mmY);  // LOGPIXELSY
        default:
            return 0;
    }
}

}  // namespace

const std::vector<StandIn>& user32DeviceContextStandIns() {
    static const std::vector<StandIn> table = {
        {"GetDC", getDC, "a context number for our window, another window or the screen (0)"},
        {"ReleaseDC", releaseDC, "forgets the context number"},
    };
    return table;
}

const std::vector<StandIn>& gdi32StandIns() {
    static const std::vector<StandIn> table = {
        {"GetPixel", getPixel,
         "the colour of our window's drawing layer, or of the screen, at a pixel"},
        {"GetDeviceCaps", getDeviceCaps, "the screen's size, depth and dots per inch"},
    };
    return table;
}

}  // namespace orbek
