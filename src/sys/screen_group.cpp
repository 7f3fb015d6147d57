// The BILDSCHIRM group (monitors, pointer, keys, screen pixels) and the screen built-ins
// FARBEN and WINVERSION.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/number_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"
#include "sys/version_info.h"
#include "ui/input_state.h"
#include "vars/builtin_names.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kPrimaer{"PRIMÄR"};
constexpr Cp1252Literal kHoehe{"HÖHE"};
constexpr Cp1252Literal kPHoehe{"PHÖHE"};
constexpr Cp1252Literal kInnenHoehe{"INNENHÖHE"};

// Virtual-key codes of the modifier keys, skipped by the pressed-key search.
constexpr int kVkShift = 16, kVkControl = 17, kVkMenu = 18;

// The headless screen: ORBEK_SCREEN=WIDTHxHEIGHT, else 1024 x 768.
MonitorInfo headlessScreen() {
    MonitorInfo m;
    m.right = 1024;
    m.bottom = 768;
    if (const char* v = std::getenv("ORBEK_SCREEN"); v && *v) {
        char* end = nullptr;
        const long w = std::strtol(v, &end, 10);
        if (end && (*end == 'x' || *end == 'X')) {
            const long h = std::strtol(end + 1, nullptr, 10);
            if (w > 0 && h > 0 && w < 100000 && h < 100000) {
                m.right = static_cast<int>(w);
                m.bottom = static_cast<int>(h);
            }
        }
    }
    m.workRight = m.right;
    m.workBottom = m.bottom;
    m.primary = true;
    m.name = "\\\\.\\DISPLAY1";
    return m;
}

std::vector<MonitorInfo> monitors(Runtime& rt) { return screenMonitors(rt); }

// Monitor number n (from 1); a number that no monitor answers gives all zeros and no name.
MonitorInfo monitor(const std::vector<MonitorInfo>& list, std::int64_t n) {
    if (n < 1 || n > static_cast<std::int64_t>(list.size())) return {};
    return list[static_cast<std::size_t>(n - 1)];
}

const MonitorInfo& primary(const std::vector<MonitorInfo>& list) {
    for (const MonitorInfo& m : list)
        if (m.primary) return m;
    return list.front();
}

std::string mm(Runtime& rt, double pixels, bool horizontal) {
    return roundedNumber(pixels * (horizontal ? rt.eval.mmPerPixelX : rt.eval.mmPerPixelY), 2);
}

std::string colours(int depth) {
    if (depth == 1) depth = 4;
    return formatNumber(std::pow(2.0, depth));
}

// The pointer the input targets place; before the runtime has windows, the desktop's pointer
// where there is one (the screen hook leaves the kept one on a platform without a pointer).
void pointer(Runtime& rt, int& x, int& y) {
    pointerNow(rt, x, y);
    if (!rt.windows && rt.sys->screen.pointer) rt.sys->screen.pointer(x, y);
}

int pressedKey(Runtime& rt) {
    const KeySource& k = rt.events.keys;
    if (!k.isDown) return 0;
    for (int vk = 8; vk <= 254; ++vk) {
        if (vk == kVkShift || vk == kVkControl || vk == kVkMenu) continue;
        if (k.isDown(vk)) return vk;
    }
    return 0;
}

std::string pixelColour(Runtime& rt, int x, int y) {
    const auto& f = rt.sys->screen.pixelColour;
    if (!f) return "-1";
    return std::to_string(f(x, y));
}

