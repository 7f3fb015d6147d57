// Connects the runtime to the desktop when a display is there: screen resolution, installed
// fonts and the opening of web addresses.
#pragma once

namespace orbek {

class Runtime;

// Needs a QApplication.
void connectDesktop(Runtime& rt);

}  // namespace orbek
