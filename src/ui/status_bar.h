// The progress bar of the status window as a list of filled rectangles, computed without a
// device: a block bar with a gap every five units, or a gradient bar.
#pragma once

#include <vector>

#include "ui/colors.h"

namespace orbek {

struct BarRect {
    int x = 0, y = 0, w = 0, h = 0;
    ColourNumber colour = 0;
};

struct BarSpec {
    int value = 0;
    int maximum = 100;  // at least 1
    ColourNumber colour = 0;
    ColourNumber background = 0;
    bool gradient = false;
    int width = 0, height = 0;  // the bar area in pixels
};

// The value the bar shows: below 0 counts as 0, above the maximum as the maximum.
int clampedBarValue(int value, int maximum);

// The rectangles that paint the bar over an area cleared to the background, in order: the
// area itself first, then the bar.
std::vector<BarRect> statusBarPaint(const BarSpec& spec);

}  // namespace orbek
