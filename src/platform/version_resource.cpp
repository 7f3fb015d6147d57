// Version strings out of the resource section of PE files.
#include "platform/version_resource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/cp1252.h"
#include "base/text.h"

namespace orbek {

namespace {

constexpr std::uint64_t kNewHeaderField = 60;  // where the offset of the "PE" header lies
constexpr std::uint64_t kMinNewHeader = 64;    // the DOS header's own size
constexpr std::uint64_t kFileHeaderSize = 20;
constexpr std::uint32_t kMinOptionalHeader = 10, kMaxOptionalHeader = 1000;
constexpr std::size_t kSectionEntrySize = 40;
constexpr std::string_view kResourceName = ".rsrc";
// A value must end within this many characters after its name.
constexpr std::size_t kValueWindow = 100;
// The section is searched in pieces of this size, so that a huge resource section (or a
// section table that claims one) never has to fit into memory at once.
constexpr std::size_t kChunkBytes = 1 << 20;

std::uint32_t le(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint16_t unitAt(std::string_view b, std::size_t i) {
    return static_cast<std::uint16_t>(le(b, 2 * i, 2));
}

// A 16-bit character compared with a cp1252 name character, letter case ignored.
bool sameLetter(std::uint16_t unit, char nameChar) {
    const int b = codePointToCp1252(unit);
    return b >= 0 && upperChar(static_cast<char>(b)) == upperChar(nameChar);
}

std::string valueFrom(std::string_view window) {
    const std::size_t units = window.size() / 2;
    std::size_t start = units > 0 && unitAt(window, 0) == 0 ? 1 : 0;
    std::string out;
    for (std::size_t i = start; i < units; ++i) {
        const std::uint16_t u = unitAt(window, i);
        if (u == 0) return out;
        const int b = codePointToCp1252(u);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return {};  // no end within the window
}

}  // namespace

std::optional<ResourceSection> findResourceSection(const ReadAt& read, std::uint64_t length) {
    const std::string field = read(kNewHeaderField, 4);
    if (field.size() < 4 || length < kFileHeaderSize) return std::nullopt;
    const std::uint64_t newHeader = le(field, 0, 4);
    if (newHeader < kMinNewHeader || newHeader > length - kFileHeaderSize) return std::nullopt;
    const std::uint64_t header = newHeader + 4;  // after the "PE\0\0" signature
    const std::string fileHeader = read(header, kFileHeaderSize);
    if (fileHeader.size() < kFileHeaderSize) return std::nullopt;
    const std::uint32_t sections = le(fileHeader, 2, 2);
    const std::uint32_t optionalSize = le(fileHeader, 16, 2);
    if (sections == 0 || optionalSize < kMinOptionalHeader || optionalSize > kMaxOptionalHeader)
        return std::nullopt;
    const std::string table =
        read(header + kFileHeaderSize + optionalSize, sections * kSectionEntrySize);
    for (std::size_t at = 0; at + kSectionEntrySize <= table.size(); at += kSectionEntrySize) {
        if (table.compare(at, kResourceName.size(), kResourceName) != 0) continue;
        ResourceSection s;
        s.size = le(table, at + 16, 4);
        s.position = le(table, at + 20, 4);
        if (s.position == 0) return std::nullopt;
        return s;
    }
    return std::nullopt;
}

std::string versionValue(const ReadAt& read, const ResourceSection& section,
                         std::string_view name) {
    if (name.empty()) return {};
    const std::size_t keyUnits = name.size() + 1;  // the name and its NUL
    // Each piece overlaps the next by a key and a value window, so that no match is cut.
    const std::size_t overlap = 2 * (keyUnits + kValueWindow);
    std::uint64_t done = 0;  // bytes of the section already searched as match starts
    while (done < section.size) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(section.size - done, kChunkBytes + overlap));
        const std::string piece = read(section.position + done, want);
        const std::size_t units = piece.size() / 2;
        const bool last = done + piece.size() >= section.size || piece.size() < want;
        const std::size_t starts = last ? units : std::min(units, kChunkBytes / 2);
        for (std::size_t i = 0; i < starts && i + keyUnits <= units; ++i) {
            std::size_t k = 0;
            while (k < name.size() && sameLetter(unitAt(piece, i + k), name[k])) ++k;
            if (k < name.size() || unitAt(piece, i + k) != 0) continue;
            const std::size_t from = 2 * (i + keyUnits);
            return valueFrom(std::string_view(piece).substr(from, 2 * kValueWindow));
        }
        if (last) break;
        done += 2 * starts;
    }
    return {};
}

std::string versionStringOf(std::string_view file, std::string_view name) {
    const ReadAt read = [file](std::uint64_t offset, std::size_t n) {
        if (offset >= file.size()) return std::string();
        return std::string(file.substr(static_cast<std::size_t>(offset), n));
    };
    const auto section = findResourceSection(read, file.size());
    return section ? versionValue(read, *section, name) : std::string();
}

std::string fileVersionString(const std::string& linuxPath, std::string_view name) {
    const int fd = ::open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    std::string result;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const ReadAt read = [fd](std::uint64_t offset, std::size_t n) {
            std::string out(n, '\0');
            std::size_t got = 0;
            while (got < n) {
                const ssize_t r =
                    ::pread(fd, out.data() + got, n - got, static_cast<off_t>(offset + got));
                if (r <= 0) break;
                got += static_cast<std::size_t>(r);
            }
            out.resize(got);
            return out;
        };
        if (const auto section = findResourceSection(read, static_cast<std::uint64_t>(st.st_size)))
            result = versionValue(read, *section, name);
    }
    ::close(fd);
    return result;
}

}  // namespace orbek
