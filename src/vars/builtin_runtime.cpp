// Built-ins of dialogs, windows and the system, of the runtime and the running script and the
// fonts; the registration of every built-in name and the wiring into a new
// runtime.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "platform/dialogs.h"
#include "platform/font_files.h"
#include "platform/instance_lock.h"
#include "platform/process_identity.h"
#include "platform/win_path.h"
#include "vars/builtin_names.h"
#include "vars/name_registry.h"

namespace orbek {

BuiltinState::~BuiltinState() { releaseInstanceLock(lockFd); }

namespace {

constexpr Cp1252Literal kPopupMenue{"POPUPMENÜ"};
constexpr Cp1252Literal kStapelGroesse{"STAPELGRÖßE"};
constexpr Cp1252Literal kStapelGroesseIr{"STAPELGRÖßEIR"};

// The runtime's own version and date, as APPVERSION, APPVERSIONL, APPDATUM and APPBUILD show
// them. Scripts compare the version with the runtime they were written for, so this runtime
// reports the version it stands in for (3.0), not its own release number.
constexpr int kVersionMajor = 3, kVersionMinor = 0, kVersionRevision = 0;
constexpr std::string_view kAppDate = "8.8.2007";
constexpr std::string_view kAppBuild = "4";

std::string empty(Runtime&, const Bracket&) { return {}; }
std::string zero(Runtime&, const Bracket&) { return "0"; }

std::string antwort(Runtime& rt, const Bracket&) { return std::to_string(rt.LastAnswer); }

std::string antwortText(Runtime& rt, const Bracket&) {
    return answerText(rt.LastAnswer);  // "" for a code without a text
}

std::string popupMenue(Runtime& rt, const Bracket&) {
    return std::to_string(rt.builtins.popupChoice);
}

// FENSTERDA and FENSTERTITEL read the items of the FENSTER group, once the window layer
// registers it.
std::string fensterItem(Runtime& rt, const Bracket& br, std::string_view item) {
    return builtin::readGroupItem(rt, br, "FENSTER", item);
}
std::string fensterDa(Runtime& rt, const Bracket& br) { return fensterItem(rt, br, "DA"); }
std::string fensterTitel(Runtime& rt, const Bracket& br) { return fensterItem(rt, br, "TITEL"); }

// The Linux stand-in behaves as the NT family: rights are checked, not assumed.
std::string winNt(Runtime&, const Bracket&) { return "1"; }
std::string adminRights(Runtime&, const Bracket&) { return hasAdminRights() ? "1" : "0"; }

const std::vector<std::string>& fonts(Runtime& rt) {
    BuiltinState& st = rt.builtins;
    if (!st.fontsRead) {
        st.fonts = st.fontFamilies ? st.fontFamilies() : installedFontFamilies();
        st.fontsRead = true;
    }
    return st.fonts;
}

std::string anzahlSchriften(Runtime& rt, const Bracket&) {
    return std::to_string(fonts(rt).size());
}

std::string schrift(Runtime& rt, const Bracket& br) {
    std::int64_t n = 0;
    const auto& list = fonts(rt);
    if (!builtin::wholeNumber(rt, br.parameter, n) || n < 1 ||
        n > static_cast<std::int64_t>(list.size()))
        return {};
    return list[static_cast<std::size_t>(n - 1)];
}

std::string cmdLine(Runtime& rt, const Bracket&) { return rt.header.Parameter; }

// The n-th word of the command line, words separated by single blanks; past the last word the
// last one.
std::string cmdPara(Runtime& rt, const Bracket& br) {
    std::int64_t n = 0;
    if (!builtin::wholeNumber(rt, br.parameter, n) || n < 1) return {};
    const std::string_view line = rt.header.Parameter;
    std::size_t from = 0;
    for (std::int64_t i = 1;; ++i) {
        const std::size_t sp = line.find(' ', from);
        if (i == n || sp == std::string_view::npos)
            return std::string(line.substr(from, sp - from));
        from = sp + 1;
    }
}

std::string appDatum(Runtime&, const Bracket&) { return std::string(kAppDate); }
std::string appBuild(Runtime&, const Bracket&) { return std::string(kAppBuild); }

std::string appVersion(Runtime&, const Bracket&) {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

std::string appVersionL(Runtime&, const Bracket&) {
    return std::to_string(kVersionMajor * 100000 + kVersionMinor * 1000 + kVersionRevision);
}

// The executable's file name without folder and extension.
std::string exeBaseName(const Runtime& rt) {
    std::string path = rt.location.exePath.empty() ? ownExecutablePath() : rt.location.exePath;
    path = scriptPathFromNative(path);
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) path.erase(0, slash + 1);
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > 0) path.erase(dot);
    return path;
}

std::string exeDateiname(Runtime& rt, const Bracket&) { return exeBaseName(rt); }
std::string hilfeDateiname(Runtime& rt, const Bracket&) { return rt.builtins.helpFileName; }

// Takes the instance lock once, keyed by the script's file name (the runtime's name when no
// script file is known).
void decideInstance(Runtime& rt) {
    BuiltinState& st = rt.builtins;
    if (st.lockDecided) return;
    st.lockDecided = true;
    std::string key = rt.header.FileName;
    const std::size_t slash = key.find_last_of("/\\:");
    if (slash != std::string::npos) key.erase(0, slash + 1);
    if (key.empty()) key = exeBaseName(rt);
    bool other = false;
    st.lockFd = acquireInstanceLock(key, other);
    st.otherInstance = other;
}

std::string schonDa(Runtime& rt, const Bracket&) {
    decideInstance(rt);
    return rt.builtins.otherInstance ? "-1" : "0";
}

std::string stapelGroesse(Runtime& rt, const Bracket&) {
    return std::to_string(rt.flow.CallStack.size());
}

// The line (from 1) of the newest call, or of the n-th newest when there is one.
std::string aufrufZeile(Runtime& rt, const Bracket& br) {
    const auto& stack = rt.flow.CallStack;
    if (stack.empty()) return {};
    std::int64_t n = 1;
    if (!br.parameter.empty() && !builtin::wholeNumber(rt, br.parameter, n)) n = 1;
    const auto size = static_cast<std::int64_t>(stack.size());
    const std::size_t at = static_cast<std::size_t>(size - ((n > 1 && n <= size) ? n : 1));
    return std::to_string(static_cast<std::int64_t>(stack[at]) + 1);
}

std::string stapelGroesseIr(Runtime& rt, const Bracket&) {
    return std::to_string(rt.flow.interrupts.InterruptQueue.size());
}

// A plugin manager does not exist yet, so no plugin serves any code.
std::string pluginInstalliert(Runtime&, const Bracket&) { return "0"; }

bool setHilfeDateiname(Runtime& rt, const Target& t) {
    rt.builtins.helpFileName.assign(t.value);
    return true;
}

}  // namespace

