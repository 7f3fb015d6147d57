// Power notices and the no-standby switch.
#include "sys/power_events.h"

#include "base/text.h"
#include "interp/interrupt.h"
#include "interp/runtime.h"
#include "script/script_program.h"
#include "sys/sys_state.h"

namespace orbek {

// Any line whose upper-cased parameter contains the item name counts, wherever in the parameter it
// appears.
bool programReadsLastPowerEvent(const ScriptProgram& program) {
    for (const ScriptLine& line : program.lines)
        if (upper(line.Parameter).find(kLastPowerEventItem) != std::string::npos) return true;
    return false;
}

// Only bits 1 and 2 count: 3 refuses sleep, 4 does not.
bool refusesSleep(std::int16_t noStandby) { return (noStandby & 3) != 0; }

void deliverPowerEvent(Runtime& rt, int code) {
    // The code is stored even while interrupts are off, so reading the item works without the
    // label.
    rt.sys->LastPowerEvent = code;
    if (rt.InterruptsEnabled) Interrupt(rt, kPowerEventLabel, interruptmode::Deferred);
}

void applyNoStandby(Runtime& rt) {
    if (rt.sys->session.inhibitSleep) rt.sys->session.inhibitSleep(refusesSleep(rt.sys->NoStandby));
}

void installPowerEvents(Runtime& rt) {
    // Each run starts with the switch cleared, and applying it releases any lock left from
    // earlier.
    rt.runStartSteps.push_back([](Runtime& r) {
        r.sys->NoStandby = 0;
        r.sys->LastPowerEvent = 0;
        applyNoStandby(r);
    });
    rt.endSteps.push_back([](Runtime& r) {
        // Released at the end whatever the switch holds, as long as the session provides the hook.
        if (r.sys->session.inhibitSleep) r.sys->session.inhibitSleep(false);
    });
}

}  // namespace orbek
