// Commands of the variable layer: the assignment `Variable` (code 22) and the scope and swap
// command `Variablen` (code 55).
#include <string>

#include "base/text.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/conditions.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "vars/oem_text.h"
#include "vars/subst_state.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {

namespace {

constexpr std::string_view kPilcrow = "\xB6";  // "¶" in cp1252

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
        p.sumRight = t.names[1];
    } else {
        return;
    }
    p.sumLeft = t.names[0];
    p.numericSum = true;
}

// The value of a numeric-sum assignment from the shadows of its variables, computed exactly as
// the evaluator computes the substituted text: both numbers are non-negative whole numbers
// below 10^15, which the text shows as plain digits, and the evaluator gives the plain sum,
// difference or product of such numbers. False when a variable has no shadow (or a negative
// one): the caller then takes the text way.
bool sumFromShadows(Runtime& rt, const ParsedAssignment& p, double& out) {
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
    findNumericSum(rt, p);
}

// Splits a raw `Variable` text once; later runs of the same text take the cached parts.
// Entries stay where they are while any assignment runs (a bracket may call a function whose
// lines assign too), so the cache is emptied only when it is full and no assignment is running.
const ParsedAssignment& parseAssignment(Runtime& rt, const std::string& raw,
                                        ParsedAssignment& uncached) {
    SubstState& st = rt.vars.subst;
    auto& cache = st.assignments;
    if (auto it = cache.find(std::string_view(raw)); it != cache.end()) return it->second;
    if (cache.size() >= SubstState::kMaxCachedAssignments) {
        if (st.assignmentDepth > 1) {
            parse(rt, raw, uncached);
            return uncached;
        }
        cache.clear();
    }
    ParsedAssignment p;
    parse(rt, raw, p);
    return cache.emplace(raw, std::move(p)).first->second;
}

// Counts the assignments running, nested through function calls in brackets.
struct DepthScope {
    explicit DepthScope(int& d) : depth(d) { ++depth; }
    ~DepthScope() { --depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
    int& depth;
};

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
    DepthScope depth(rt.vars.subst.assignmentDepth);
    ParsedAssignment uncached;
    const ParsedAssignment& parsed = parseAssignment(rt, parameter, uncached);
    if (double sum = 0; parsed.numericSum && sumFromShadows(rt, parsed, sum)) {
        SetVar(rt, parsed.name, sum);
        return;
    }
    std::string name = DoSubst(rt, parsed.name, 0);
    if (!parsed.multi.empty()) {
        MultiSet(rt, parsed.multi, kPilcrow);
        return;
    }
    std::string value;
    if (name.empty() || name.back() != '$') {
        value = DoSubst(rt, parsed.value, 0);
        if (value.find(kPilcrow) != std::string::npos) value = pilcrowToCrLf(value);
    } else if (parsed.has('E')) {
        value = DoSubst(rt, parsed.value, 0);
    } else {
        value = parsed.value;
    }
    if (!parsed.options.empty()) transform(rt, parsed, name, value);
    if (parsed.has('C')) {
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
            case 'L': pending = -1; break;
            case 'S': pending = 1; break;
            case 'W': pending = 0; break;
            case 'A':
                if (pending != kNone) {
                    VarScope(rt, pending, value, rt.vars.saved);
                    pending = kNone;
                }
                break;
            case 'T': swap = true; break;
            case 'Q': q = value; break;
            case 'Z': z = value; break;
            default: break;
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
