// Millimetres, twips and pixels: scripts give and read every window length in millimetres.
#pragma once

#include <cmath>

namespace orbek {

// 1 mm = 1440 / 25.4 twips.
inline constexpr double kTwipsPerMm = 56.692913;

// The classic screen has 96 dots per inch, 15 twips per pixel.
inline constexpr double kDefaultTwipsPerPixel = 15.0;

inline double mmToTwips(double mm) { return mm * kTwipsPerMm; }
inline double twipsToMm(double twips) { return twips / kTwipsPerMm; }
inline double mmToPixels(double mm, double twipsPerPixel) {
    return mm * kTwipsPerMm / twipsPerPixel;
}
inline double pixelsToMm(double px, double twipsPerPixel) {
    return px * twipsPerPixel / kTwipsPerMm;
}
// Whole pixels, halves away from zero, clamped so that absurd sizes cannot overflow.
inline int roundPixels(double px) {
    constexpr double kLimit = 1 << 24;  // far beyond any screen; Qt's own limit is 2^24 - 1
    if (!std::isfinite(px)) return 0;
    if (px > kLimit) return static_cast<int>(kLimit);
    if (px < -kLimit) return -static_cast<int>(kLimit);
    return static_cast<int>(std::lround(px));
}

}  // namespace orbek
