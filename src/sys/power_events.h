// Power notices of the session (going to sleep, waking up) as the script sees them, and the
// no-standby switch that keeps the system awake while the script wants it.
#pragma once

#include <cstdint>
#include <string_view>

namespace orbek {

class Runtime;
struct ScriptProgram;

// The label that hears power notices.
inline constexpr std::string_view kPowerEventLabel = "PowerMeldung";

// The SYSTEM item that reads the code of the last power notice.
inline constexpr std::string_view kLastPowerEventItem = "LETZTEPOWERMELDUNG";

// Codes of power notices as scripts know them from the classic desktop.
namespace powerevent {
inline constexpr int Suspend = 4;        // the system is about to sleep
inline constexpr int ResumeSuspend = 7;  // it woke up again
}  // namespace powerevent

// Bits of [SYSTEM.KEINSTANDBY] that refuse sleep: 1 refuses suspending, 2 refuses standby.
// On Linux both become one inhibitor lock on sleep and on the idle action.
bool refusesSleep(std::int16_t noStandby);

// A power notice: its code is kept for [SYSTEM.LETZTEPOWERMELDUNG], and the label
// "PowerMeldung" runs deferred while interrupts are enabled.
void deliverPowerEvent(Runtime& rt, int code);

// True when a line of the script names the last power notice: it must be heard even without a
// routine for it.
bool programReadsLastPowerEvent(const ScriptProgram& program);

// Hands the present no-standby bits to the session layer (takes or releases the lock).
void applyNoStandby(Runtime& rt);

// Clears the switch at the start of a run and releases the lock at the program end.
void installPowerEvents(Runtime& rt);

}  // namespace orbek
