// The FUNKTION group: binding of arguments, a variable table per call, the result.
#include "interp/script_functions.h"

#include <vector>

#include "base/text.h"
#include "interp/external_functions.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "vars/name_registry.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// With quoted arguments the split is done piece by piece; this many pieces at most, the rest
// of a longer text is dropped.
constexpr std::size_t kMaxQuotedArguments = 1000;

// Splits at every ";", nothing trimmed; an empty text gives no pieces.
std::vector<std::string> splitPlain(std::string_view text) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    std::size_t from = 0;
    for (;;) {
        const std::size_t semi = text.find(';', from);
        pieces.emplace_back(text.substr(from, semi == std::string_view::npos ? semi : semi - from));
        if (semi == std::string_view::npos) break;
        from = semi + 1;
    }
    return pieces;
}

// Arguments: with a double quote in the text, quotes protect ";" and are removed.
std::vector<std::string> splitArguments(std::string_view text) {
    if (text.find('"') == std::string_view::npos) return splitPlain(text);
    std::vector<std::string> args;
    {
        std::string piece(text), rest;
        while (args.size() < kMaxQuotedArguments) {
            SplitLine1(piece, rest, ';', true);
            Unquote(piece);
            args.push_back(std::move(piece));
            if (rest.empty()) break;
            piece = std::move(rest);
            rest.clear();
        }
    }
    return args;
}

// Sets the caller's variable table aside for the time of a call and brings it back on every
// exit, and lifts the event block for the same time.
class CallScope {
  public:
    explicit CallScope(Runtime& rt) : rt_(rt), blocked_(rt.EventsBlocked) {
        rt.EventsBlocked = false;
        VarScope(rt, 1, {}, saved_);
        rt.vars.ClearVars();
    }
    ~CallScope() {
        rt_.EventsBlocked = blocked_;
        VarScope(rt_, 0, {}, saved_);
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

  private:
    Runtime& rt_;
    bool blocked_;
    SavedVarTable saved_;
};

std::string readFunction(Runtime& rt, const Bracket& br) {
    return CallScriptFunction(rt, br.name, br.ownCaseName, br.parameter);
}

}  // namespace

void BindFunctionParameters(Runtime& rt, std::string_view callName, std::string_view definition,
                            std::string_view arguments) {
    std::string labelName(definition), rest;
    SplitAtBar(labelName, rest, true);
    std::string formalList = labelName;
    const std::size_t open = labelName.find('(');
    if (open != std::string::npos) {
        const std::size_t close = labelName.find(')', open + 1);
        if (close != std::string::npos) formalList = labelName.substr(open + 1, close - open - 1);
    }
    const std::vector<std::string> formals = splitPlain(formalList);
    const std::vector<std::string> args = splitArguments(arguments);

    const std::string prefix(callName);
    SetVar(rt, prefix + ".ParameterAnzahl", static_cast<double>(args.size()));
    for (std::size_t i = 0; i < args.size(); ++i)
        SetVar(rt, prefix + ".Parameter(" + std::to_string(i + 1) + ")", args[i]);
    for (std::size_t i = 0; i < formals.size(); ++i) {
        std::string formal = formals[i], defaultText;
        SplitLine1(formal, defaultText, '=', true);
        if (i < args.size() && !args[i].empty())
            SetVar(rt, formal, args[i]);
        else if (!defaultText.empty())
            SetVar(rt, formal, defaultText);
    }
}

std::string CallScriptFunction(Runtime& rt, std::string_view nameIn, std::string_view ownCaseName,
                               std::string_view argumentsIn) {
    std::string callName(nameIn);
    std::string arguments(argumentsIn);
    if (arguments.empty() && callName.find('(') != std::string::npos) {
        std::string own(ownCaseName);
        ExtractParens(callName, false, false);
        arguments = ExtractParens(own, false, false);
    }
    const std::string search = callName + "(*)";
    const int index = FindFunction(rt, search);
    int line = -1;
    std::string definition;
    if (index >= 0) {
        definition = rt.events.functions[static_cast<std::size_t>(index)].Parameter;
    } else {
        line = SucheLabel(rt, search);
        if (line < 0 || line >= rt.program.LineCount()) return {};
        definition = rt.program.lines[static_cast<std::size_t>(line)].Parameter;
    }
    CallScope scope(rt);
    BindFunctionParameters(rt, callName, definition, arguments);
    if (index >= 0)
        CallExternalFunction(rt, search, index, 0);
    else
        Interrupt(rt, "#" + std::to_string(line), interruptmode::Now, true);
    return GetVar(rt, callName);
}

void registerFunctionSpecialNames(SpecialRegistry& r) {
    // A call runs script lines: never in the no-side-effect mode.
    r.addGroup("FUNKTION", readFunction, false);
}

}  // namespace orbek
