// What the own classes need from the runtime around them, handed in by the system layer: the
// dialogs, program starts, the shell's execute. A hook left empty makes its member fail with
// error 5.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orbek {

class Dialogs;

struct ObjectServices {
    Dialogs* dialogs = nullptr;  // WScript.Shell Popup
    // Starts a Windows command line the way `Starten` does (no shell). Gives 0 or an errno;
    // with `wait`, `exitCode` is the program's exit code.
    std::function<int(std::string_view commandLine, bool wait, int& exitCode)> run;
    // Opens a program or a document with its arguments in `folder` ("" keeps the current
    // one), as the shell's execute does. Gives 0 or an errno.
    std::function<int(std::string_view file, std::string_view arguments, std::string_view folder)>
        shellExecute;
    // Types a key string (the SendKeys syntax) into the focused window; false when the string
    // is malformed.
    std::function<bool(std::string_view keys)> sendKeys;
    // Starts a Windows command line as `run` does, with the child's standard input, output and
    // error on the three descriptors. Gives the process id, or 0 and `error` set.
    std::function<int(std::string_view commandLine, int in, int out, int err, int& error)> exec;
};

}  // namespace orbek
