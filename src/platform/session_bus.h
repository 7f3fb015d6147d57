// Whether a D-Bus session bus is there to be reached, told without connecting to it.
#pragma once

namespace orbek {

// True when a session bus can be reached without starting one: a bus named in the environment,
// or the per-user bus socket. Without either, libdbus would try to launch a bus of its own.
bool sessionBusPresent();

}  // namespace orbek
