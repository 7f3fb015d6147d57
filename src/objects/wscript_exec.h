// WshScriptExec: a program started by WScript.Shell's Exec, with its standard input, output and
// error as text streams.
#pragma once

#include "objects/automation_object.h"
#include "objects/object_services.h"

namespace orbek {

// Starts the command line with pipes; error 53 (or the start's own) when it cannot start.
InvokeResult execCommand(ObjectServices& services, std::string_view commandLine);

}  // namespace orbek
