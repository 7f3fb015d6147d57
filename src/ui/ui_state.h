// Program-wide values of the window layer that live in the Runtime: the last key and mouse
// button of a window event, and the window settings of the script.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "ui/animation_table.h"
#include "ui/status_window.h"

namespace orbek {

class WindowSystem;

struct UiState {
    std::string lastKey;      // the character of the last key (cp1252)
    int lastKeyCode = 0;      // its virtual key code
    int lastShift = 0;        // 1 Shift, 2 Ctrl, 4 Alt, added
    int lastMouseButton = 0;  // 1 left, 2 right, 4 middle
    int animationIntervalMs = 20;
    AnimationTable animation;  // moving elements and windows
    StatusState status;        // the status window of the status command

    // Back to the start values of a run; the status window's hooks stay.
    void resetForRun() {
        StatusState kept;
        kept.window = std::move(status.window);
        kept.closeWindow = std::move(status.closeWindow);
        *this = UiState{};
        status = std::move(kept);
    }
};

}  // namespace orbek
