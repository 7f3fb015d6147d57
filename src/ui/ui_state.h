// Program-wide values of the window layer that live in the Runtime: the last key and mouse
// button of a window event, and the window settings of the script.
#pragma once

#include <cstdint>
#include <string>

#include "ui/animation_table.h"

namespace orbek {

class WindowSystem;

struct UiState {
    std::string lastKey;      // the character of the last key (cp1252)
    int lastKeyCode = 0;      // its virtual key code
    int lastShift = 0;        // 1 Shift, 2 Ctrl, 4 Alt, added
    int lastMouseButton = 0;  // 1 left, 2 right, 4 middle
    int animationIntervalMs = 20;
    AnimationTable animation;  // moving elements and windows
};

}  // namespace orbek
