// The FENSTER group: reading and changing the current foreign window, and the built-ins of
// the desktop's active window.
#include <cstdint>
#include <string>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "platform/foreign_windows.h"
#include "sys/foreign_access.h"
#include "sys/foreign_window_search.h"
#include "sys/standin_window_target.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"
#include "sys/window_message_send.h"
#include "sys/window_styles.h"
#include "vars/builtin_names.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kHoehe{"HÖHE"};
constexpr Cp1252Literal kSchliessen{"SCHLIEßEN"};

bool windowThere(Runtime& rt) {
    const WindowHandle h = rt.sys->foreignHandle;
    return h != 0 && foreignWindows(rt).exists(h);
}

std::string millimetres(double pixels, double mmPerPixel) {
    return roundedNumber(pixels * mmPerPixel, 2);
}

WindowStyle styleOf(ForeignWindows& w, WindowHandle h) {
    WindowFacts f;
    if (!w.facts(h, f)) return {};
    return windowStyleOf(f, !w.inputEnabled(h));
}

// DEAKTIVIERT: the runtime's own windows by their Enabled property, other programs' windows by
// whether they take input.
bool windowDisabled(Runtime& rt, ForeignWindows& w, WindowHandle h) {
    const StandInWindow target(rt, h);
    if (target.ownWindow()) {
        const auto enabled = rt.windows->property(target.ownWindow(), "Enabled");
        return enabled && enabled->number == 0;
    }
    return !w.inputEnabled(h);
}

void setWindowDisabled(Runtime& rt, ForeignWindows& w, WindowHandle h, bool disabled) {
    const StandInWindow target(rt, h);
    if (target.ownWindow())
        rt.windows->setProperty(target.ownWindow(), "Enabled",
                                PropertyValue::num(disabled ? 0 : -1));
    else
        w.setInputEnabled(h, !disabled);
}

std::string readWindow(Runtime& rt, const Bracket& br) {
    SysState& s = rt.sys;
    const std::string_view item = br.item;
    const std::string wanted(br.parameter);
    std::string title;
    if (!wanted.empty()) {
        s.foreignHandle = 0;
        s.foreignSearch = wanted;
        title = FindForeignWindow(rt, wanted, false);
    }
    if (item == "TITEL") return br.mode != 0 ? std::string() : title;
    if (item == "NACHFOLGER") return FindForeignWindow(rt, s.foreignSearch, true);
    if (item == "TIEFE") return std::to_string(s.foreignDepth);
    ForeignWindows& w = foreignWindows(rt);
    const bool there = windowThere(rt);
    const WindowHandle h = s.foreignHandle;
    if (item == "DA") return !there ? "0" : w.visible(h) ? "1" : "-1";
    if (item == "NUMMER") return there ? std::to_string(h) : "0";
    if (item == "DEAKTIVIERT") return !there || windowDisabled(rt, w, h) ? "1" : "0";
    if (!there) return {};
    if (item == "SICHTBAR") return w.visible(h) ? "1" : "0";
    if (item == "FLAGS") return std::to_string(static_cast<std::int32_t>(styleOf(w, h).style));
    if (item == "FLAGSX") return std::to_string(static_cast<std::int32_t>(styleOf(w, h).extended));
    // The instance handle: the window that stands for the window's program instance.
    if (item == "TASKID") return std::to_string(w.instanceLeader(h));
    if (item == "PROZESSID") return std::to_string(w.processId(h));
    WindowRect r;
    if (!w.rect(h, r)) return {};
    if (item == "X") return millimetres(r.left, rt.eval.mmPerPixelX);
    if (item == "Y") return millimetres(r.top, rt.eval.mmPerPixelY);
    if (item == "BREITE") return millimetres(r.width, rt.eval.mmPerPixelX);
    if (item == kHoehe.view()) return millimetres(r.height, rt.eval.mmPerPixelY);
    return {};
}

std::int64_t number(Runtime& rt, std::string_view text) {
    std::int64_t n = 0;
    if (!builtin::wholeNumber(rt, text, n)) n = 0;
    return n;
}

