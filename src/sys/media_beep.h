// System beeps: the desktop's sound-theme sounds for information, exclamation, error and
// question, and the plain beep.
#pragma once

namespace orbek {

class Runtime;

enum class BeepKind { Plain, Information, Exclamation, Error, Question };

// Plays the beep through the media layer's hook when one is set (the desktop's sound theme,
// falling back to the plain beep); without one, rings the terminal bell when standard error is
// a terminal. Counted in the media state either way.
void systemBeep(Runtime& rt, BeepKind kind);

}  // namespace orbek
