// The runtime's command line: joining argv, the switches, and the split into script file and
// parameter text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbek {

// argv (without the program name) joined by single blanks; an argument with blanks is put in
// double quotes, as the Windows command line carried it.
std::string joinArguments(const std::vector<std::string>& args);

struct ParsedCommandLine {
    std::string fileName;    // with ".OB3" appended where needed
    std::string parameter;   // the script's parameter text
    std::string startLabel;  // "/G"
    bool hasStartLabel = false;
    std::int32_t startOffset = 1;  // "/O"
    bool noWindowHook = false;     // "/M"
    bool showVersion = false;      // "/V"
    bool empty = false;            // nothing left to load after the switches
};

// Parses a trimmed command line (after the AUTORUN rule). `isLinuxPath` tells whether the text
// from a "/" to the next blank is an absolute Linux path rather than a switch.
ParsedCommandLine parseCommandLine(std::string commandLine,
                                   const std::function<bool(const std::string&)>& isLinuxPath);

// The AUTORUN rule: an empty command line, or one that starts with "\", is replaced by
// "AUTORUN.OB3 /E" or "AUTORUN.ORK /E" when such a file exists in the current folder.
std::string applyAutorun(const std::string& trimmedCommandLine,
                         const std::function<bool(const std::string&)>& fileExists);

// True when the first component of an absolute path exists as a folder in "/": "/opt/x.ob3"
// and "/home/u/y.ob3" are paths, "/O200" and "/Gstart" are switches.
bool looksLikeLinuxPath(const std::string& token);

}  // namespace orbek
