// The `Funktion` command: external functions of other script files, and script-language code.
#include "interp/external_functions.h"

#include <cmath>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "interp/call_stack.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/line_services.h"
#include "interp/loader.h"
#include "interp/program_end.h"
#include "interp/run_script.h"
#include "interp/runtime.h"
#include "platform/atomic_file.h"
#include "platform/win_path.h"
#include "vars/evaluator.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kScriptFileHead{"Skriptdatei '"};
constexpr Cp1252Literal kScriptFileTail{"' nicht gefunden!"};
constexpr Cp1252Literal kNoEngineTitle{"Fehler"};
constexpr Cp1252Literal kNoEngineText{
    "Die gewünscht Skriptsprache steht nicht zur Verfügung!\r\n\r\n"
    "Bitte installieren Sie das Microsoft ScriptControl.\r\n"
    "Infos unter:\r\n"};
constexpr Cp1252Literal kNoEngineQuestion{"Soll diese Internetseite nun aufgerufen werden?"};
// Where the script control of the original platform could be downloaded.
constexpr std::string_view kEngineDownloadUrl =
    "https://www.microsoft.com/download/details.aspx?id=1949";
constexpr Cp1252Literal kLinePrefix{"Zeile "};
constexpr Cp1252Literal kColumnPrefix{", Spalte "};
constexpr std::string_view kScriptErrorKind = "MS-Script";
constexpr Cp1252Literal kExternalHead{"Externe Funktion '"};
constexpr Cp1252Literal kExternalTail{"' nicht gefunden!"};
constexpr Cp1252Literal kExternalKind{"Externe Funktion"};
constexpr std::string_view kDefaultRoutine = "Main";
constexpr CommandCode kEndMark = -1;

std::string labelNameOf(const ScriptLine& l) {
    return upper(std::string_view(l.Parameter).substr(0, l.Parameter.find('|')));
}

// The question shown when no engine runs the language; Yes opens the download page.
void engineMissing(Runtime& rt) {
    MessageBoxRequest box;
    box.title = kNoEngineTitle.str();
    box.text =
        kNoEngineText.str() + std::string(kEngineDownloadUrl) + "\r\n" + kNoEngineQuestion.str();
    box.icon = DialogIcon::Warning;
    box.buttons = DialogButtons::YesNo;
    if (rt.dialogs.messageBox(box) == answer::Yes && rt.events.openUrl)
        rt.events.openUrl(std::string(kEngineDownloadUrl));
}

ScriptBridge makeBridge(Runtime& rt) {
    Runtime* r = &rt;
    ScriptBridge b;
    b.version = rt.events.version;
    b.getVar = [r](const std::string& name) { return GetVar(*r, name); };
    b.setVar = [r](const std::string& name, const std::string& value) { SetVar(*r, name, value); };
    b.aufruf = [r](const std::string& label) {
        Interrupt(*r, label, interruptmode::Now);
        return false;
    };
    b.geheZu = [r](const std::string& label) { return DeferInterrupt(*r, label, 20); };
    b.raiseError = [r](const std::string& text, const std::string& kind, bool onlyIfError,
                       bool handleError) {
        CallErrorIR(*r, text, kind, onlyIfError, handleError, 0, {});
    };
    return b;
}

// "name|file|code|options"
void funktion(Runtime& rt, std::string& parameter) {
    std::string name = parameter, file, code, options;
    SplitAtBar(name, file, true);
    SplitAtBar(file, code, true);
    SplitAtBar(code, options, true);
    Unquote(file);
    const char kind = options.empty() ? '\0' : upperChar(options[0]);
    if (kind == 'V' || kind == 'J') {
        bool found = false;
        const std::string t = GetSingleOption(rt, options, 'T', found);
        int timeOut = -1;
        if (found) {
            const double seconds = Rechne(rt, t);
            const double ms = std::round(seconds * 1000.0);
            if (ms > 0) timeOut = ms < 2147483647.0 ? static_cast<int>(ms) : 2147483647;
        }
        if (!file.empty()) {
            const std::string path = FindFile(rt, file);
            auto text = FileExists(path, 22) ? readWholeFile(nativePath(path)) : std::nullopt;
            if (!text) {
                showMessage(rt.dialogs, std::string(),
                            kScriptFileHead.str() + path + kScriptFileTail.str(),
                            DialogIcon::Error);
                return;
            }
            code = std::move(*text);
        }
        RunScriptLanguage(rt, kind, std::move(code), std::move(name), timeOut);
        return;
    }
    int index = FindFunction(rt, name);
    if (index < 0) {
        LoadFunctionFile(rt, file);
        index = FindFunction(rt, name);
    }
    if (index < 0) {
        if (!name.empty())
            RaiseError(rt, kExternalHead.str() + name + kExternalTail.str(), kExternalKind.view(),
                       false);
        return;
    }
    CallExternalFunction(rt, name, index, 0);
}

}  // namespace

void resetExternalFunctions(Runtime& rt) {
    auto& f = rt.events.functions;
    f.clear();
    f.resize(2);
    // The one built-in line ends the script should it ever be executed.
    f[1].Code = cmd::Abbruch;
    f[1].Parameter = "C";
    rt.events.loadedFunctionFiles.clear();
}

