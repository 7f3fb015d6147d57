// Windows bitmap files: 24 bits per pixel, rows from the bottom, each padded to four bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbek {

// The bytes of a .bmp file of a width × height picture given as top-down rows of 0x00RRGGBB
// pixels. Empty when the sizes are not positive, do not match the pixels, or would not fit the
// format's 32-bit sizes.
std::string encodeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace orbek
