// Rotated drawing of a picture.
#include "ui/rotation.h"

#include <cmath>

#include "base/numbers.h"

namespace orbek {

int rotationSquareSide(int w, int h) {
    return static_cast<int>(roundHalfEven(std::sqrt(double(w) * w + double(h) * h) + 2.0));
}

void rotateOnto(const PixelBlock& source, double degrees, PixelBlock& square,
                std::optional<std::uint32_t> transparent) {
    const int w = source.width, h = source.height, d = square.width;
    if (w <= 0 || h <= 0 || d <= 0 || square.height != d) return;
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const int r = static_cast<int>(roundHalfEven(d / 2.0));
    // Rows are counted from the bottom, as a bottom-up bitmap stores them, in the square and in
    // the source alike; that makes the turn clockwise on the screen.
    for (int i = 0; i < d; ++i) {
        const double di = i - r;
        for (int j = 0; j < d; ++j) {
            const double dj = j - r;
            const double fx = std::floor(w / 2.0 + dj * c - di * s + 0.5);
            const double fy = std::floor(h / 2.0 + dj * s + di * c + 0.5);
            if (fx < 0 || fy < 0 || fx >= w || fy >= h) continue;
            const std::uint32_t px = source.at(static_cast<int>(fx), h - 1 - static_cast<int>(fy));
            if (transparent && (px & 0xFFFFFF) == (*transparent & 0xFFFFFF)) continue;
            square.at(j, d - 1 - i) = px;
        }
    }
}

}  // namespace orbek
