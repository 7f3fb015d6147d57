// The execution loop: line by line, substitution, dispatch through the command table, events
// between lines.
#include "interp/run_script.h"

#include <chrono>

#include "base/text.h"
#include "interp/errors.h"
#include "interp/held_output_gate.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "vars/subst.h"
#include "vars/subst_plan.h"

namespace orbek {

namespace {

void scanLabels(Runtime& rt) {
    rt.WildcardLabels = false;
    rt.CollisionLabels = false;
    for (const ScriptLine& l : rt.program.lines) {
        if (l.Code != cmd::Marke || l.disabled()) continue;
        const std::string_view name =
            std::string_view(l.Parameter).substr(0, l.Parameter.find('|'));
        if (name.find_first_of("*?") != std::string_view::npos) rt.WildcardLabels = true;
        if (endsWithNoCase(name, kCollisionLabelSuffix)) rt.CollisionLabels = true;
    }
}

// Ends the program from the loop itself: the last line was run, a stop was requested, or a
// run that must end the program was left.
void endFromLoop(Runtime& rt, int startLine) {
    if (startLine == rt.program.LineCount() - 1 && rt.CurrentLine < rt.program.LineCount())
        rt.CurrentLine += 1;
    if (rt.CurrentLine == rt.program.LineCount()) rt.EndReason = 7;
    ProgramEnd(rt, endkind::Plain);
}

}  // namespace

void runStartReset(Runtime& rt) {
    // Every run draws other random numbers: the generator starts from the time of day.
    rt.eval.seedRandom(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    rt.header.ShowErrors = -1;
    rt.header.ErrorLabel = std::string(kDefaultErrorLabel);
    rt.header.PictureMode = 0;
    rt.header.Optimizations = 0;
    rt.InterruptsEnabled = true;
    rt.NoEventProcessing = false;
    rt.StopRequested = false;
    rt.LastAnswer = 6;
    rt.vars.subst.NoRescan = false;
    rt.flow.resetForRun();  // call stack, error record, running routine name, enumerations
    rt.readCursor.reset();
    rt.EndReason = 0;
    rt.vars.ClearVars();
    rt.labelIndex = LabelIndex{};  // a new run may come with a newly loaded program
    expireCompiledLines(rt);
    for (auto& reset : rt.runStartSteps) guarded([&] { reset(rt); });
    scanLabels(rt);
}

namespace {

// Marks the line whose handler runs, and lends it the parameter buffer of its nesting level,
// for the time of one line; nested lines (a function called from a bracket) stack up.
class RunningLine {
  public:
    RunningLine(Runtime& rt, CompiledLine& line) : lines_(rt.compiled), outer_(lines_.running) {
        if (lines_.buffers.size() <= lines_.depth)
            lines_.buffers.push_back(std::make_unique<std::string>());
        parameter_ = lines_.buffers[lines_.depth++].get();
        lines_.running = &line;
    }
    ~RunningLine() {
        lines_.running = outer_;
        --lines_.depth;
    }
    RunningLine(const RunningLine&) = delete;
    RunningLine& operator=(const RunningLine&) = delete;
    std::string& parameter() { return *parameter_; }

  private:
    CompiledLines& lines_;
    CompiledLine* outer_;
    std::string* parameter_;
};

}  // namespace

void executeLine(Runtime& rt, int index) {
    const ScriptLine& line = rt.program.lines[static_cast<std::size_t>(index)];
    if (line.Code == cmd::Kommentar || line.disabled()) return;
    const CommandCode code = line.Code;
    guarded([&] {
        CompiledLine& compiled = compiledLine(rt, line);
        RunningLine running(rt, compiled);
        std::string& parameter = running.parameter();
        if (compiled.raw) {
            parameter.assign(line.Parameter);
        } else {
            // `line` may move while the substitution runs: a function called from a bracket
            // can grow the program. The text is read before that and the plan lives apart.
            substPlanned(rt, line.Parameter, compiled.parameter, parameter);
            replaceAll(parameter, "\xB6", "\r\n");  // "¶" becomes CR LF, in place
        }
        if (rt.programEnded) return;
        settleHeldOutputBefore(rt, code);
        if (rt.programEnded) return;
        rt.clearCommandError();
        if (code >= cmd::FirstPlugin) {
            if (rt.pluginCommand) {
                // Read the line anew: a function call in the substitution above may have
                // grown the program, which moves its lines.
                std::string text =
                    DoSubst(rt, rt.program.lines[static_cast<std::size_t>(index)].Parameter, 0);
                rt.pluginCommand(rt, code, text);
            }
            return;
        }
        if (CommandHandler h = rt.commands.find(code)) h(rt, parameter);
    });
}

void RunScript(Runtime& rt, int startLine, int mode) {
    if (rt.program.empty() || rt.programEnded) return;
    const int lineCount = rt.program.LineCount();
    if (mode == runmode::Resume && rt.run.RunMode == 0) {
        rt.CurrentLine = startLine;
        if (startLine == lineCount) rt.EndReason = 7;
        ProgramEnd(rt, endkind::Plain);
        return;
    }
    rt.run.EndLine = static_cast<std::int16_t>(lineCount - 1);
    if (mode == runmode::Main) rt.run.RunMode = 1;
    rt.Waiting = false;
    if (mode == runmode::Main) {
        runStartReset(rt);
        rt.run.InInterruptRoutine = 0;
        rt.run.LoopReturn = 0;
    }
    // A nested run (interrupt routine, function) must not disturb the flags of the run it
    // interrupts: a loop that was about to re-enter its `Schleife` still does so afterwards.
    const bool nested = mode <= runmode::Interrupt;
    const RunState outerState = rt.run;
    if (nested) rt.run.LoopReturn = 0;
    if (mode == runmode::Interrupt) rt.run.InInterruptRoutine = -1;

    rt.CurrentLine = startLine;
    if (startLine < 0 || startLine >= lineCount) {
        ProgramEnd(rt, endkind::Plain);
        return;
    }

    RunControl control{mode};
    RunControl* outer = rt.activeRun;
    rt.activeRun = &control;

    bool reachedEnd = false;
    while (rt.CurrentLine >= 0 && rt.CurrentLine <= rt.run.EndLine) {
        executeLine(rt, rt.CurrentLine);
        rt.EventsBlocked = false;
        if (rt.programEnded) break;
        if (!rt.NoEventProcessing) rt.host.processEvents();
        if (rt.StopRequested || rt.programEnded || control.leave) break;
        if (rt.CurrentLine >= lineCount - 1) {
            // The last line was executed (a jump may also have landed there).
            if (rt.CurrentLine == lineCount - 1) {
                rt.EndReason = 7;
                reachedEnd = true;
                break;
            }
        }
        rt.CurrentLine += 1;
    }
    rt.activeRun = outer;
    if (rt.programEnded) return;
    if (reachedEnd) {
        ProgramEnd(rt, endkind::Plain);
        return;
    }
    if (rt.CurrentLine < 0 || rt.CurrentLine > rt.run.EndLine) {
        // A jump or return to a line that does not exist.
        rt.StopRequested = true;
    }
    // How leaving the loop ends depends on the mode the run has now.
    const int m = control.mode;
    const bool returnsToCaller =
        !rt.StopRequested && ((m == runmode::Interrupt) || (m == runmode::Function) ||
                              (control.leave && control.suspended));
    if (returnsToCaller) {
        if (nested) {
            rt.run.LoopReturn = outerState.LoopReturn;
            rt.run.InInterruptRoutine = outerState.InInterruptRoutine;
        }
        return;
    }
    endFromLoop(rt, startLine);
}

}  // namespace orbek
