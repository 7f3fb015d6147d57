// The hit test of a window's elements: which elements overlap a rectangle.
#pragma once

#include <string>

#include "ui/window_system.h"

namespace orbek {

// The ids of the elements of `w` (control order, empty ids left out, `leaveOut` left out) whose
// rectangles overlap `area` (millimetres; edges that only touch count), joined by ",".
std::string hitTest(WindowSystem& ws, int w, MmRect area, int leaveOut);

}  // namespace orbek
