// The special-name tables, and the groups this layer answers itself: SKRIPT, EDITOR and VAR.
#include "vars/name_registry.h"

#include <ctime>

#include "base/cp1252.h"
#include "base/ole_date.h"
#include "base/text.h"
#include "base/value_format.h"
#include "interp/errors.h"
#include "interp/runtime.h"

namespace orbek {

void registerVarsTargets(SpecialRegistry& r);  // settable_targets.cpp

std::string Bracket::upperParameter() const { return upper(parameter); }

void SpecialRegistry::addGroup(std::string_view group, GroupReader read, bool previewSafe) {
    groups[std::string(group)] = GroupEntry{read, previewSafe};
}
void SpecialRegistry::addBuiltin(std::string_view name, BuiltinReader read, bool previewSafe) {
    builtins[std::string(name)] = BuiltinEntry{read, previewSafe};
}
void SpecialRegistry::addGroupItem(std::string_view key, GroupReader read, bool previewSafe) {
    groupItems[std::string(key)] = GroupEntry{read, previewSafe};
}
void SpecialRegistry::addTarget(std::string_view key, TargetSetter set) {
    targets[std::string(key)] = set;
}
void SpecialRegistry::addTargetGroup(std::string_view group, TargetSetter set) {
    targetGroups[std::string(group)] = set;
}

namespace {

// Values of the running script. A part in parentheses inside the item plays no part.
std::string skriptValue(Runtime& rt, const Bracket& br) {
    std::string item(br.item);
    const std::size_t open = item.find('(');
    if (open != std::string::npos) {
        const std::size_t close = item.find(')', open);
        item.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    const ScriptHeader& h = rt.header;
    if (item == "VERSION") return h.Version;
    if (item == "KOMMENTAR") return h.Comment;
    if (item == "EXE") return h.ExeName;
    if (item == "TITEL") return h.Title;
    if (item == "BUILD") return std::to_string(h.Build);
    if (item == "ENDEGRUND") return std::to_string(rt.EndReason);
    if (item == "ANZAHLZEILEN") return std::to_string(rt.program.LineCount());
    if (item == "OPTIMIERUNGEN") return std::to_string(h.Optimizations);
    return {};
}

// The moment of the last error as the locale's long time ("" before the first error).
std::string errorTime(const LastErrorInfo& e) {
    double serial = 0;
    if (e.Time != std::chrono::system_clock::time_point{}) {
        const std::time_t t = std::chrono::system_clock::to_time_t(e.Time);
        std::tm tm{};
        localtime_r(&t, &tm);
        serial = civilToOleDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                tm.tm_sec)
                     .value_or(0.0);
    }
    return formatNumberAs(serial, "Long Time");
}

// The fields of the last reported error.
std::string errorValue(Runtime& rt, const Bracket& br) {
    const LastErrorInfo& e = rt.flow.LastError;
    const std::string_view item = br.item;
    if (item == "NUMMER") return std::to_string(e.Number);
    if (item == "FEHLERTEXT") return e.ErrorText;
    if (item == "ZEILE") return std::to_string(e.Line);
    if (item == "BESCHREIBUNG") return e.Description;
    if (item == "ZEIT") return errorTime(e);
    if (item == "BEFEHL") return std::to_string(e.Command);
    if (item == "BEHANDELN") return std::to_string(e.Handling);
    return {};
}

// Errors this layer finds (a full table, a substitution that does not end) go to the script's
// error routine and box.
void reportVarsError(Runtime& rt, std::string_view text, std::string_view title, bool handleError) {
    CallErrorIR(rt, text, title, false, handleError);
}

// The runtime has no editor attached.
std::string editorValue(Runtime&, const Bracket&) { return "0"; }

// VAR.x names a variable with a dot in its name: the group answers nothing, so the plain
// variable lookup takes the bracket.
std::string varValue(Runtime&, const Bracket&) { return {}; }

}  // namespace

void registerVarsSpecialNames(SpecialRegistry& r) {
    r.addGroup("FEHLER", errorValue);
    r.addGroup("SKRIPT", skriptValue);
    r.addGroup("EDITOR", editorValue);
    r.addGroup("VAR", varValue);
    r.reportError = reportVarsError;
    registerVarsTargets(r);
}

}  // namespace orbek
