// Ending and suspending the session through logind over D-Bus.
#pragma once

namespace orbek {

class Runtime;

// Fills the session hooks. logind is asked on the system bus; ORBEK_LOGIND_BUS=session asks
// the session bus instead (tests run a stand-in service there).
void connectLogind(Runtime& rt);

}  // namespace orbek
