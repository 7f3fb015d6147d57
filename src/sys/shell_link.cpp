// The shell link binary format: a 76-byte header, LinkInfo with VolumeID and LocalBasePath,
// StringData in UTF-16LE and an empty extra-data terminator; its reader; and the link object
// that the `Verknuepfung` command fills.
#include "sys/shell_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "base/cp1252.h"
#include "platform/atomic_file.h"
#include "platform/short_names.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

// Link flags of the header.
constexpr std::uint32_t kHasIdList = 0x01, kHasRelativePath = 0x08;
constexpr std::uint32_t kHasLinkInfo = 0x02, kHasName = 0x04, kHasWorkingDir = 0x10,
                        kHasArguments = 0x20, kHasIconLocation = 0x40, kIsUnicode = 0x80;
constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;  // without the optional Unicode offsets
constexpr std::uint32_t kVolumeIdHeaderSize = 0x10;
constexpr std::uint32_t kDriveFixed = 3;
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
    put32(out, static_cast<std::uint32_t>(link.showCommand));
    put16(out, link.hotKey);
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

namespace {

// Bounds-checked reading of little-endian values.
struct Bytes {
    std::string_view b;
    bool has(std::size_t at, std::size_t n) const { return at <= b.size() && n <= b.size() - at; }
    std::uint32_t get(std::size_t at, int n) const {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
        return v;
    }
};

// A NUL-terminated ANSI string at `at`; nothing when it has no end.
std::optional<std::string> ansiAt(const Bytes& in, std::size_t at) {
    if (at >= in.b.size()) return std::nullopt;
    const std::size_t end = in.b.find('\0', at);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(in.b.substr(at, end - at));
}

// A NUL-terminated UTF-16 string at `at`, as cp1252.
std::optional<std::string> unicodeAt(const Bytes& in, std::size_t at) {
    std::string out;
    for (std::size_t p = at; in.has(p, 2); p += 2) {
        const std::uint32_t u = in.get(p, 2);
        if (u == 0) return out;
        const int c = codePointToCp1252(u);
        out += c < 0 ? '?' : static_cast<char>(c);
    }
    return std::nullopt;
}

// The target of a LinkInfo structure: the local base path with the common path suffix.
std::optional<std::string> linkInfoTarget(const Bytes& in, std::size_t at) {
    if (!in.has(at, 0x1C)) return std::nullopt;
    const std::uint32_t size = in.get(at, 4), headerSize = in.get(at + 4, 4);
    const std::uint32_t flags = in.get(at + 8, 4);
    if (size < 0x1C || !in.has(at, size)) return std::nullopt;
    const Bytes info{in.b.substr(at, size)};
    std::string target;
    if (flags & 1) {
        std::optional<std::string> base;
        if (headerSize >= 0x24 && info.has(0x1C, 4) && info.get(0x1C, 4) != 0)
            base = unicodeAt(info, info.get(0x1C, 4));
        else
            base = ansiAt(info, info.get(0x10, 4));
        if (!base) return std::nullopt;
        target = *base;
    }
    std::optional<std::string> suffix;
    if (headerSize >= 0x24 && info.has(0x20, 4) && info.get(0x20, 4) != 0)
        suffix = unicodeAt(info, info.get(0x20, 4));
    else
        suffix = ansiAt(info, info.get(0x18, 4));
    if (suffix) target += *suffix;
    return target;
}

}  // namespace

bool isShellLinkBytes(std::string_view bytes) {
    return bytes.size() >= 4 + sizeof kLinkClsid && Bytes{bytes}.get(0, 4) == kHeaderSize &&
           bytes.compare(
               4, sizeof kLinkClsid,
               std::string_view(reinterpret_cast<const char*>(kLinkClsid), sizeof kLinkClsid)) == 0;
}

