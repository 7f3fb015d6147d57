// Files dragged onto elements: whether the drop mask accepts them, and the variables that tell
// the script which files they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"

namespace orbek {

class Runtime;

// The variable with the patterns a dragged file must match ("*.TXT;*.BMP").
inline constexpr Cp1252Literal kDropMaskVariable{"DropDateiMaske"};

// Accepted when there is at least one file and the first file's path, upper-cased, matches one
// of the mask's patterns (separated by ";", compared upper-cased, with "*", "?", "#" and
// character lists). An empty mask accepts nothing. Paths are the script's view (cp1252).
bool dropAccepted(const std::vector<std::string>& files, std::string_view mask);

// DragDateiname (DropDateiname when `drop`) = the first file, DragDateiAnzahl = the count, and
// the further files in DragDateiname2, DragDateiname3, …; with one file DragDateiname2 is "".
void setDropVariables(Runtime& rt, const std::vector<std::string>& files, bool drop);

}  // namespace orbek
