// The screens, the pointer and the screen pixels from Qt, for the BILDSCHIRM group, and the
// desktop style's sizes for the system metrics.
#pragma once

namespace orbek {

class Runtime;

// Needs a QGuiApplication; does nothing without one.
void connectScreens(Runtime& rt);

}  // namespace orbek
