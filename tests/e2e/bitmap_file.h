// Reading back the 24-bit bitmap files that scripts save with BILDSPEICHERN.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbek::test {

// Rows from the top of 0xRRGGBB pixels.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
    }
    bool operator==(const Bitmap&) const = default;
};

// Nothing when the file is missing or no 24-bit bitmap.
std::optional<Bitmap> readBmp(const std::string& path);

}  // namespace orbek::test
