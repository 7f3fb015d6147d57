// Starting a program or opening a document without a shell: posix_spawn with an argument list.
// Documents go to the program the desktop associates with their type.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

// The words of a Windows-style parameter text: split at blanks outside double quotes, the
// quotes removed.
std::vector<std::string> splitParameterWords(std::string_view parameters);

// Starts `linuxFile` with `args` in `linuxFolder` ("" keeps the current one) when it is an
// executable file, otherwise opens it with its associated program. Returns 0, or ENOENT when
// the file is missing, ENOEXEC when no program is associated, or the spawn's errno. The child
// is not waited for.
int startProgramOrDocument(const std::string& linuxFile, const std::vector<std::string>& args,
                           const std::string& linuxFolder);

}  // namespace orbek
