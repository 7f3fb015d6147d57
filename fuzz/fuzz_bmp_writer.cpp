// Fuzz target: the bitmap writer. The sizes and pixels come from the input; a written file must
// have the size its header states and hold the pixels bottom row first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ui/bmp_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    // Small sizes keep each run quick; the writer's own limits are tested by the unit tests.
    const int w = static_cast<int>(data[0] % 64) - 2;
    const int h = static_cast<int>(data[1] % 64) - 2;
    const bool matching = data[2] & 1;
    std::vector<std::uint32_t> px;
    const std::size_t want =
        w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) : 0;
    const std::size_t n = matching ? want : (data[3] % 8) + want;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | data[(4 + i * 3 + k) % size];
        px.push_back(v);
    }
    const std::string bmp = orbek::encodeBmp24(w, h, px);
    if (bmp.empty()) {
        if (w > 0 && h > 0 && px.size() == want) std::abort();  // a valid picture refused
        return 0;
    }
    if (px.size() != want) std::abort();
    std::uint32_t fileSize = 0;
    std::memcpy(&fileSize, bmp.data() + 2, 4);
    if (fileSize != bmp.size()) std::abort();
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
    // The first stored pixel is the bottom-left one, blue first.
    const std::uint32_t bottomLeft =
        px[static_cast<std::size_t>(h - 1) * static_cast<std::size_t>(w)];
    if (static_cast<unsigned char>(bmp[54]) != (bottomLeft & 0xFF) ||
        bmp.size() != 54 + stride * static_cast<std::size_t>(h))
        std::abort();
    return 0;
}
