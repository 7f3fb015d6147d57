// A reader of the icon resources of PE files.
#include "ui/pe_icons.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace orbek {

namespace {

// Resource type numbers of the PE format: single icon images (3) and icon groups (14). Reads icon
// resources from a PE file held in memory and builds a one-image .ico file from them. readHeaders
// checks the DOS and PE headers, collects the section table and finds the file offset of the
// resource root. Resources then walks the directories by offset from that root, and fileOffset
// maps each data RVA to bytes inside a section's raw data. The reader never copies the file, so
// every string_view it returns points into the caller's buffer.
constexpr std::uint32_t kIconType = 3;
constexpr std::uint32_t kGroupIconType = 14;
// A directory with more entries than this is damaged: real files have a few hundred at most,
// and the limit keeps a forged count from making the reader walk gigabytes.
constexpr std::uint32_t kMaxEntries = 65536;

class Reader {
  public:
    explicit Reader(std::string_view data) : d_(data) {}
    // Compares at first so that size - at cannot wrap. The u8, u16 and u32 readers do no checks,
    // so callers test has before reading.
    bool has(std::uint64_t at, std::uint64_t n) const {
        return at <= d_.size() && n <= d_.size() - at;
    }
    std::uint32_t u8(std::uint64_t at) const { return static_cast<unsigned char>(d_[at]); }
    // Little-endian, as in the PE format.
    std::uint32_t u16(std::uint64_t at) const { return u8(at) | (u8(at + 1) << 8); }
    std::uint32_t u32(std::uint64_t at) const { return u16(at) | (u16(at + 2) << 16); }
    std::string_view bytes(std::uint64_t at, std::uint64_t n) const {
        return d_.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
    }

  private:
    std::string_view d_;
};

struct Section {
    std::uint32_t rva, size, raw, rawSize;
};

struct Resources {
    Reader r;
    std::uint64_t root = 0;  // file offset of the resource section's root directory
    std::vector<Section> sections;

    explicit Resources(std::string_view file) : r(file) {}

    std::optional<std::uint64_t> fileOffset(std::uint32_t rva, std::uint32_t size) const {
        for (const Section& s : sections) {
            // An RVA belongs to a section when it falls within the larger of its virtual and raw
            // sizes, but the whole range must lie in the raw data actually stored in the file. The
            // test rva >= s.rva comes first, so rva - s.rva cannot wrap.
            const std::uint32_t span = s.size > s.rawSize ? s.size : s.rawSize;
            if (rva >= s.rva && rva - s.rva < span) {
                const std::uint64_t off = std::uint64_t{s.raw} + (rva - s.rva);
                if (rva - s.rva + std::uint64_t{size} > s.rawSize) return std::nullopt;
                if (!r.has(off, size)) return std::nullopt;
                return off;
            }
        }
        return std::nullopt;
    }

    // The entries of the directory at `offset` (relative to the root): (id or name, data).
    // Named entries give id 0xFFFFFFFF.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries(std::uint32_t offset) const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        const std::uint64_t at = root + offset;
        if (!r.has(at, 16)) return out;
        // The 16-byte directory header holds the counts of named entries (offset 12) and id
        // entries (offset 14). The 8-byte entries follow it.
        const std::uint32_t n = r.u16(at + 12) + r.u16(at + 14);
        if (n > kMaxEntries || !r.has(at + 16, std::uint64_t{n} * 8)) return out;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t name = r.u32(at + 16 + i * 8);
            const std::uint32_t data = r.u32(at + 20 + i * 8);
            // A set high bit in the name word marks a named entry. In the data word it marks a
            // sub-directory, and that bit is kept here for the callers.
            out.emplace_back((name & 0x80000000u) ? 0xFFFFFFFFu : name, data);
        }
        return out;
    }

    // Follows the first entry down to a data entry; nothing when it is no leaf.
    std::optional<std::string_view> firstData(std::uint32_t data, int depth) const {
        if (data & 0x80000000u) {
            // Depth bounds the recursion. A directory reached at depth 3 ends the walk, so a
            // directory that points back at itself cannot loop.
            if (depth > 2) return std::nullopt;
            const auto e = entries(data & 0x7FFFFFFFu);
            if (e.empty()) return std::nullopt;
            return firstData(e.front().second, depth + 1);
        }
        const std::uint64_t at = root + data;
        if (!r.has(at, 16)) return std::nullopt;
        // A data entry starts with the data's RVA and byte size.
        const std::uint32_t rva = r.u32(at), size = r.u32(at + 4);
        const auto off = fileOffset(rva, size);
        if (!off) return std::nullopt;
        return r.bytes(*off, size);
    }

    // The type directory's entries for `type`.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ofType(std::uint32_t type) const {
        for (const auto& [id, data] : entries(0))
            if (id == type && (data & 0x80000000u)) return entries(data & 0x7FFFFFFFu);
        return {};
    }
};