void moveOne(Runtime& rt, ForeignWindows& w, WindowHandle h, std::string_view item,
             std::string_view value) {
    WindowRect r;
    if (!w.rect(h, r)) return;
    const double mm = Rechne(rt, value);
    const auto px = [&](double mmPerPixel) {
        return static_cast<int>(roundHalfEven(mm / mmPerPixel));
    };
    if (item == "X") r.left = px(rt.eval.mmPerPixelX);
    if (item == "Y") r.top = px(rt.eval.mmPerPixelY);
    if (item == "BREITE") r.width = px(rt.eval.mmPerPixelX);
    if (item == kHoehe.view()) r.height = px(rt.eval.mmPerPixelY);
    w.moveResize(h, r);
}

// The parameter in its own letter case: the text after the first blank of the name.
std::string ownCaseParameter(const Target& t) {
    const std::size_t blank = t.trimmedName.find(' ');
    return blank == std::string_view::npos ? std::string() : trim(t.trimmedName.substr(blank + 1));
}

bool setWindow(Runtime& rt, const Target& t) {
    SysState& s = rt.sys;
    const std::string wanted = ownCaseParameter(t);
    if (!wanted.empty()) {
        s.foreignHandle = 0;
        s.foreignSearch = wanted;
        FindForeignWindow(rt, wanted, false);
    }
    if (!windowThere(rt)) return true;
    ForeignWindows& w = foreignWindows(rt);
    const WindowHandle h = s.foreignHandle;
    const std::string_view item = t.item;
    if (item == "TITEL") {
        w.setTitle(h, cp1252ToUtf8(t.value));
    } else if (item == "AKTIVIEREN") {
        w.activate(h);
    } else if (item == "NACHVORNE") {
        w.raise(h);
        w.activate(h);
    } else if (item == "NACHHINTEN") {
        w.lower(h);
    } else if (item == "IMMEROBEN") {
        w.setTopmost(h, number(rt, t.value) != 0);
    } else if (item == "FLAGS" || item == "FLAGSX") {
        changeWindowStyle(w, h, number(rt, t.value), item == "FLAGSX");
    } else if (item == "MESSAGE") {
        std::string rest(t.value), part;
        std::int64_t parts[3] = {0, 0, 0};
        for (std::int64_t& p : parts) {
            const std::size_t comma = rest.find(',');
            part = rest.substr(0, comma);
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
            if (!trim(part).empty()) p = number(rt, part);
        }
        sendWindowMessage(rt, h, static_cast<std::uint32_t>(parts[0]),
                          static_cast<std::int32_t>(parts[1]), static_cast<std::int32_t>(parts[2]));
    } else if (item == "SYSTEMBEFEHL") {
        sendSystemCommand(rt, h, number(rt, t.value));
    } else if (item == "BLINKEN") {
        w.flash(h, number(rt, t.value) > 0);
    } else if (item == "X" || item == "Y" || item == "BREITE" || item == kHoehe.view()) {
        moveOne(rt, w, h, item, t.value);
    } else if (item == "TRANSPARENZ") {
        w.setOpacity(h, static_cast<int>(number(rt, t.value)));
    } else if (item == kSchliessen.view()) {
        w.close(h);
    } else if (item == "DEAKTIVIERT") {
        setWindowDisabled(rt, w, h, number(rt, t.value) != 0);
    }
    return true;
}

std::string aktFenster(Runtime& rt, const Bracket&) { return ForegroundWindowTitle(rt); }

std::string aktFensterNummer(Runtime& rt, const Bracket&) {
    ForeignWindows& w = foreignWindows(rt);
    return std::to_string(w.available() ? w.foreground() : 0);
}

}  // namespace

void registerWindowGroup(SpecialRegistry& r) {
    r.addGroup("FENSTER", readWindow);
    r.addTargetGroup("FENSTER", setWindow);
    r.addBuiltin("AKTFENSTER", aktFenster);
    r.addBuiltin("AKTFENSTERNUMMER", aktFensterNummer);
}

}  // namespace orbek
