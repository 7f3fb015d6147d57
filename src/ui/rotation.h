// Drawing a picture turned by any angle onto a square of the target, pixel by pixel, the way
// scripts have always seen it: the same rounding, the same square, the same clockwise turn.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace orbek {

// A block of 0x00RRGGBB pixels, rows from the top.
struct PixelBlock {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    std::uint32_t& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Side of the target square for a w × h source: round(√(w² + h²) + 2).
int rotationSquareSide(int w, int h);

// Turns `source` by `degrees` (positive: clockwise) onto `square`, a D × D block holding the
// target's present pixels, centred on the rotation point. Source pixels of the transparent
// colour are left out when one is given.
void rotateOnto(const PixelBlock& source, double degrees, PixelBlock& square,
                std::optional<std::uint32_t> transparent);

}  // namespace orbek
