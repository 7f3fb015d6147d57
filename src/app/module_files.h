// Where the runtime's modules (the Qt side, media) are found: beside the executable, in the
// package's library folder seen from the executable's folder, and in the installed library
// folder (for copies of the runtime that carry an attached script elsewhere).
#pragma once

#include <string>

namespace orbek {

// The path of the first folder that holds `fileName`, or "" when none does.
std::string findModule(const std::string& fileName);

// Opens the module (never closed again: its code stays in use until the process ends).
void* openModule(const std::string& fileName);

}  // namespace orbek
