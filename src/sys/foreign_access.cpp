// Opening the foreign-window layer lazily: a script that never touches other windows never
// connects to the display.
#include "sys/foreign_access.h"

#include "interp/runtime.h"
#include "sys/sys_state.h"

namespace orbek {

ForeignWindows& foreignWindows(Runtime& rt) {
    if (!rt.sys->windows) rt.sys->windows = openForeignWindows();
    return *rt.sys->windows;
}

void releaseForeignState(Runtime& rt) {
    if (rt.sys->inputGrabbed && rt.sys->windows) rt.sys->windows->grabInput(false);
    rt.sys->inputGrabbed = false;
}

}  // namespace orbek
