// The program end.
#include "interp/program_end.h"

#include <cstdio>

#include "interp/held_output_gate.h"
#include "interp/interrupt.h"
#include "interp/runtime.h"
#include "platform/win_path.h"

namespace orbek {

namespace {
// The routine a script can use to clean up when it is ended from outside its own flow.
constexpr std::string_view kEndRoutine = "Programm_Abbruch";
}  // namespace

void finalCleanUp(Runtime& rt) {
    guarded([&] {
        for (auto& [name, file] : rt.ResourceNameMap)
            if (!file.empty()) std::remove(nativePath(file).c_str());
        rt.ResourceNameMap.clear();
    });
}

void ProgramEnd(Runtime& rt, int kind) {
    // Held output reaches its file before anything of the end runs; a failure to write it is
    // reported as the write's own failure would have been.
    if (!rt.programEnded) settleHeldOutput(rt);
    if (rt.programEnded) return;
    if (kind == endkind::EndWithRoutine) {
        guarded([&] { Interrupt(rt, kEndRoutine, interruptmode::Now); });
        // The routine may have ended the program itself (it ran off the end, or Abbruch C).
        if (rt.programEnded) return;
        settleHeldOutput(rt);
        if (rt.programEnded) return;
    }
    rt.InterruptsEnabled = false;
    rt.StopRequested = true;
    for (auto& step : rt.endSteps) guarded([&] { step(rt); });
    rt.readCursor.closeKept();
    releaseHeldOutput();
    finalCleanUp(rt);
    rt.programEnded = true;
}

}  // namespace orbek
