// The German texts of starting programs and ending the session, in one place.
#pragma once

#include "base/cp1252.h"

namespace orbek::progtext {

inline constexpr Cp1252Literal kNoFile{"Keine Datei angegeben"};
inline constexpr Cp1252Literal kWhenRunning{"bei Ausführung"};
inline constexpr Cp1252Literal kRunFailedTitle{"Fehler bei der Ausführung"};
inline constexpr Cp1252Literal kReallyTitle{"Wirklich?"};
inline constexpr Cp1252Literal kNoStandby{"Standby/Ruhezustand nicht möglich"};
inline constexpr Cp1252Literal kEndSessionTitle{"Fehler bei Windows beenden"};

}  // namespace orbek::progtext
