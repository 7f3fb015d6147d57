// Labels, jumps, calls, returns, If-blocks and the conditional break.
#include "interp/control_flow.h"

#include <memory>
#include <string>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/call_stack.h"
#include "interp/command_registrations.h"
#include "interp/compiled_line.h"
#include "interp/conditions.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/line_services.h"
#include "interp/program_end.h"
#include "interp/run_script.h"
#include "interp/runtime.h"
#include "vars/subst.h"
#include "vars/subst_plan.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kBadTargetTitle{"Ungültiges Sprungziel!"};
constexpr Cp1252Literal kJumpWord{"Sprungmarke"};
constexpr Cp1252Literal kCallWord{"Unterprogramm"};
constexpr Cp1252Literal kLabelNotFound{"Marke nicht gefunden!"};
constexpr Cp1252Literal kNoCallTitle{"Aufruf fehlt!"};
constexpr Cp1252Literal kNoCallText{"'Zurück' ohne Aufruf!"};
constexpr Cp1252Literal kBreakTitle{"Abbruch"};

void showError(Runtime& rt, std::string title, std::string text, DialogIcon icon) {
    MessageBoxRequest box;
    box.title = std::move(title);
    box.text = std::move(text);
    box.icon = icon;
    rt.dialogs.messageBox(box);
}

void targetNotFound(Runtime& rt, std::string_view word, std::string_view label) {
    showError(rt, kBadTargetTitle.str(),
              std::string(word) + "\r\n" + std::string(label) + "\r\n" + kLabelNotFound.str(),
              DialogIcon::Error);
    leaveRun(rt, true);
}

const ScriptLine& lineAt(const Runtime& rt, int line) {
    return rt.program.lines[static_cast<std::size_t>(line)];
}

// "label|condition": jumps to the label when the condition holds.
void sprung(Runtime& rt, std::string& parameter) {
    std::string label = parameter, condition;
    SplitAtBar(label, condition, true);
    condition = DoSubst(rt, condition, 0);
    const int holds = TestCondition(rt, condition, false);
    if (rt.StopRequested) {
        leaveRun(rt, true);
        return;
    }
    if (holds == 0) return;
    label = DoSubst(rt, label, 0);
    const int target = SucheLabel(rt, label);
    if (target < 0) {
        targetNotFound(rt, kJumpWord.view(), label);
        return;
    }
    rt.CurrentLine = target;
}

// "label|condition|options": calls the label as a subroutine, or sets up an interval call.
void aufruf(Runtime& rt, std::string& parameter) {
    std::string label = parameter, rest, options;
    SplitAtBar(label, rest, true);
    {
        std::string conditionOnly = rest;
        SplitLineO(conditionOnly, options, true);
    }
    rest = DoSubst(rt, rest, 0);
    const int holds = TestCondition(rt, rest, false);
    if (rt.StopRequested) {
        leaveRun(rt, true);
        return;
    }
    if (holds == kIntervalCallSetup) {
        rt.flow.interrupts.IntervalCall = parameter;
        startIntervalCall(rt);
        return;
    }
    if (holds == 0) return;
    label = DoSubst(rt, label, 0);
    const int target = SucheLabel(rt, label);
    if (target < 0) {
        if (!SingleOptionPresent(rt, options, 'R')) targetNotFound(rt, kCallWord.view(), label);
        return;
    }
    if (!PushCall(rt, rt.CurrentLine)) return;  // overflow: the program ends after this line
    if (rt.activeRun && rt.activeRun->mode <= runmode::Interrupt) rt.activeRun->mode -= 2;
    rt.CurrentLine = target;
}

// "condition": returns from a subroutine, an interrupt routine or a function.
void zurueck(Runtime& rt, std::string& parameter) {
    if (!parameter.empty()) {
        int holds = -1;
        try {
            holds = TestCondition(rt, parameter, false);
        } catch (...) {
            holds = -1;  // a condition that cannot be evaluated returns
        }
        if (holds == 0) return;
    }
    if (rt.activeRun) {
        int& mode = rt.activeRun->mode;
        if (mode == runmode::Interrupt || mode == runmode::Function) {
            leaveRun(rt, false);
            return;
        }
        if (mode < runmode::Function) mode += 2;
    }
    const int back = PopCall(rt);
    if (back >= 0) {
        rt.CurrentLine = back;
        return;
    }
    showError(rt, kNoCallTitle.str(), kNoCallText.str(), DialogIcon::Error);
    leaveRun(rt, true);
}

// The substitution plan of a `Wenn` line's condition, kept with the line.
struct ConditionLine : LineCache {
    SubstPlan plan;
};

