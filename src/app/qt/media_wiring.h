// Connects the runtime's media devices to the desktop: the Qt Multimedia module, loaded when a
// script first plays media, and the sound theme's beeps.
#pragma once

namespace orbek {

class Runtime;

// Needs a QApplication; called only when a display is there.
void connectMedia(Runtime& rt);

}  // namespace orbek
