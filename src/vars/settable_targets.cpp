// `SetSpecialTarget`: names that change a setting instead of a variable, and the targets this
// layer owns (MITTE, ANTWORT, RNDSTART, SYSTEM.EXITCODE, FEHLER.BEHANDELN, PFAD, AKTPFAD, SKRIPT,
// EDITOR, VAR).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "platform/win_path.h"
#include "vars/builtin_names.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"
#include "vars/variables.h"

namespace orbek {

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// MITTE start,length,Variable = V writes into a part of a variable.
bool setMitte(Runtime& rt, const Target& t) {
    std::string_view spec = t.trimmedName;
    const std::size_t sp = spec.find(' ');
    spec = sp == std::string_view::npos ? std::string_view() : spec.substr(sp + 1);
    std::string_view startText, lengthText, name;
    builtin::splitThree(spec, startText, lengthText, name);
    std::string text = GetVar(rt, name);
    const auto size = static_cast<std::int64_t>(text.size());
    std::int64_t start = toInt32HalfEven(Rechne(rt, startText));
    if (start < 0) start = size + start + 1;
    std::int64_t length = toInt32HalfEven(Rechne(rt, lengthText));
    const std::string_view v = t.value;
    // Positions outside the text are a failure of the target; it is consumed without effect.
    if (start < 1 || start > size + 1) return true;
    const auto at = static_cast<std::size_t>(start - 1);
    if (length == -1) {
        text.insert(at, v);
    } else {
        if (length == 0) length = static_cast<std::int64_t>(v.size());
        if (length < 0) return true;
        std::size_t n = static_cast<std::size_t>(length);
        n = std::min({n, v.size(), text.size() - at});
        text.replace(at, n, v.substr(0, n));
    }
    SetVar(rt, name, text);
    return true;
}

// ANTWORT = V sets the answer code of the last dialog; codes outside 0 … 6 become 7.
bool setAntwort(Runtime& rt, const Target& t) {
    const std::int32_t n = leadingInteger(t.value);
    rt.LastAnswer = (n < 0 || n > 6) ? 7 : n;
    return true;
}

// RNDSTART = V restarts the generator of RND: equal seeds give equal sequences.
bool setRndStart(Runtime& rt, const Target& t) {
    double seed = Rechne(rt, t.value);
    if (seed == 0.0) seed = 0.0;  // -0 and +0 are one seed
    std::uint64_t x = 0;
    std::memcpy(&x, &seed, sizeof x);
    rt.eval.seedRandom(x);
    return true;
}

bool setExitCode(Runtime& rt, const Target& t) {
    double v = 0;
    if (readLocaleNumber(t.value, v)) rt.ExitCode = toInt32HalfEven(v);
    return true;
}

// FEHLER.BEHANDELN = V: the reaction to the last error, as a number or a word.
bool setErrorHandling(Runtime& rt, const Target& t) {
    std::int16_t& handling = rt.flow.LastError.Handling;
    handling = static_cast<std::int16_t>(leadingInteger(t.value));
    const std::string word = upper(t.value);
    if (word == "ABBRECHEN")
        handling = 2;
    else if (word == "IGNORIEREN")
        handling = 5;
    else if (word == "WIEDERHOLEN")
        handling = 4;
    return true;
}

// PFAD = V and AKTPFAD = V make V (a drive, a folder or both) the current folder, so that the
// files named without a folder afterwards are read and written there. A folder that cannot be
// entered leaves the current one.
bool setCurrentFolder(Runtime&, const Target& t) {
    if (!t.value.empty()) changeFolder(t.value);
    return true;
}

// SKRIPT.x, EDITOR.x and VAR.x cannot be set; the assignment is swallowed.
bool consumeWithoutEffect(Runtime&, const Target&) { return true; }

}  // namespace

bool SetSpecialTarget(Runtime& rt, std::string_view upperName, std::string_view value,
                      std::string_view trimmedName) {
    const SpecialRegistry& reg = *rt.vars.subst.names;
    Target t;
    t.upperName = upperName;
    t.trimmedName = trimmedName;
    t.value = value;
    std::string_view key = upperName;
    if (const std::size_t sp = upperName.find(' '); sp != std::string_view::npos) {
        t.parameter = trimView(upperName.substr(sp + 1));
        key = upperName.substr(0, sp);
    }
    if (startsWith(key, "OB.")) key.remove_prefix(3);
    if (!key.empty() && key.back() == '$') key.remove_suffix(1);
    t.key = key;
    const std::size_t dot = key.find('.');
    if (dot != std::string_view::npos) {
        t.group = key.substr(0, dot);
        t.item = key.substr(dot + 1);
        const std::size_t open = t.group.find('(');
        if (!t.group.empty() && t.group.back() == ')' && open != std::string_view::npos) {
            t.index = t.group.substr(open + 1, t.group.size() - open - 2);
            t.group = t.group.substr(0, open);
        }
    }
    // Window and element targets, reached through the window prefix or a leading ".".
    if (reg.windowTarget && reg.windowTarget(rt, t)) return true;
    if (auto it = reg.targets.find(key); it != reg.targets.end() && it->second(rt, t)) return true;
    // "OLEOBJEKT(NAME)" without a member creates or releases an object like the dotted forms.
    if (dot == std::string_view::npos && startsWith(key, "OLEOBJEKT(")) {
        t.group = key.substr(0, key.find('('));
        if (auto g = reg.targetGroups.find(t.group);
            g != reg.targetGroups.end() && g->second(rt, t))
            return true;
    }
    if (dot != std::string_view::npos) {
        if (auto g = reg.targetGroups.find(t.group);
            g != reg.targetGroups.end() && g->second(rt, t))
            return true;
    }
    // Dotted names go to the plugins; what no plugin takes is a plain variable (function
    // results such as FUNKTION.SUMME rely on that).
    if (upperName.find('.') != std::string_view::npos && reg.pluginTarget &&
        reg.pluginTarget(rt, t))
        return true;
    return false;
}

void registerVarsTargets(SpecialRegistry& r) {
    r.addTarget("MITTE", setMitte);
    r.addTarget("ANTWORT", setAntwort);
    r.addTarget("RNDSTART", setRndStart);
    r.addTarget("SYSTEM.EXITCODE", setExitCode);
    r.addTarget("FEHLER.BEHANDELN", setErrorHandling);
    r.addTarget("PFAD", setCurrentFolder);
    r.addTarget("AKTPFAD", setCurrentFolder);
    r.addTargetGroup("SKRIPT", consumeWithoutEffect);
    r.addTargetGroup("EDITOR", consumeWithoutEffect);
    r.addTargetGroup("VAR", consumeWithoutEffect);
}

}  // namespace orbek
