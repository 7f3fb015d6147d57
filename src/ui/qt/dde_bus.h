// DDE over the session bus: the server of the running script and the client conversations of
// the command DDE and of `orbek --dde`.
#pragma once

#include <string>

namespace orbek {

class Runtime;

// Connects the runtime to the buses: its DDE server (and, for a script with message routines,
// its message endpoint) is published on the session bus once events first run (a script that
// ends before that never touches the bus), the command DDE and EXTERNEMELDUNG get their
// client side, and the WMI service class reads systemd. Without a session bus the runtime
// serves nothing and every conversation fails.
void connectBusServices(Runtime& rt);

// `orbek --dde APP TOPIC execute|request|poke [TEXT]`: one conversation from the shell.
// Prints a requested text on standard output. Returns the exit code.
int ddeCommandLine(int argc, char** argv);

}  // namespace orbek
