// The media module (Qt Multimedia), loaded when a script first plays media for a person.
#pragma once

namespace orbek {

class Runtime;
struct MediaBackend;

// Fills `backend` from the module; leaves it empty (silent play on the clock) without one.
void loadMediaModule(Runtime& rt, MediaBackend& backend);

}  // namespace orbek
