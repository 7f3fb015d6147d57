// The bitmap reader of the picture tests.
#include "support/bitmap_file.h"

#include "support/test_support.h"

namespace orbek::test {

namespace {

// Reads `bytes` bytes from offset `at` as a little-endian number, starting at the highest byte so
// each step shifts the earlier ones up. Bytes 0x18 0x00 give 24. There is no bounds check, so
// callers must keep at + bytes within the string.
std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

std::optional<Bitmap> readBmp(const std::string& path) {
    const std::string f = readFile(path);
    // 54 bytes is the smallest file that holds both headers. Offset 28 holds the bits per pixel,
    // so only 24-bit files get through.
    if (f.size() < 54 || f.substr(0, 2) != "BM" || le(f, 28, 2) != 24) return std::nullopt;
    Bitmap b;
    b.width = static_cast<int>(le(f, 18, 4));
    b.height = static_cast<int>(le(f, 22, 4));
    const std::size_t offset = le(f, 10, 4);
    // Rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes and is rounded up
    // to 16.
    const std::size_t stride = (static_cast<std::size_t>(b.width) * 3 + 3) & ~std::size_t{3};
    if (f.size() < offset + stride * static_cast<std::size_t>(b.height)) return std::nullopt;
    b.px.resize(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height));
    for (int y = 0; y < b.height; ++y) {
        // The file stores rows bottom-up, so output row y comes from file row height - 1 - y.
        const std::size_t row = offset + stride * static_cast<std::size_t>(b.height - 1 - y);
        // The three bytes stored per pixel, read little-endian, give 0xRRGGBB.
        for (int x = 0; x < b.width; ++x)
            b.px[static_cast<std::size_t>(y * b.width + x)] =
                le(f, row + static_cast<std::size_t>(x) * 3, 3);
    }
    return b;
}

}  // namespace orbek::test
