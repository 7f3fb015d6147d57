// The target OBBEFEHLAUSFÜHREN <code> = text: the command with that code runs at once with the
// text as its parameter, as a short interrupt routine appended to the program.
#include "interp/command_target.h"

#include "base/cp1252.h"
#include "base/numbers.h"
#include "interp/interrupt.h"
#include "interp/runtime.h"
#include "script/command_codes.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kRunCommandTarget{"OBBEFEHLAUSFÜHREN"};

bool runCommand(Runtime& rt, const Target& t) {
    const CommandCode code = toInt32HalfEven(ReadNumber(t.parameter));
    // The command and a `Zurueck` live at the end of the program for the time of the call; the
    // routine's return brings the run back to the line that made the assignment.
    const std::size_t former = rt.program.lines.size();
    const std::int16_t endLine = rt.run.EndLine;
    rt.program.lines.push_back(ScriptLine{code, std::string(t.value), 0, {}});
    rt.program.lines.push_back(ScriptLine{cmd::Zurueck, std::string(), 0, {}});
    RunInterruptRoutine(rt, static_cast<int>(former));
    if (rt.program.lines.size() > former) rt.program.lines.resize(former);
    // The nested run set the last line to the appended `Zurueck`, which is gone again.
    rt.run.EndLine = endLine;
    return true;
}

}  // namespace

void registerCommandTarget(SpecialRegistry& r) {
    r.addTarget(kRunCommandTarget.view(), runCommand);
}

}  // namespace orbek
