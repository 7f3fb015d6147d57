// Reading the 24-bit Windows bitmaps that BILDSPEICHERN writes, for the picture tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbek::test {

// A 24-bit bitmap file as rows from the top of 0xRRGGBB pixels.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
    }
    bool operator==(const Bitmap&) const = default;
};

// Nothing when the file is no 24-bit bitmap or is cut short.
std::optional<Bitmap> readBmp(const std::string& path);

}  // namespace orbek::test
