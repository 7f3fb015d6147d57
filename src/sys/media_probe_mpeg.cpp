// MPEG audio frame headers, the Xing/Info and VBRI frame counts, and the ID3v2 tag size.
#include "sys/media_probe_mpeg.h"

namespace orbek {

namespace {

struct FrameHeader {
    int version = 0;  // 1 MPEG-1, 2 MPEG-2, 25 MPEG-2.5
    int layer = 0;    // 1, 2, 3
    int bitrateKbps = 0;
    int sampleRate = 0;
    bool mono = false;
    std::size_t frameBytes = 0;
    int samplesPerFrame = 0;
};

unsigned byteAt(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
    return byteAt(b, at) << 24 | byteAt(b, at + 1) << 16 | byteAt(b, at + 2) << 8 |
           byteAt(b, at + 3);
}

// Bit rates in kbit/s by bit-rate index: MPEG-1 layers I, II, III; MPEG-2/2.5 layer I, and
// layers II and III.
constexpr int kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};  // MPEG-1; halved for 2, quartered for 2.5

std::optional<FrameHeader> readHeader(std::string_view b, std::size_t at) {
    if (at + 4 > b.size()) return std::nullopt;
    const std::uint32_t h = bigEndian32(b, at);
    if ((h & 0xFFE00000u) != 0xFFE00000u) return std::nullopt;
    const unsigned versionBits = (h >> 19) & 3, layerBits = (h >> 17) & 3;
    const unsigned bitrateIndex = (h >> 12) & 15, rateIndex = (h >> 10) & 3;
    // Reserved values, and the free-format bit rate, whose frames have no computable size.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3)
        return std::nullopt;
    FrameHeader f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - static_cast<int>(layerBits);
    const int table = f.version == 1 ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
    f.bitrateKbps = kBitrates[table][bitrateIndex];
    f.sampleRate = kSampleRates[rateIndex] / (f.version == 1 ? 1 : f.version == 2 ? 2 : 4);
    f.mono = ((h >> 6) & 3) == 3;
    const unsigned padding = (h >> 9) & 1;
    if (f.layer == 1) {
        f.samplesPerFrame = 384;
        f.frameBytes = (12u * f.bitrateKbps * 1000 / f.sampleRate + padding) * 4;
    } else {
        f.samplesPerFrame = f.layer == 3 && f.version != 1 ? 576 : 1152;
        f.frameBytes =
            static_cast<std::size_t>(f.samplesPerFrame / 8) * f.bitrateKbps * 1000 / f.sampleRate +
            padding;
    }
    return f;
}

// The frame count of a Xing/Info header (at the side-information offset of a layer III frame)
// or of a VBRI header (32 bytes after the frame header); 0 when the frame holds neither.
std::uint64_t frameCount(std::string_view b, std::size_t frame, const FrameHeader& f) {
    const std::size_t sideInfo = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    const std::size_t xing = frame + 4 + sideInfo;
    if (xing + 12 <= b.size()) {
        const std::string_view tag = b.substr(xing, 4);
        if ((tag == "Xing" || tag == "Info") && (bigEndian32(b, xing + 4) & 1))
            return bigEndian32(b, xing + 8);
    }
    const std::size_t vbri = frame + 4 + 32;
    if (vbri + 18 <= b.size() && b.substr(vbri, 4) == "VBRI") return bigEndian32(b, vbri + 14);
    return 0;
}

}  // namespace

std::size_t id3TagSize(std::string_view b) {
    if (b.size() < 10 || b.substr(0, 3) != "ID3") return 0;
    // A synchsafe size: seven bits of each of four bytes.
    std::size_t size = 0;
    for (std::size_t k = 6; k < 10; ++k) size = size << 7 | (byteAt(b, k) & 0x7F);
    const bool footer = (byteAt(b, 5) & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

std::optional<MediaInfo> probeMpegAudio(std::string_view b, std::uint64_t fileSize) {
    const std::size_t start = id3TagSize(b);
    // The first frame follows the tag, perhaps after a few bytes of padding.
    constexpr std::size_t kSyncSearch = 4096;
    for (std::size_t at = start; at < b.size() && at < start + kSyncSearch; ++at) {
        const auto f = readHeader(b, at);
        if (!f) continue;
        const auto next = readHeader(b, at + f->frameBytes);
        // A file of a single frame has no second header to confirm the first.
        const bool lastInFile = at + f->frameBytes >= fileSize;
        if (!lastInFile && (!next || next->version != f->version || next->layer != f->layer ||
                            next->sampleRate != f->sampleRate))
            continue;
        MediaInfo info;
        info.hasAudio = true;
        if (const std::uint64_t frames = frameCount(b, at, *f)) {
            info.lengthMs =
                static_cast<std::int64_t>(frames * static_cast<std::uint64_t>(f->samplesPerFrame) *
                                          1000 / static_cast<std::uint64_t>(f->sampleRate));
        } else {
            const std::uint64_t audioBytes = fileSize > at ? fileSize - at : 0;
            info.lengthMs = static_cast<std::int64_t>(audioBytes * 8 /
                                                      static_cast<std::uint64_t>(f->bitrateKbps));
        }
        return info;
    }
    return std::nullopt;
}

}  // namespace orbek
