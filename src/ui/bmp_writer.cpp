// Windows bitmap files, 24 bits per pixel.
#include "ui/bmp_writer.h"

#include <cstddef>

namespace orbek {

namespace {

// Little-endian: the low byte is written first.
void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// 14-byte file header plus 40-byte info header, after which the pixels start.
constexpr std::uint32_t kHeaderBytes = 14 + 40;
// 2835 pixels per metre is 72 dots per inch, what most writers put there; readers ignore it.
constexpr std::uint32_t kPixelsPerMetre = 2835;

}  // namespace

std::string encodeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels) {
    if (width <= 0 || height <= 0) return {};
    const auto w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(height);
    if (pixels.size() != w * h) return {};
    // Each row is rounded up to a multiple of four bytes: width 5 gives 15 bytes, padded to 16.
    const std::uint64_t stride = (w * 3 + 3) & ~std::uint64_t{3};
    const std::uint64_t imageBytes = stride * h;
    // The file size field must stay below 2^31.
    if (imageBytes + kHeaderBytes > 0x7FFFFFFFu) return {};

    std::string out;
    out.reserve(static_cast<std::size_t>(imageBytes + kHeaderBytes));
    out += "BM";
    put32(out, static_cast<std::uint32_t>(imageBytes + kHeaderBytes));
    put32(out, 0);
    put32(out, kHeaderBytes);
    // Info header size, then width and a positive height, which means rows are stored bottom-up.
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);   // planes
    put16(out, 24);  // bits per pixel
    put32(out, 0);   // no compression
    put32(out, static_cast<std::uint32_t>(imageBytes));
    put32(out, kPixelsPerMetre);
    put32(out, kPixelsPerMetre);
    // No palette colours, and all colours counted as important.
    put32(out, 0);
    put32(out, 0);
    const std::size_t pad = static_cast<std::size_t>(stride - w * 3);
    // The pixels are given top-down, so the last row is written first.
    for (std::uint64_t row = h; row-- > 0;) {
        const std::uint32_t* p = pixels.data() + row * w;
        for (std::uint64_t x = 0; x < w; ++x) {
            out.push_back(static_cast<char>(p[x] & 0xFF));          // blue
            out.push_back(static_cast<char>((p[x] >> 8) & 0xFF));   // green
            out.push_back(static_cast<char>((p[x] >> 16) & 0xFF));  // red
        }
        out.append(pad, '\0');
    }
    return out;
}

}  // namespace orbek
