// The stepped colour gradient of drawings, window backgrounds and the status bar: the strips
// and their colours, computed without any device.
#pragma once

#include <vector>

#include "ui/colors.h"

namespace orbek {

// Gradient flags: bit 1 vertical strips from left to right (else horizontal bands from top to
// bottom), bit 2 the colours run to the end colour and back again.
inline constexpr int kGradientAcross = 1, kGradientBack = 2;

struct GradientStrip {
    int from = 0;  // first pixel (x for strips, y for bands)
    int to = 0;    // one past the last pixel
    ColourNumber colour = 0;
};

// The strips that fill `size` pixels from `start` in `steps` steps from colour a to colour b.
std::vector<GradientStrip> gradientStrips(int start, int size, ColourNumber a, ColourNumber b,
                                          int flags, int steps);

}  // namespace orbek
