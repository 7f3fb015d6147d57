// The foreign-window layer of a runtime, opened on first use.
#pragma once

namespace orbek {

class Runtime;
class ForeignWindows;

// The layer for other programs' windows: the one the application or a test put in, else the
// X11 layer opened now. Never null; on Wayland its available() is false.
ForeignWindows& foreignWindows(Runtime& rt);

// Releases an input grab that the script left on (at the program end).
void releaseForeignState(Runtime& rt);

}  // namespace orbek
