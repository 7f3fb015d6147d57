// Loops: `Schleife` with counter, condition or enumeration, and `SchleifenEnde`.
#include <cmath>
#include <memory>
#include <string>

#include "base/number_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/compiled_line.h"
#include "interp/conditions.h"
#include "interp/control_flow.h"
#include "interp/dir_listing.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/registry_keys.h"
#include "vars/evaluator.h"
#include "vars/subst.h"
#include "vars/subst_plan.h"

namespace orbek {

namespace {

// Enumeration kinds of option X.
namespace enumkind {
inline constexpr int Files = 1, FilesAndFolders = 2, FilesAndFoldersAlt = 3, RegistryKeys = 4,
                     RegistryValues = 5, WindowTitles = 6;
}

// The parts of a `Schleife` line that depend on its raw text alone, worked out on the line's
// first run. Option values are substituted and computed on each pass, except plain digits.
struct LoopLine : LineCache {
    struct Option {
        char letter = 0;  // upper case
        std::string value;
        SubstPlan plan;
        bool isConstant = false;  // plain digits: the number never changes
        double constant = 0;
        VarRef counter;  // Z: the counter's name, without brackets
    };
    std::string condition;
    SubstPlan conditionPlan;
    std::vector<Option> options;
};

// Digits alone, without a leading zero, up to 15 of them: text that computes to exactly the
// number it shows, whatever the evaluator's settings.
bool readPlainDigits(std::string_view text, double& out) {
    if (text.empty() || text.size() > 15 || (text[0] == '0' && text.size() > 1)) return false;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = static_cast<double>(v);
    return true;
}

std::unique_ptr<LoopLine> parseLoopLine(const std::string& parameter) {
    auto p = std::make_unique<LoopLine>();
    std::string options;
    p->condition = parameter;
    SplitLineO(p->condition, options, true);
    char l = 0;
    std::string v;
    std::int32_t at = 0;
    while (GetNextOption(options, l, v, at)) {
        LoopLine::Option o;
        o.letter = l;
        o.value = v;
        o.isConstant = readPlainDigits(v, o.constant);
        if (l == 'Z') {
            std::string name = v;
            if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
                name = name.substr(1, name.size() - 2);
            o.counter = VarRef(name);
        }
        p->options.push_back(std::move(o));
    }
    return p;
}

double optionNumber(Runtime& rt, LoopLine::Option& o) {
    // A stop request makes the evaluator's operators give 0; only its own way honours that.
    if (o.isConstant && !rt.StopRequested) return o.constant;
    std::string text;
    substPlanned(rt, o.value, o.plan, text);
    return Rechne(rt, text);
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
    std::unique_ptr<LoopLine> spare;
    LoopLine* line = commandCache<LoopLine>(rt, cmd::Schleife);
    if (!line) line = &keepCommandCache(rt, cmd::Schleife, parseLoopLine(parameter), spare);
    std::string condition;
    if (!line->condition.empty()) substPlanned(rt, line->condition, line->conditionPlan, condition);

    VarRef* counterRef = nullptr;
    std::string pattern;
    double counter = 0, end = 0, step = 0;
    int kind = 0;
    for (LoopLine::Option& o : line->options) {
        switch (o.letter) {
            case 'Z':
                counterRef = &o.counter;
                step = 1;
                break;
            case 'S':
                if (!fromEnd) {
                    counter = optionNumber(rt, o);
                    if (counterRef && !counterRef->name.empty())
                        rt.vars.SetNumber(*counterRef, counter);
                }
                break;
            case 'E':
                end = optionNumber(rt, o);
                break;
            case 'W':
                step = optionNumber(rt, o);
                break;
            case 'X':
                if (counterRef && !counterRef->name.empty())
                    kind = toInt32HalfEven(optionNumber(rt, o));
                break;
            case 'P':
                substPlanned(rt, o.value, o.plan, pattern);
                break;
            default:
                break;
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
        rt.vars.SetVar(*counterRef, item);
    } else if (step != 0) {
        if (fromEnd) {
            VarRef none;
            const AddResult r = rt.vars.AddToVar(counterRef ? *counterRef : none, step);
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
