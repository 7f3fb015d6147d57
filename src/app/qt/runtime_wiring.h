// The production wiring of a Runtime: the hooks that the Qt layer and the application fill.
#pragma once

namespace orbek {

class Runtime;

// Fills every hook whose owner is built. `desktop`: a QApplication with a display exists, so
// the clipboard, fonts, screen and web-address hooks can be served.
void wireRuntime(Runtime& rt, bool desktop);

}  // namespace orbek
