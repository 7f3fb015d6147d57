// The shell link binary format: a 76-byte header, LinkInfo with VolumeID and LocalBasePath,
// StringData in UTF-16LE and an empty extra-data terminator.
#include "sys/shell_link.h"

#include <cstdint>

#include "base/cp1252.h"

namespace orbek {

namespace {

// Link flags of the header.
constexpr std::uint32_t kHasLinkInfo = 0x02, kHasName = 0x04, kHasWorkingDir = 0x10,
                        kHasArguments = 0x20, kHasIconLocation = 0x40, kIsUnicode = 0x80;
constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;  // without the optional Unicode offsets
constexpr std::uint32_t kVolumeIdHeaderSize = 0x10;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kShowNormal = 1;
constexpr std::uint32_t kAttributeNormal = 0x80;
// The class identifier of shell links, 00021401-0000-0000-C000-000000000046, in its stored form.
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// A StringData entry: character count, then UTF-16LE without terminator. cp1252 maps into the
// basic plane, so one cp1252 byte is one UTF-16 unit.
void putString(std::string& out, const std::string& cp1252) {
    const std::size_t n = std::min<std::size_t>(cp1252.size(), 0xFFFF);
    put16(out, static_cast<std::uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        put16(out,
              static_cast<std::uint16_t>(cp1252ToCodePoint(static_cast<unsigned char>(cp1252[i]))));
}

}  // namespace

std::string shellLinkBytes(const ShellLinkData& link) {
    std::uint32_t flags = kHasLinkInfo | kIsUnicode;
    if (!link.description.empty()) flags |= kHasName;
    if (!link.workingFolder.empty()) flags |= kHasWorkingDir;
    if (!link.arguments.empty()) flags |= kHasArguments;
    if (!link.iconFile.empty()) flags |= kHasIconLocation;

    std::string out;
    put32(out, kHeaderSize);
    out.append(reinterpret_cast<const char*>(kLinkClsid), sizeof kLinkClsid);
    put32(out, flags);
    put32(out, kAttributeNormal);
    out.append(24, '\0');  // creation, access and write time: not known for the target
    put32(out, 0);         // file size
    put32(out, static_cast<std::uint32_t>(link.iconIndex));
    put32(out, kShowNormal);
    put16(out, 0);         // hot key
    out.append(10, '\0');  // reserved

    // LinkInfo: header, VolumeID (empty label), LocalBasePath, empty CommonPathSuffix.
    const std::uint32_t volumeIdSize = kVolumeIdHeaderSize + 1;
    const std::uint32_t volumeIdOffset = kLinkInfoHeaderSize;
    const std::uint32_t basePathOffset = volumeIdOffset + volumeIdSize;
    const std::uint32_t suffixOffset =
        basePathOffset + static_cast<std::uint32_t>(link.target.size()) + 1;
    const std::uint32_t linkInfoSize = suffixOffset + 1;
    put32(out, linkInfoSize);
    put32(out, kLinkInfoHeaderSize);
    put32(out, 1);  // VolumeIDAndLocalBasePath
    put32(out, volumeIdOffset);
    put32(out, basePathOffset);
    put32(out, 0);  // no network location
    put32(out, suffixOffset);
    put32(out, volumeIdSize);
    put32(out, kDriveFixed);
    put32(out, 0);                    // drive serial number
    put32(out, kVolumeIdHeaderSize);  // volume label offset
    out += '\0';                      // empty label
    out += link.target;               // the system code page, as the format wants
    out += '\0';
    out += '\0';  // common path suffix

    if (flags & kHasName) putString(out, link.description);
    if (flags & kHasWorkingDir) putString(out, link.workingFolder);
    if (flags & kHasArguments) putString(out, link.arguments);
    if (flags & kHasIconLocation) putString(out, link.iconFile);
    put32(out, 0);  // terminal extra-data block
    return out;
}

}  // namespace orbek