std::string readScreen(Runtime& rt, const Bracket& br) {
    std::string item(br.item);
    const std::string param = trim(br.upperParameter());
    // A monitor number in parentheses after the item.
    const bool numbered = item.find('(') != std::string::npos;
    std::int64_t n = 1;
    if (numbered) {
        const std::string inner = ExtractParens(item, false, false);
        if (!trim(inner).empty()) n = static_cast<std::int64_t>(roundHalfEven(Rechne(rt, inner)));
        if (n < 1) n = 1;
    }
    const std::vector<MonitorInfo> list = monitors(rt);
    const std::int64_t c = static_cast<std::int64_t>(list.size()) + 1;
    if (item == "ANZAHL") {
        std::int64_t active = c;
        for (std::int64_t i = 1; i <= c; ++i) {
            const MonitorInfo m = monitor(list, i);
            if (m.right - m.left == 0 && m.bottom - m.top == 0) --active;
        }
        return std::to_string(active);
    }
    if (item == "ANZAHLGES") return std::to_string(c);
    if (item == kPrimaer.view()) {
        for (std::int64_t i = 1; i <= c; ++i) {
            const MonitorInfo m = monitor(list, i);
            if (i <= static_cast<std::int64_t>(list.size()) && m.left == 0 && m.top == 0)
                return std::to_string(i);
        }
        return "0";
    }
    if (item == "GLEICHEFORMATE") {
        for (const MonitorInfo& m : list)
            if (m.depth != list.front().depth) return "0";
        return "1";
    }
    const MonitorInfo m = monitor(list, n);
    if (item == "NAME") return m.name.substr(0, 32);
    if (item == "X") return mm(rt, m.left, true);
    if (item == "Y") return mm(rt, m.top, false);
    if (item == "XP") return std::to_string(m.left);
    if (item == "YP") return std::to_string(m.top);
    if (item == "PBREITE") return std::to_string(m.right - m.left);
    if (item == kPHoehe.view()) return std::to_string(m.bottom - m.top);
    const MonitorInfo& p = primary(list);
    if (item == "BREITE")
        return numbered ? mm(rt, m.right - m.left, true) : mm(rt, p.right - p.left - 1, true);
    if (item == kHoehe.view())
        return numbered ? mm(rt, m.bottom - m.top, false) : mm(rt, p.bottom - p.top - 1, false);
    if (item == "INNENBREITE")
        return numbered ? mm(rt, m.workRight - m.workLeft, true)
                        : mm(rt, p.workRight - p.workLeft - 1, true);
    if (item == kInnenHoehe.view())
        return numbered ? mm(rt, m.workBottom - m.workTop, false)
                        : mm(rt, p.workBottom - p.workTop - 1, false);
    if (item == "FARBEN") return colours(p.depth);
    int px = 0, py = 0;
    if (item == "MAUSX" || item == "MAUSY" || item == "MAUSXP" || item == "MAUSYP") {
        pointer(rt, px, py);
        if (item == "MAUSX") return roundedNumber(px * rt.eval.mmPerPixelX, 6);
        if (item == "MAUSY") return roundedNumber(py * rt.eval.mmPerPixelY, 6);
        return std::to_string(item == "MAUSXP" ? px : py);
    }
    if (item == "MAUSKNOPF")
        return std::to_string(rt.sys->screen.mouseButtons ? rt.sys->screen.mouseButtons() : 0);
    if (item == "TASTE") {
        if (param.empty()) return std::to_string(pressedKey(rt));
        const int vk = static_cast<int>(roundHalfEven(Rechne(rt, param)));
        const KeySource& k = rt.events.keys;
        const bool down =
            (k.isDown && k.isDown(vk)) || (k.pressedSinceLastTest && k.pressedSinceLastTest(vk));
        return down ? "-1" : "0";
    }
    if (item == "UMSCHALTTASTE")
        return std::to_string(rt.events.keys.shiftState ? rt.events.keys.shiftState() : 0);
    if (item == "PIXELPERMM") return formatNumber(1.0 / rt.eval.mmPerPixelX);
    if (item == "PIXELPERMMY") return formatNumber(1.0 / rt.eval.mmPerPixelY);
    if (item == "MMPERPIXEL") return formatNumber(rt.eval.mmPerPixelX);
    if (item == "MMPERPIXELY") return formatNumber(rt.eval.mmPerPixelY);
    if (item == "FARBE") {
        if (param.empty()) {
            pointer(rt, px, py);
            return pixelColour(rt, px, py);
        }
        char sep = param.find(';') != std::string::npos ? ';' : ',';
        const std::size_t at = param.find(sep);
        if (at == std::string::npos) return std::string(br.name);
        px = static_cast<int>(roundHalfEven(Rechne(rt, param.substr(0, at)) / rt.eval.mmPerPixelX));
        py =
            static_cast<int>(roundHalfEven(Rechne(rt, param.substr(at + 1)) / rt.eval.mmPerPixelY));
        return pixelColour(rt, px, py);
    }
    // Unknown items leave the bracket's own name.
    return std::string(br.name);
}

std::string farben(Runtime& rt, const Bracket&) { return colours(primary(monitors(rt)).depth); }
std::string winVersion(Runtime&, const Bracket&) { return formatSingle(windowsVersion()); }
std::string winNt(Runtime&, const Bracket&) { return isNtFamily() ? "1" : "0"; }

}  // namespace

std::vector<MonitorInfo> screenMonitors(Runtime& rt) {
    std::vector<MonitorInfo> list;
    if (rt.sys->screen.monitors) list = rt.sys->screen.monitors();
    if (list.empty()) list.push_back(headlessScreen());
    return list;
}

void registerScreenGroup(SpecialRegistry& r) {
    r.addGroup("BILDSCHIRM", readScreen);
    r.addBuiltin("FARBEN", farben);
    r.addBuiltin("WINVERSION", winVersion);
    r.addBuiltin("WINNT", winNt);
}

}  // namespace orbek
