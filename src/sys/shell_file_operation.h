// The shell's copy and delete of files and folders, as the SHELLCOPY and SHELLDELETE targets
// and the recycle-bin delete of `Dateioperation` use it.
#pragma once

#include <string_view>

namespace orbek {

class Runtime;

namespace shellop {
inline constexpr int Copy = 2, Delete = 3;                 // the shell's operation numbers
inline constexpr int NoConfirmation = 16, AllowUndo = 64;  // the shell's flags we honour
}  // namespace shellop

// Copies `source` (wildcards allowed in its last component; folders with their contents) to
// `destination`, or deletes `source` (into the recycle bin with AllowUndo). One trailing "\"
// is removed from both. Returns 0, or the runtime's error number of the first failure.
int ShellFileOperation(Runtime& rt, int operation, std::string_view source,
                       std::string_view destination, int flags);

}  // namespace orbek