// Tests the condition of a `Wenn` or an ElseIf `Sonst`; a Cancel in a question ends the
// program. Returns whether the branch runs, or nothing when the program ends. `plan`, when
// given, belongs to `raw`.
bool blockCondition(Runtime& rt, const std::string& raw, bool& ended, SubstPlan* plan = nullptr) {
    std::string condition;
    if (plan)
        substPlanned(rt, raw, *plan, condition);
    else
        condition = DoSubst(rt, raw, 0);
    const int holds = TestCondition(rt, condition, false);
    if (rt.StopRequested) {
        rt.EndReason = 2;
        ProgramEnd(rt, endkind::Plain);
        ended = true;
        return false;
    }
    return holds != 0;
}

// The plan of an ElseIf condition, kept with its `Sonst` line. That line's own handler keeps
// nothing, so the slot is this one's.
SubstPlan& elseIfPlan(Runtime& rt, const ScriptLine& sonstLine) {
    CompiledLine& line = compiledLine(rt, sonstLine);
    if (!line.command) line.command = std::make_unique<ConditionLine>();
    return static_cast<ConditionLine&>(*line.command).plan;
}

void wenn(Runtime& rt, std::string& parameter) {
    std::unique_ptr<ConditionLine> spare;
    ConditionLine* kept = commandCache<ConditionLine>(rt, cmd::Wenn);
    if (!kept) kept = &keepCommandCache(rt, cmd::Wenn, std::make_unique<ConditionLine>(), spare);
    bool ended = false;
    if (blockCondition(rt, parameter, ended, &kept->plan) || ended) return;
    int line = rt.CurrentLine;
    for (;;) {
        const int from = line;
        SkipBlock(rt, line, false);
        if (line == from) {
            // No EndeWenn closes the block: it reaches to the end of the program.
            rt.CurrentLine = rt.program.LineCount() - 1;
            return;
        }
        const ScriptLine& reached = lineAt(rt, line);
        if (reached.Code != cmd::Sonst) break;
        if (blockCondition(rt, reached.Parameter, ended, &elseIfPlan(rt, reached))) break;
        if (ended) return;
    }
    rt.CurrentLine = line;
}

// Reached at the end of a branch that ran: goes on after the block's EndeWenn.
void sonst(Runtime& rt, std::string&) {
    int line = rt.CurrentLine;
    SkipBlock(rt, line, true);
    rt.CurrentLine = line;
}

void nothing(Runtime&, std::string&) {}

// Options only: B'condition' M'message' S (leave loop) L (leave If-block) C (end program).
void abbruch(Runtime& rt, std::string& parameter) {
    const std::string& options = parameter;
    const bool textCompare = SingleOptionPresent(rt, options, 'T');
    bool flag = true;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'B':
                flag = textCompare ? CompareTexts(value) : NumericCondition(rt, value, 0) != 0;
                if (!flag) return;
                break;
            case 'M':
                showError(rt, kBreakTitle.str(), value, DialogIcon::Warning);
                break;
            case 'S':
                if (flag) {
                    const int end = findLoopEnd(rt, rt.CurrentLine);
                    if (end >= 0) rt.CurrentLine = end;
                }
                return;
            case 'L':
                if (flag) SkipBlock(rt, rt.CurrentLine, true);
                return;
            case 'C':
                if (flag) {
                    rt.EndReason = 2;
                    ProgramEnd(rt, endkind::Plain);
                }
                return;
            default:
                break;
        }
    }
}

}  // namespace

void SkipBlock(const Runtime& rt, int& line, bool skipElse) {
    int depth = 0;
    for (int i = line + 1; i < rt.program.LineCount(); ++i) {
        const ScriptLine& l = lineAt(rt, i);
        if (l.disabled()) continue;
        if (l.Code == cmd::Wenn) {
            ++depth;
        } else if (l.Code == cmd::EndeWenn) {
            --depth;
        } else if (l.Code == cmd::Sonst && !skipElse && depth == 0) {
            --depth;
        }
        if (depth < 0) {
            line = i;
            return;
        }
    }
}

int findLoopEnd(const Runtime& rt, int from) {
    int depth = 0;
    for (int i = from + 1; i < rt.program.LineCount(); ++i) {
        const ScriptLine& l = lineAt(rt, i);
        if (l.disabled()) continue;
        if (l.Code == cmd::Schleife)
            ++depth;
        else if (l.Code == cmd::SchleifenEnde && --depth < 0)
            return i;
    }
    return -1;
}

void leaveRun(Runtime& rt, bool end) {
    if (end) rt.StopRequested = true;
    if (rt.activeRun) rt.activeRun->leave = true;
}

void registerControlFlowCommands(CommandTable& table) {
    table.add(cmd::Marke, nothing);
    table.add(cmd::EndeWenn, nothing);
    table.add(cmd::Sprung, sprung);
    table.add(cmd::Aufruf, aufruf);
    table.add(cmd::Zurueck, zurueck);
    table.add(cmd::Wenn, wenn);
    table.add(cmd::Sonst, sonst);
    table.add(cmd::Abbruch, abbruch);
}

}  // namespace orbek