bool readHeaders(std::string_view file, Resources& res) {
    const Reader& r = res.r;
    // The 64 checked bytes cover both signature bytes and the header offset at 0x3C.
    if (!r.has(0, 64) || file[0] != 'M' || file[1] != 'Z') return false;
    const std::uint64_t pe = r.u32(0x3C);
    if (!r.has(pe, 24) || r.bytes(pe, 4) != std::string_view("PE\0\0", 4)) return false;
    const std::uint32_t sectionCount = r.u16(pe + 6);
    // The COFF header after the 4-byte signature holds the section count (at +6) and the size of
    // the optional header (at +20). The optional header starts 24 bytes after the signature.
    const std::uint32_t optSize = r.u16(pe + 20);
    const std::uint64_t opt = pe + 24;
    if (!r.has(opt, optSize) || optSize < 2) return false;
    const std::uint32_t magic = r.u16(opt);
    // Magic 0x20B (PE32+) puts the data directories at 112 and 0x10B (PE32) at 96. Any other magic
    // fails.
    const std::uint64_t dirs = magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0;
    // The optional header must hold at least three 8-byte directories, the resource directory
    // being the third, at dirs + 16. The count just before them must say so too.
    if (dirs == 0 || optSize < dirs + 3 * 8) return false;
    const std::uint32_t dirCount = r.u32(opt + dirs - 4);
    if (dirCount < 3) return false;
    const std::uint32_t resRva = r.u32(opt + dirs + 16);
    const std::uint64_t table = opt + optSize;
    if (!r.has(table, std::uint64_t{sectionCount} * 40)) return false;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t s = table + std::uint64_t{i} * 40;
        // A 40-byte section header holds the virtual size (+8), virtual address (+12), raw size
        // (+16) and raw offset (+20).
        res.sections.push_back({r.u32(s + 12), r.u32(s + 8), r.u32(s + 20), r.u32(s + 16)});
    }
    const auto root = res.fileOffset(resRva, 16);
    // An RVA of 0 means the file has no resources.
    if (!root || resRva == 0) return false;
    res.root = *root;
    return true;
}

}  // namespace

int countPeIcons(std::string_view file) {
    Resources res(file);
    if (!readHeaders(file, res)) return 0;
    // Counts every entry under the group type, named or numbered, even one whose data cannot be
    // read.
    return static_cast<int>(res.ofType(kGroupIconType).size());
}

std::optional<std::string> extractPeIcon(std::string_view file, int index, int size) {
    Resources res(file);
    if (index < 0 || !readHeaders(file, res)) return std::nullopt;
    const auto groups = res.ofType(kGroupIconType);
    if (static_cast<std::size_t>(index) >= groups.size()) return std::nullopt;
    // Group entries point to their language directories. Depth 1 lets the walk go down to the
    // first language's data.
    const auto group = res.firstData(groups[static_cast<std::size_t>(index)].second, 1);
    if (!group || group->size() < 6) return std::nullopt;
    const Reader g(*group);
    // The group data starts with a 6-byte header whose count is at offset 4. The 14-byte entries
    // follow: width at +0, bit depth at +6 and image id at +12.
    const std::uint32_t count = g.u16(4);
    if (!g.has(6, std::uint64_t{count} * 14)) return std::nullopt;

    // The entry nearest to the wanted size; among equals the one with the most colours.
    int best = -1;
    long bestScore = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t e = 6 + std::uint64_t{i} * 14;
        const long w = g.u8(e) == 0 ? 256 : static_cast<long>(g.u8(e));
        const long bits = static_cast<long>(g.u16(e + 6));
        // A width of 0 means 256. Nearness weighs 1000 per pixel, ahead of bit depth. For size 32,
        // a 32-pixel 32-bit image scores -32, a 32-pixel 8-bit one -8, and a 48-pixel 32-bit one
        // 15968.
        const long score = std::labs(w - size) * 1000 - bits;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    // Only a group with a count of 0 gets here.
    if (best < 0) return std::nullopt;
    const std::uint64_t e = 6 + static_cast<std::uint64_t>(best) * 14;
    const std::uint32_t id = g.u16(e + 12);
    std::optional<std::string_view> image;
    // The image is the icon resource whose id the chosen group entry names; the first match is
    // used.
    for (const auto& [iconId, data] : res.ofType(kIconType))
        if (iconId == id) {
            image = res.firstData(data, 2);
            break;
        }
    if (!image || image->empty()) return std::nullopt;

    // One-image .ico file: the directory, its entry (the group entry with the image's offset
    // in place of its id) and the image.
    std::string ico;
    // The .ico header: reserved 0, type 1 (icon) and one image.
    ico.append("\0\0\1\0\1\0", 6);
    // The group entry's first 8 bytes (width up to bit depth) match the .ico entry. Its size is
    // taken from the image found, and its offset is 22, past the 6-byte header and the single
    // 16-byte entry.
    ico.append(group->substr(static_cast<std::size_t>(e), 8));
    const auto put32 = [&ico](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) ico.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    put32(static_cast<std::uint32_t>(image->size()));
    put32(6 + 16);
    ico.append(*image);
    return ico;
}

}  // namespace orbek
