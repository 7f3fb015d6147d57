// Commands of the variable layer: the assignment `Variable` (code 22) and the scope and swap
// command `Variablen` (code 55).
#include <memory>
#include <optional>
#include <string>

#include "base/text.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/compiled_line.h"
#include "interp/conditions.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "vars/oem_text.h"
#include "vars/subst.h"
#include "vars/subst_plan.h"
#include "vars/subst_state.h"
#include "vars/variables.h"

namespace orbek {

namespace {

constexpr std::string_view kPilcrow = "\xB6";  // "¶" in cp1252

// The parts of a `Variable` line that depend on its raw text alone, worked out on the line's
// first run, so that a line run a million times in a loop is split only once. Nothing here
// depends on a variable's value; the remembered positions check themselves on every use.
struct ParsedAssignment : LineCache {
    std::string name;     // text before the first "=", unsubstituted, spaces kept
    std::string value;    // text after it, unsubstituted
    std::string options;  // the option part after the "|" that SplitLineO chose
    std::string multi;    // value of option M (unsubstituted), "" when absent or empty
    // Which capital letters occur anywhere in the option part (bit 0 = 'A'): the options of the
    // assignment are plain letter tests, so this answers all of them at once.
    std::uint32_t letters = 0;
    bool has(char c) const { return (letters >> (c - 'A')) & 1u; }
    SubstPlan namePlan, valuePlan;
    // The target, when the name holds nothing to substitute.
    std::optional<AssignTarget> target;
    // Option C alone over "[a]", "[a]+[b]", "[a]-[b]" or "[a]*[b]" with plain variables: the
    // sum can be taken from the variables' numeric shadows. `sumOp` is 0 for a single name.
    bool numericSum = false;
    char sumOp = 0;
    VarRef sumLeft, sumRight;
};

// Marks an assignment whose value is one plain variable or two joined by +, - or * under
// option C alone: the shape of sums and counters, which can be computed on numeric shadows.
void findNumericSum(Runtime& rt, ParsedAssignment& p) {
    if (p.options != "C" || !p.multi.empty() || p.name.empty() || p.name.back() == '$' ||
        p.name.find_first_of("[]^") != std::string::npos)
        return;
    SubstTemplate t;
    if (!cutPlainTemplate(rt, p.value, t) || !t.literals.front().empty() ||
        !t.literals.back().empty())
        return;
    if (t.names.size() == 1) {
        p.sumOp = 0;
    } else if (t.names.size() == 2 && t.literals[1].size() == 1 &&
               std::string_view("+-*").find(t.literals[1][0]) != std::string_view::npos) {
        p.sumOp = t.literals[1][0];
        p.sumRight = VarRef(t.names[1]);
    } else {
        return;
    }
    p.sumLeft = VarRef(t.names[0]);
    p.numericSum = true;
}

// The value of a numeric-sum assignment from the shadows of its variables, computed exactly as
// the evaluator computes the substituted text: both numbers are non-negative whole numbers
// below 10^15, which the text shows as plain digits, and the evaluator gives the plain sum,
// difference or product of such numbers. False when a variable has no shadow (or a negative
// one): the caller then takes the text way.
bool sumFromShadows(Runtime& rt, ParsedAssignment& p, double& out) {
    if (rt.StopRequested || rt.vars.subst.names != &defaultSpecialRegistry()) return false;
    double a = 0, b = 0;
    if (!rt.vars.numberOf(p.sumLeft, a) || a < 0) return false;
    if (p.sumOp == 0) {
        out = a;
        return true;
    }
    if (!rt.vars.numberOf(p.sumRight, b) || b < 0) return false;
    out = p.sumOp == '+' ? a + b : p.sumOp == '-' ? a - b : a * b;
    return true;
}

void parse(Runtime& rt, const std::string& raw, ParsedAssignment& p) {
    std::string text = raw;
    SplitLineO(text, p.options, true);
    SplitVarName(text, p.name);
    p.value = std::move(text);
    bool found = false;
    p.multi = GetSingleOption(rt, p.options, 'M', found, true);
    for (char c : p.options)
        if (c >= 'A' && c <= 'Z') p.letters |= 1u << (c - 'A');
    if (findAnyOf(p.name, "]^") == std::string::npos) p.target.emplace(p.name);
    findNumericSum(rt, p);
}

// The option letters of the assignment, applied in their fixed order.
void transform(Runtime& rt, const ParsedAssignment& parsed, const std::string& name,
               std::string& v) {
    auto has = [&](char c) { return parsed.has(c); };
    if (has('U'))
        v = upper(v);
    else if (has('L'))
        v = lower(v);
    if (has('B')) AddBackslash(v);
    if (has('R')) RemoveBackslash(v);
    if (has('A')) v = DoSubst(rt, "[" + name + "]", 0) + v;
    if (has('P')) {
        std::string folder;
        SplitPath(v, folder);
        v = std::move(folder);
    }
    if (has('F')) {
        std::string folder;
        SplitPath(v, folder);
    }
    if (has('X')) {
        const std::size_t dot = v.rfind('.');
        if (dot != std::string::npos) v.resize(dot);
    }
    if (has('O')) v = oemToAnsi(v);
    if (has('T')) v = trim(v);
}

// Variable Name=Wert|options
void variable(Runtime& rt, std::string& parameter) {
    std::unique_ptr<ParsedAssignment> spare;
    ParsedAssignment* parsed = commandCache<ParsedAssignment>(rt, cmd::Variable);
    if (!parsed) {
        auto made = std::make_unique<ParsedAssignment>();
        parse(rt, parameter, *made);
        parsed = &keepCommandCache(rt, cmd::Variable, std::move(made), spare);
    }
    if (double sum = 0; parsed->numericSum && sumFromShadows(rt, *parsed, sum)) {
        SetVar(rt, *parsed->target, sum);
        return;
    }
    std::string name;
    substPlanned(rt, parsed->name, parsed->namePlan, name);
    if (!parsed->multi.empty()) {
        MultiSet(rt, parsed->multi, kPilcrow);
        return;
    }
    std::string value;
    if (name.empty() || name.back() != '$') {
        substPlanned(rt, parsed->value, parsed->valuePlan, value);
        if (value.find(kPilcrow) != std::string::npos) value = pilcrowToCrLf(value);
    } else if (parsed->has('E')) {
        substPlanned(rt, parsed->value, parsed->valuePlan, value);
    } else {
        value = parsed->value;
    }
    if (!parsed->options.empty()) transform(rt, *parsed, name, value);
    if (parsed->target) {
        if (parsed->has('C'))
            SetVar(rt, *parsed->target, NumericCondition(rt, value, 0));
        else
            SetVar(rt, *parsed->target, value);
        return;
    }
    if (parsed->has('C')) {
        SetVar(rt, name, NumericCondition(rt, value, 0));
        return;
    }
    SetVar(rt, name, value);
}

// Variablen: L, S, W choose the scope mode, A'list' applies it, T with Q'name' and Z'name'
// swaps two variables.
void variablen(Runtime& rt, std::string& parameter) {
    constexpr int kNone = 2;
    int pending = kNone;
    bool swap = false;
    std::string q, z, value;
    char letter = 0;
    std::int32_t pos = 0;
    while (GetNextOption(parameter, letter, value, pos)) {
        switch (letter) {
            case 'L':
                pending = -1;
                break;
            case 'S':
                pending = 1;
                break;
            case 'W':
                pending = 0;
                break;
            case 'A':
                if (pending != kNone) {
                    VarScope(rt, pending, value, rt.vars.saved);
                    pending = kNone;
                }
                break;
            case 'T':
                swap = true;
                break;
            case 'Q':
                q = value;
                break;
            case 'Z':
                z = value;
                break;
            default:
                break;
        }
    }
    if (pending != kNone) VarScope(rt, pending, {}, rt.vars.saved);
    if (swap && !q.empty() && !z.empty()) {
        const std::string oldQ = GetVar(rt, q);
        const std::string oldZ = GetVar(rt, z);
        SetVar(rt, q, oldZ);
        SetVar(rt, z, oldQ);
    }
}

}  // namespace

void registerVarsCommands(CommandTable& table) {
    table.add(cmd::Variable, variable);
    table.add(cmd::Variablen, variablen);
}

}  // namespace orbek
