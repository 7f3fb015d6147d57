// Planned substitution of unchanging texts.
#include "vars/subst_plan.h"

#include "base/text.h"
#include "interp/runtime.h"
#include "vars/subst.h"
#include "vars/subst_scan.h"
#include "vars/subst_state.h"

namespace orbek {

namespace {

void makePlan(Runtime& rt, std::string_view text, SubstPlan& plan) {
    plan = SubstPlan{};
    plan.registry = rt.vars.subst.names;
    if (findAnyOf(text, "]^") == std::string_view::npos) {
        plan.kind = SubstPlan::Kind::AsIs;
        return;
    }
    SubstTemplate t;
    if (!cutPlainTemplate(rt, text, t)) {
        plan.kind = SubstPlan::Kind::Full;
        return;
    }
    plan.literals = std::move(t.literals);
    plan.names.reserve(t.names.size());
    for (const std::string& name : t.names) plan.names.emplace_back(name);
    plan.kind = SubstPlan::Kind::Plain;
}

// False when an inserted value brings a bracket that the full scan would take up again.
// Puts into `out` what the full way gives for a text that holds a bracket other than a plain
// variable's.
void substituteFully(Runtime& rt, std::string_view text, std::string& out) {
    out.assign(text);
    if (text.find('^') != std::string_view::npos) {
        DoSubstInPlace(rt, out, 0);
        return;
    }
    if (text.find(']') != std::string_view::npos) scanBrackets(rt, out, 0);
}

bool fillPlain(Runtime& rt, SubstPlan& plan, std::string& out) {
    const bool noRescan = rt.vars.subst.NoRescan;
    out.clear();
    for (std::size_t i = 0; i < plan.names.size(); ++i) {
        out += plan.literals[i];
        if (const std::string* v = rt.vars.find(plan.names[i])) {
            if (!noRescan && findAnyOf(*v, "[]") != std::string::npos) return false;
            out += *v;
        }
    }
    out += plan.literals.back();
    return true;
}

}  // namespace

void substPlanned(Runtime& rt, std::string_view text, SubstPlan& plan, std::string& out) {
    if (plan.kind == SubstPlan::Kind::Unplanned || plan.registry != rt.vars.subst.names)
        makePlan(rt, text, plan);
    switch (plan.kind) {
        case SubstPlan::Kind::AsIs:
            out.assign(text);
            return;
        case SubstPlan::Kind::Plain:
            if (plan.registry == &defaultSpecialRegistry() && fillPlain(rt, plan, out)) return;
            break;
        case SubstPlan::Kind::Full:
            substituteFully(rt, text, out);
            return;
        default:
            break;
    }
    out.assign(text);
    DoSubstInPlace(rt, out, 0);
}

}  // namespace orbek
