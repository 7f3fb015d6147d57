// Font files made known to the running program (the font command) through Qt's font database.
#pragma once

namespace orbek {

class Runtime;

// Fills the runtime's font hook. Needs a QGuiApplication when the hook is called.
void connectFonts(Runtime& rt);

}  // namespace orbek
