// Whole-file replacement that never leaves a half-written file behind, and whole-file reads.
#pragma once

#include <optional>
#include <string>

namespace orbek {

// Writes `bytes` to a unique temporary file in the target's folder, flushes it to disk and
// renames it over `linuxPath`. An existing file keeps its permission bits; a new one gets
// 0644 (less the umask). Returns 0 or the errno of the step that failed; the target is then
// unchanged and no temporary file is left.
int replaceFileAtomically(const std::string& linuxPath, const std::string& bytes);

// The whole content of a regular file into `out`; 0 or the errno of the failure. A folder gives
// EISDIR; a device, FIFO or socket gives ENODEV without being read, because its content may
// never end (and opening it does not wait for a writer).
int readRegularFile(const std::string& linuxPath, std::string& out);

// The whole content of a file, or nothing when it cannot be read (missing, a folder, a device,
// no access).
std::optional<std::string> readWholeFile(const std::string& linuxPath);

// Creates `linuxFolder` and every missing folder above it; true when it exists afterwards.
bool makeFolders(const std::string& linuxFolder);

}  // namespace orbek
