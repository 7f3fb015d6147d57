// `Starten`: programs with an argument list, documents through their desktop association,
// waiting for the end, and the values the start leaves behind.
#pragma once

#include <string>
#include <vector>

#include "platform/process_spawn.h"

namespace orbek {

class Runtime;

// Show modes of a started window (only a hint: Linux desktops decide themselves).
namespace showmode {
inline constexpr int Hidden = 0, NormalFocus = 1, MinimizedFocus = 2, Maximized = 3, Normal = 4,
                     Minimized = 6;
}

// What the parameter of `Starten` asks for.
struct StartRequest {
    std::string program;    // the program text, quotes removed (cp1252)
    std::string arguments;  // its arguments and the P value, trimmed (cp1252)
    int showMode = showmode::Normal;
    bool document = false;  // D
    bool wait = false;      // W
    std::string folder;     // R (cp1252), "" for none
    bool folderGiven = false;
};

// Reads "program [arguments]|options" into a request; false when the program text is empty.
bool parseStartParameter(Runtime& rt, const std::string& parameter, StartRequest& out);

// Starts a program (the path FindFile resolved, cp1252) with Windows-style arguments, or opens
// a document with the program its type is associated with, in `linuxFolder` ("" keeps the
// current one). Never through a shell: the arguments are a list. A file that cannot run itself
// opens as a document with the arguments after it. The one launch path of `Starten` and of
// shell execute.
SpawnResult launchProgramOrDocument(const std::string& resolvedProgram,
                                    const std::string& arguments, bool document,
                                    const std::string& linuxFolder);

// Starts a program (as above, never a document) with its standard input, output and error on
// the given descriptors.
SpawnResult launchProgramWithPipes(const std::string& resolvedProgram, const std::string& arguments,
                                   int stdinFd, int stdoutFd, int stderrFd);

void Starten(Runtime& rt, std::string& parameter);

}  // namespace orbek