void LoadFunctionFile(Runtime& rt, std::string file) {
    if (file.empty()) return;
    if (rt.events.functions.size() < 2) resetExternalFunctions(rt);
    const std::string resolved = FindFile(rt, file);
    for (const std::string& loaded : rt.events.loadedFunctionFiles)
        if (loaded == resolved) return;
    std::vector<ScriptLine> lines;
    ScriptHeader header;
    if (ReadScriptFile(rt, file, lines, header, 0, true) <= 0) return;
    rt.events.loadedFunctionFiles.push_back(resolved);
    auto& f = rt.events.functions;
    const std::size_t before = f.size();
    for (ScriptLine& l : lines)
        if (l.Code != 0 && l.Code != cmd::Kommentar && !l.disabled()) f.push_back(std::move(l));
    if (f.size() == before || f.back().Code != cmd::Zurueck)
        f.push_back(ScriptLine{cmd::Zurueck, {}, 0, {}});
    f.push_back(ScriptLine{kEndMark, {}, 0, {}});
}

int FindFunction(const Runtime& rt, std::string_view name) {
    if (!name.empty() && name[0] == '#') return static_cast<int>(leadingInteger(name.substr(1)));
    const std::string wanted = upper(name);
    const bool pattern = wanted.find('*') != std::string::npos;
    const auto& f = rt.events.functions;
    for (std::size_t i = 1; i < f.size(); ++i) {
        if (f[i].Code != cmd::Marke) continue;
        const std::string label = labelNameOf(f[i]);
        if (label == wanted || (pattern && likeMatch(label, wanted))) return static_cast<int>(i);
    }
    return -1;
}

namespace {
// Copies a function's lines behind the program. The copies take along what the lines learned
// on earlier calls (their compiled forms), so that a function called in a loop is not parsed
// anew on every call; keepCompiledForms hands it back afterwards.
void appendFunctionLines(Runtime& rt, int index, int lastIndex) {
    auto& lines = rt.program.lines;
    auto& f = rt.events.functions;
    lines.reserve(lines.size() + static_cast<std::size_t>(lastIndex - index + 1));
    for (int i = index; i <= lastIndex; ++i) {
        ScriptLine& own = f[static_cast<std::size_t>(i)];
        lines.push_back(own);
        lines.back().cache = std::move(own.cache);
    }
}

// Hands the compiled forms back to the function's own lines. A line whose copy no longer
// matches (the function list changed meanwhile) keeps nothing.
void keepCompiledForms(Runtime& rt, std::size_t copiesAt, int index, int lastIndex) {
    auto& lines = rt.program.lines;
    auto& f = rt.events.functions;
    for (int i = index; i <= lastIndex; ++i) {
        const std::size_t copy = copiesAt + static_cast<std::size_t>(i - index);
        if (copy >= lines.size() || static_cast<std::size_t>(i) >= f.size()) return;
        ScriptLine& own = f[static_cast<std::size_t>(i)];
        ScriptLine& used = lines[copy];
        if (own.Code == used.Code && own.Parameter == used.Parameter)
            own.cache = std::move(used.cache);
    }
}
}  // namespace

void CallExternalFunction(Runtime& rt, std::string_view name, int index, int lastIndex) {
    if (rt.EventsBlocked) return;
    if (index == 0) index = FindFunction(rt, name);
    const auto& f = rt.events.functions;
    const int count = static_cast<int>(f.size());
    if (index <= 0 || index >= count) return;
    if (lastIndex == 0) {
        lastIndex = index;
        while (lastIndex + 1 < count && f[static_cast<std::size_t>(lastIndex) + 1].Code != kEndMark)
            ++lastIndex;
    }
    if (lastIndex < index || lastIndex >= count) return;

    auto& lines = rt.program.lines;
    const std::size_t oldCount = lines.size();
    appendFunctionLines(rt, index, lastIndex);
    const int label = SucheLabel(rt, name);
    if (label >= 0) {
        const int interrupted = rt.CurrentLine;
        const std::size_t depth = rt.flow.CallStack.size();
        if (PushCall(rt, interrupted)) {
            RunScript(rt, label, runmode::Function);
            if (rt.flow.CallStack.size() > depth) rt.flow.CallStack.resize(depth);
            rt.CurrentLine = interrupted;
        }
    }
    // Nested calls have removed their own copies already: ours are the last lines again.
    keepCompiledForms(rt, oldCount, index, lastIndex);
    if (lines.size() > oldCount) lines.resize(oldCount);
}

int RunScriptLanguage(Runtime& rt, char language, std::string code, std::string name,
                      int timeOutMs) {
    ScriptLanguageRequest req;
    req.language = upperChar(language) == 'V' ? 'V' : 'J';
    req.timeOutMs = timeOutMs;
    if (code.find("\r\n") != std::string::npos) {
        if (name.empty()) name = std::string(kDefaultRoutine);
        // Only code that defines the routine runs (a multi-line text without it does nothing).
        if (findNoCase(code, "Sub " + name + "(") == std::string::npos) return 0;
        req.name = std::move(name);
    }
    req.code = std::move(code);
    if (!rt.events.scriptEngine) {
        engineMissing(rt);
        return 0;
    }
    const ScriptLanguageResult r = rt.events.scriptEngine(req, makeBridge(rt));
    if (!r.available) {
        engineMissing(rt);
        return 0;
    }
    if (r.errorNumber == 0 || rt.programEnded) return 0;
    RaiseError(rt,
               kLinePrefix.str() + std::to_string(r.line) + kColumnPrefix.str() +
                   std::to_string(r.column) + "\r\n" + r.description,
               kScriptErrorKind, false);
    return r.line;
}

void registerFunctionCommand(CommandTable& table) { table.add(cmd::Funktion, funktion); }

}  // namespace orbek