std::optional<ShellLinkData> parseShellLink(std::string_view bytes) {
    const Bytes in{bytes};
    if (!isShellLinkBytes(bytes) || !in.has(0, kHeaderSize)) return std::nullopt;
    ShellLinkData link;
    const std::uint32_t flags = in.get(0x14, 4);
    link.iconIndex = static_cast<std::int32_t>(in.get(0x38, 4));
    link.showCommand = static_cast<std::int32_t>(in.get(0x3C, 4));
    link.hotKey = static_cast<std::uint16_t>(in.get(0x40, 2));
    std::size_t at = kHeaderSize;
    if (flags & kHasIdList) {
        if (!in.has(at, 2)) return std::nullopt;
        at += 2 + in.get(at, 2);
    }
    if (flags & kHasLinkInfo) {
        const auto target = linkInfoTarget(in, at);
        if (!target) return std::nullopt;
        link.target = *target;
        at += in.get(at, 4);
    }
    // StringData: a character count, then the characters (2 bytes each when Unicode).
    const bool unicode = flags & kIsUnicode;
    const auto readString = [&](std::string& out) {
        if (!in.has(at, 2)) return false;
        const std::size_t n = in.get(at, 2), width = unicode ? 2 : 1;
        at += 2;
        if (!in.has(at, n * width)) return false;
        out.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (!unicode) {
                out += bytes[at + i];
                continue;
            }
            const int c = codePointToCp1252(in.get(at + 2 * i, 2));
            out += c < 0 ? '?' : static_cast<char>(c);
        }
        at += n * width;
        return true;
    };
    std::string relative;
    if ((flags & kHasName) && !readString(link.description)) return std::nullopt;
    if ((flags & kHasRelativePath) && !readString(relative)) return std::nullopt;
    if ((flags & kHasWorkingDir) && !readString(link.workingFolder)) return std::nullopt;
    if ((flags & kHasArguments) && !readString(link.arguments)) return std::nullopt;
    if ((flags & kHasIconLocation) && !readString(link.iconFile)) return std::nullopt;
    if (link.target.empty()) link.target = relative;
    return link;
}

namespace {

// Enough of a file to tell a link by its header.
constexpr std::size_t kHeadBytes = 20;

// The first bytes of a regular file; "" for anything else.
std::string fileHead(const std::string& linuxPath, std::size_t n) {
    const int fd = ::open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        out.resize(n);
        const ssize_t got = ::read(fd, out.data(), n);
        out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(fd);
    return out;
}

}  // namespace

ShellLink::~ShellLink() {
    if (saveOnTerminate_ && dirty_ && !fileName_.empty()) saveToFile("", false);
}

void ShellLink::setArguments(std::string_view v) {
    data_.arguments.assign(v);
    dirty_ = true;
}
void ShellLink::setDescription(std::string_view v) {
    data_.description.assign(v);
    dirty_ = true;
}
void ShellLink::setWorkingDirectory(std::string_view v) {
    data_.workingFolder.assign(v);
    dirty_ = true;
}
void ShellLink::setIconLocation(std::string_view v) {
    data_.iconFile.assign(v);
    dirty_ = true;
}
void ShellLink::setIconIndex(int v) {
    data_.iconIndex = v;
    dirty_ = true;
}
void ShellLink::setHotKey(std::uint16_t v) {
    data_.hotKey = v;
    dirty_ = true;
}
void ShellLink::setWindowStyle(int v) {
    data_.showCommand = v;
    dirty_ = true;
}

std::string ShellLink::pathName(int format) const {
    if (format & linkpath::Raw) return data_.target;
    std::string longPath, shortPath;
    LongShortPath(data_.target, longPath, shortPath);
    return (format & linkpath::Short) ? shortPath : longPath;
}

void ShellLink::setPathName(std::string_view path) { setPathNameFollowing(path, kMaxLinkChain); }

void ShellLink::setPathNameFollowing(std::string_view path, int stepsLeft) {
    data_.target.assign(path);
    dirty_ = true;
    if (stepsLeft <= 0) return;
    // The target read back; when that file is a shell link, its settings are taken over.
    // Errors while copying are passed over: the link keeps what it has.
    const std::string target = pathName(linkpath::Short);
    if (target.empty() || !isShellLinkBytes(fileHead(nativePath(target), kHeadBytes))) return;
    ShellLink other;
    if (other.loadFromFile(target, 0) != 0) return;
    setArguments(other.arguments());
    setDescription(other.description());
    setHotKey(other.hotKey());
    setIconIndex(other.iconIndex());
    setIconLocation(other.iconLocation());
    setPathNameFollowing(other.pathName(linkpath::Network), stepsLeft - 1);
    setWindowStyle(other.windowStyle());
    setWorkingDirectory(other.workingDirectory());
}

int ShellLink::saveToFile(std::string_view file, bool remember) {
    const std::string to = file.empty() ? fileName_ : std::string(file);
    if (to.empty()) return ENOENT;
    if (const int err = replaceFileAtomically(nativePath(to), shellLinkBytes(data_)); err != 0)
        return err;
    if (file.empty() || remember) {
        if (remember) fileName_ = to;
        dirty_ = false;
    }
    return 0;
}

int ShellLink::loadFromFile(std::string_view file, int /*mode*/) {
    std::string bytes;
    if (const int err = readRegularFile(nativePath(file), bytes); err != 0) return err;
    const auto link = parseShellLink(bytes);
    if (!link) return EINVAL;
    data_ = *link;
    fileName_.assign(file);
    dirty_ = false;
    return 0;
}

}  // namespace orbek
