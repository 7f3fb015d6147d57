// Whole-file and positioned file access for the file commands, reporting errno values.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace orbek {

// Reads the whole of a regular file; 0 or an errno value (EISDIR for a folder, ENODEV for a
// device, FIFO or socket, which are not read because they may never end).
int readWholeFile(const std::string& nativePath, std::string& out);

// Opens a regular file for reading: the descriptor, or a negated errno value with the same
// refusals as readWholeFile.
int openForReading(const std::string& nativePath);

// Writes `bytes` to the file: truncating (creating it), or appending. 0 or an errno value.
int writeFileBytes(const std::string& nativePath, std::string_view bytes, bool append);

// Writes `bytes` at the 0-based `offset`, or at the end when `offset` is negative; the rest of
// the file stays. 0 or an errno value.
int writeFileAt(const std::string& nativePath, std::string_view bytes, std::int64_t offset);

// Replaces the file's content as one step: the bytes go to a fresh temporary file in the same
// folder, which takes the file's permissions and then replaces it by rename. When anything
// fails the file is left as it was. Symbolic links are followed. 0 or an errno value.
int replaceFileContent(const std::string& nativePath, std::string_view bytes);

// True when the file exists and has no write permission for anyone: such files are read-only
// to scripts, also when the runtime runs with the rights to write them anyway.
bool isReadOnlyFile(const std::string& nativePath);

}  // namespace orbek
