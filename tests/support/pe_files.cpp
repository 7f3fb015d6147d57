// Small PE files built in memory.
#include "support/pe_files.h"

namespace orbek::test {

namespace {

// Overwrites bytes already present in little-endian order, so at + bytes must lie within f.
void put(std::string& f, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        f[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string peFile(const std::vector<PeSection>& sections, std::uint16_t optionalHeaderSize) {
    constexpr std::size_t kPeAt = 64, kFileHeader = 20, kEntry = 40;
    // The section table follows the 64-byte DOS area, the 4-byte signature, the 20-byte file
    // header and the zero-filled optional header. With the default 224 that is 312.
    const std::size_t table = kPeAt + 4 + kFileHeader + optionalHeaderSize;
    std::string f(table + kEntry * sections.size(), '\0');
    f[0] = 'M';
    f[1] = 'Z';
    // Offset 60 of the DOS area gives the position of the "PE" signature.
    put(f, 60, kPeAt, 4);
    f.replace(kPeAt, 4, std::string("PE\0\0", 4));
    put(f, kPeAt + 4, 0x14C, 2);  // i386
    put(f, kPeAt + 6, static_cast<std::uint32_t>(sections.size()), 2);
    put(f, kPeAt + 20, optionalHeaderSize, 2);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::size_t e = table + kEntry * i;
        // Copies at most 8 name bytes. Shorter names keep zero padding; longer ones are cut.
        f.replace(e, std::min<std::size_t>(sections[i].name.size(), 8), sections[i].name, 0, 8);
        put(f, e + 16, static_cast<std::uint32_t>(sections[i].data.size()), 4);
        // The data is appended next, so the current size is its position. With one section and
        // 224, that is 352.
        put(f, e + 20, sections[i].noPosition ? 0 : static_cast<std::uint32_t>(f.size()), 4);
        f += sections[i].data;
    }
    return f;
}

// Each byte is followed by a zero byte, so only ASCII input gives correct UTF-16LE.
std::string utf16(std::string_view ascii) {
    std::string out;
    for (const char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace orbek::test
