// The execution loop.
#pragma once

#include <string_view>

namespace orbek {

class Runtime;

// A label whose name ends so makes the animation test for collisions.
inline constexpr std::string_view kCollisionLabelSuffix = "_AnimationsKollision";

// Run modes of RunScript.
namespace runmode {
inline constexpr int Main = 1;        // start of the main run
inline constexpr int Resume = -1;     // resuming the main run after an asynchronous wait
inline constexpr int Interrupt = -2;  // an interrupt routine (-4, -6 … inside calls)
inline constexpr int Function = -3;   // an external function (-5, -7 … inside calls)
}  // namespace runmode

// Runs the program from `startLine` until its end, a return, a stop or an asynchronous wait.
void RunScript(Runtime& rt, int startLine, int mode);

// The reset at the start of the main run (variables cleared, run settings to defaults).
void runStartReset(Runtime& rt);

// Executes one line's command: substitution and dispatch, guarded.
void executeLine(Runtime& rt, int line);

}  // namespace orbek
