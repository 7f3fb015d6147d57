// The runtime's hooks into the Qt side, set before the Qt side is loaded: each one loads it on
// its first call and then hands the call to the hook the Qt side put in its place.
#pragma once

namespace orbek {

class GuiLoader;
class Runtime;

// Sets every hook that the Qt side's wiring fills (those of the desktop only with `display`),
// and schedules the DDE server's publication, which needs the session bus.
void deferToGui(Runtime& rt, GuiLoader& gui, bool display);

}  // namespace orbek