void registerBuiltinRuntimeNames(SpecialRegistry& r) {
    // Dialog results and dialogs. The colour and folder dialogs answer "" here; the dialog
    // layer registers the real ones (never run in the no-side-effect mode).
    r.addBuiltin("ANTWORT", antwort);
    r.addBuiltin("ANTWORTTEXT", antwortText);
    r.addBuiltin("FARBWAHL", empty, false);
    r.addBuiltin("VERZEICHNISWAHL", empty, false);
    r.addBuiltin(kPopupMenue, popupMenue);

    // Windows, screen and system. What needs the window, screen, message, DDE or media layers
    // answers "" until that layer registers its own reader under the same name.
    for (std::string_view name : {"AKTFENSTER", "AKTFENSTERNUMMER", "FARBEN", "WINVERSION", "DDE",
                                  "DDENAME", "MULTIMEDIA", "MULTIMEDIAFEHLER"})
        r.addBuiltin(name, empty);
    r.addBuiltin("FENSTERDA", fensterDa);
    r.addBuiltin("FENSTERTITEL", fensterTitel);
    r.addBuiltin("WINNT", winNt);
    r.addBuiltin("ADMINISTRATORRECHTE", adminRights);
    r.addBuiltin("ANZAHLSCHRIFTEN", anzahlSchriften);
    r.addBuiltin("SCHRIFT", schrift);
    r.addBuiltin("PLUGININSTALLIERT", pluginInstalliert);

    // Runtime and script.
    r.addBuiltin("CMDLINE", cmdLine);
    r.addBuiltin("CMDPARA", cmdPara);
    r.addBuiltin("IMEDITOR", zero);
    r.addBuiltin("APPDATUM", appDatum);
    r.addBuiltin("APPVERSION", appVersion);
    r.addBuiltin("APPVERSIONL", appVersionL);
    r.addBuiltin("APPBUILD", appBuild);
    r.addBuiltin("EXEDATEINAME", exeDateiname);
    r.addBuiltin("HILFEDATEINAME", hilfeDateiname);
    r.addBuiltin("SCHONDA", schonDa);
    r.addBuiltin(kStapelGroesse, stapelGroesse);
    r.addBuiltin("AUFRUFZEILE", aufrufZeile);
    r.addBuiltin(kStapelGroesseIr, stapelGroesseIr);

    r.addTarget("HILFEDATEINAME", setHilfeDateiname);
}

void registerBuiltinNames(SpecialRegistry& r) {
    registerBuiltinTextNames(r);
    registerBuiltinTimeNames(r);
    registerBuiltinRuntimeNames(r);
    registerBuiltinPathNames(r);
}

void installBuiltinNames(Runtime& rt) {
    // Every instance takes its lock when the script starts, whether it asks SCHONDA or not,
    // so that a later instance sees it.
    rt.runStartSteps.push_back([](Runtime& r) { decideInstance(r); });
    rt.endSteps.push_back([](Runtime& r) {
        std::string& file = r.builtins.lastTempFile;
        if (!file.empty()) ::unlink(file.c_str());
        file.clear();
    });
}

}  // namespace orbek
