// The drawing command `Grafik` (code 15) and the text output command `Ausgabe` (code 40).
#pragma once

#include <string>

#include "base/cp1252.h"

namespace orbek {

class Runtime;

// Ausgabe to a window that does not exist: "Zielfenster '" + name + "' nicht gefunden!".
inline constexpr Cp1252Literal kTargetWindowHead{"Zielfenster '"};
inline constexpr Cp1252Literal kTargetWindowTail{"' nicht gefunden!"};
inline constexpr Cp1252Literal kAusgabeKind{"Ausgabe"};

void grafikCommand(Runtime& rt, std::string& parameter);
void ausgabeCommand(Runtime& rt, std::string& parameter);

}  // namespace orbek
