// The clipboard behind the runtime's hooks: text and registered formats.
#pragma once

namespace orbek {

class Runtime;

// With a QGuiApplication the clipboard is Qt's: the desktop's on a display, one shared by the
// process on the offscreen platform. Without one (a headless run that made only a core
// application) the run keeps its own clipboard in memory, so a script still reads back what it
// put there.
void connectClipboard(Runtime& rt);

}  // namespace orbek
