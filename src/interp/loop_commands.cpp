// Loops: `Schleife` with counter, condition or enumeration, and `SchleifenEnde`.
#include <cmath>
#include <string>

#include "base/number_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/conditions.h"
#include "interp/control_flow.h"
#include "interp/dir_listing.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/registry_keys.h"
#include "vars/evaluator.h"
#include "vars/subst.h"

namespace orbek {

namespace {

// Enumeration kinds of option X.
namespace enumkind {
inline constexpr int Files = 1, FilesAndFolders = 2, FilesAndFoldersAlt = 3, RegistryKeys = 4,
                     RegistryValues = 5, WindowTitles = 6;
}

double optionNumber(Runtime& rt, std::string_view value) {
    return Rechne(rt, DoSubst(rt, value, 0));
}

// The next item of the enumeration of the loop at `line`: the first one on entry from above,
// the following one on each return. "" when the items are used up.
std::string nextItem(Runtime& rt, int line, int kind, std::string_view pattern, bool fromEnd) {
    LoopEnumeration& en = rt.flow.enumerations[line];
    if (!fromEnd) {
        en = {};
        if (kind == enumkind::Files || kind == enumkind::FilesAndFolders ||
            kind == enumkind::FilesAndFoldersAlt) {
            ListRequest req;
            req.foldersToo = kind != enumkind::Files;
            req.fullPath = false;
            en.items = listMatches(pattern, req);
        }
        // The registry is read once on entry, like the folder: the loop walks that snapshot.
        if (kind == enumkind::RegistryKeys) en.items = allSubKeys(pattern);
        if (kind == enumkind::RegistryValues) en.items = allValueNames(pattern);
        // Window titles are taken once on entry too; the pattern matches upper-cased titles.
        if (kind == enumkind::WindowTitles && rt.events.windows.matchingTitles)
            en.items = rt.events.windows.matchingTitles(upper(pattern));
    } else {
        ++en.next;
    }
    if (en.next < en.items.size()) return en.items[en.next];
    rt.flow.enumerations.erase(line);
    return {};
}

void leaveLoop(Runtime& rt) {
    const int end = findLoopEnd(rt, rt.CurrentLine);
    if (end >= 0) rt.CurrentLine = end;
}

// "condition|options" with Z'counter' S'start' E'end' W'step' X'kind' P'pattern'.
void schleife(Runtime& rt, std::string& parameter) {
    const bool fromEnd = rt.run.LoopReturn != 0;
    rt.run.LoopReturn = 0;
    auto parsed = rt.flow.loopLines.find(parameter);
    if (parsed == rt.flow.loopLines.end()) {
        if (rt.flow.loopLines.size() >= FlowState::kMaxParsedLoopLines) rt.flow.loopLines.clear();
        ParsedLoopLine p;
        std::string options;
        p.condition = parameter;
        SplitLineO(p.condition, options, true);
        char l = 0;
        std::string v;
        std::int32_t at = 0;
        while (GetNextOption(options, l, v, at)) p.options.emplace_back(l, v);
        parsed = rt.flow.loopLines
                     .emplace(parameter, std::make_shared<const ParsedLoopLine>(std::move(p)))
                     .first;
    }
    const std::shared_ptr<const ParsedLoopLine> keep = parsed->second;
    const ParsedLoopLine& line = *keep;
    std::string condition = line.condition.empty() ? std::string() : DoSubst(rt, line.condition, 0);

    std::string name, pattern;
    double counter = 0, end = 0, step = 0;
    int kind = 0;
    for (const auto& [letter, value] : line.options) {
        switch (letter) {
            case 'Z':
                name = value;
                if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
                    name = name.substr(1, name.size() - 2);
                step = 1;
                break;
            case 'S':
                if (!fromEnd) {
                    counter = optionNumber(rt, value);
                    if (!name.empty()) rt.vars.SetNumber(name, counter);
                }
                break;
            case 'E': end = optionNumber(rt, value); break;
            case 'W': step = optionNumber(rt, value); break;
            case 'X':
                if (!name.empty()) kind = toInt32HalfEven(optionNumber(rt, value));
                break;
            case 'P': pattern = DoSubst(rt, value, 0); break;
            default: break;
        }
    }

    if (kind != 0) {
        // An enumeration's variable holds items, not numbers: it is not counted, so that an
        // item that happens to look like a number does not end the loop.
        const std::string item = nextItem(rt, rt.CurrentLine, kind, pattern, fromEnd);
        if (item.empty()) {
            leaveLoop(rt);
            return;
        }
        rt.vars.SetVar(name, item);
    } else if (step != 0) {
        if (fromEnd) {
            const AddResult r = rt.vars.AddToVar(name, step);
            counter = r.ok ? r.value : 0.0;
        }
        if ((step > 0 && counter > end) || (step < 0 && counter < end)) {
            leaveLoop(rt);
            return;
        }
    }
    if (!condition.empty() && TestCondition(rt, condition, true) == 0) leaveLoop(rt);
}

// "condition": leaves the loop when the condition holds, else goes back to its `Schleife`.
void schleifenEnde(Runtime& rt, std::string& parameter) {
    if (!parameter.empty() && TestCondition(rt, parameter, false) != 0) return;
    int depth = 0;
    for (int i = rt.CurrentLine - 1; i >= 0; --i) {
        const ScriptLine& l = rt.program.lines[static_cast<std::size_t>(i)];
        if (l.disabled()) continue;
        if (l.Code == cmd::SchleifenEnde) {
            ++depth;
        } else if (l.Code == cmd::Schleife) {
            if (depth == 0) {
                rt.CurrentLine = i - 1;
                rt.run.LoopReturn = -1;
                return;
            }
            --depth;
        }
    }
}

}  // namespace

void registerLoopCommands(CommandTable& table) {
    table.add(cmd::Schleife, schleife);
    table.add(cmd::SchleifenEnde, schleifenEnde);
}

}  // namespace orbek
