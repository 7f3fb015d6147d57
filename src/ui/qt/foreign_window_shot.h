// Pictures of other programs' windows (X11), for %FENSTER(title)%.
#pragma once

#include <QImage>
#include <string_view>

namespace orbek {

class Runtime;

// The inner area of the window that the FENSTER search finds by `title` (the desktop's active
// window for an empty title). A null image where other programs' windows cannot be seen
// (Wayland, no X server) or nothing is found. The script's current foreign window stays as it
// was.
QImage foreignWindowShot(Runtime& rt, std::string_view title);

}  // namespace orbek
