// Variable access with the runtime's rules.
#include "vars/variables.h"

#include <vector>

#include "base/cp1252.h"
#include "base/number_text.h"
#include "base/text.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "vars/name_registry.h"
#include "vars/subst.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kOverflowText{"Überlauf: mehr als 32767 Variablen"};
constexpr Cp1252Literal kOverflowTitle{"Variable"};

// Most names cannot be special: no space, no dot, no "OLEOBJEKT(" and no entry of the target
// table. Checking that first keeps plain writes free of upper-casing and table work.
bool mayBeSpecial(const SpecialRegistry& reg, std::string_view name) {
    for (char c : name)
        if (c == '.' || c == ' ' || c == '$') return true;
    if (name.size() > 32) return true;
    char buf[32];
    for (std::size_t i = 0; i < name.size(); ++i) buf[i] = upperChar(name[i]);
    const std::string_view up(buf, name.size());
    if (up.substr(0, 3) == "OB.") return true;
    // "OLEOBJEKT(NAME)" creates or releases an automation object.
    if (up.substr(0, 10) == "OLEOBJEKT(") return true;
    // Window targets all hold a dot; the two without one are entries of the target table.
    return reg.targets.count(up) != 0;
}

void reportOverflow(Runtime& rt) {
    const SpecialRegistry& reg = *rt.vars.subst.names;
    // Abort ends the program: a loop that fills the table would otherwise ask at every pass.
    if (reg.reportError) reg.reportError(rt, kOverflowText.view(), kOverflowTitle.view(), true);
}

}  // namespace

void SetVar(Runtime& rt, std::string_view name, std::string_view value, bool bypassSpecial) {
    if (!bypassSpecial) {
        const SpecialRegistry& reg = *rt.vars.subst.names;
        if (mayBeSpecial(reg, name) && SetSpecialTarget(rt, upper(name), value, trimView(name)))
            return;
    }
    if (!rt.vars.SetVar(name, value)) reportOverflow(rt);
}

void SetVar(Runtime& rt, std::string_view name, double value, bool bypassSpecial) {
    // Special targets take text; plain variables keep the number as well.
    if (!bypassSpecial && mayBeSpecial(*rt.vars.subst.names, name)) {
        SetVar(rt, name, std::string_view(formatNumber(value)), bypassSpecial);
        return;
    }
    if (!rt.vars.SetNumber(name, value)) reportOverflow(rt);
}

namespace {
// Decides, once per table of special names, whether the target is a plain variable.
bool plainTarget(Runtime& rt, AssignTarget& target) {
    const SpecialRegistry* reg = rt.vars.subst.names;
    if (target.registry != reg) {
        target.registry = reg;
        target.plain = !mayBeSpecial(*reg, target.ref.name);
    }
    return target.plain;
}
}  // namespace

void SetVar(Runtime& rt, AssignTarget& target, std::string_view value) {
    if (!plainTarget(rt, target)) {
        SetVar(rt, target.ref.name, value);
        return;
    }
    if (!rt.vars.SetVar(target.ref, value)) reportOverflow(rt);
}

void SetVar(Runtime& rt, AssignTarget& target, double value) {
    if (!plainTarget(rt, target)) {
        SetVar(rt, target.ref.name, value);
        return;
    }
    if (!rt.vars.SetNumber(target.ref, value)) reportOverflow(rt);
}

std::string GetVar(const Runtime& rt, std::string_view name) { return rt.vars.GetVar(name); }

AddResult AddToVar(Runtime& rt, std::string_view name, double step) {
    return rt.vars.AddToVar(name, step);
}

void VarScope(Runtime& rt, int mode, std::string_view list, SavedVarTable& saved) {
    // The carried names with their current values, read before the table changes.
    std::vector<std::pair<std::string, std::string>> carried;
    std::size_t from = 0;
    while (carried.size() < 99 && from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string_view::npos) comma = list.size();
        const std::string_view piece = list.substr(from, comma - from);
        if (piece.empty()) break;  // ",," ends the list
        const std::string_view name = trimView(piece);
        carried.emplace_back(std::string(name), rt.vars.GetVar(name));
        from = comma + 1;
    }
    switch (mode) {
        case -1:
            rt.vars.ClearVars();
            break;
        case 1:
            rt.vars.saveTo(saved);
            break;
        case 0:
            // Nothing set aside: nothing is restored and nothing carried.
            if (!saved.held) return;
            rt.vars.restoreFrom(saved);
            break;
        default:
            return;
    }
    for (const auto& [name, value] : carried) SetVar(rt, name, value);
}

int MultiSet(Runtime& rt, std::string_view list, std::string_view delimiter) {
    int count = 0;
    std::size_t from = 0;
    while (from <= list.size()) {
        std::size_t end = delimiter.empty() ? std::string_view::npos : list.find(delimiter, from);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view piece = list.substr(from, end - from);
        if (!piece.empty() && piece.find('=') != std::string_view::npos) {
            std::string value(piece), name;
            SplitVarName(value, name);
            value = DoSubst(rt, value, 0);
            name = DoSubst(rt, name, 0);
            SetVar(rt, name, value);
            ++count;
        }
        if (end == list.size()) break;
        from = end + delimiter.size();
    }
    return count;
}

}  // namespace orbek
