// RIFF WAVE and RIFF AVI headers; MP3 and MIDI through their own readers.
#include "sys/media_probe.h"

#include <fstream>

#include "sys/media_probe_midi.h"
#include "sys/media_probe_mpeg.h"

namespace orbek {

namespace {

std::uint32_t u32(std::string_view b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::optional<MediaInfo> probeWave(std::string_view b, std::uint64_t fileSize) {
    std::uint32_t byteRate = 0;
    std::uint64_t dataSize = 0;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint32_t size = u32(b, at + 4);
        if (id == "fmt ") byteRate = u32(b, at + 8 + 8);
        if (id == "data") {
            // A data size beyond the file (streams written without a final size) counts up to
            // the file's end.
            dataSize = size;
            if (fileSize > at + 8 && dataSize > fileSize - at - 8) dataSize = fileSize - at - 8;
            haveData = true;
            break;
        }
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    if (!haveData || byteRate == 0) return std::nullopt;
    MediaInfo info;
    info.hasAudio = true;
    info.lengthMs = static_cast<std::int64_t>(dataSize * 1000 / byteRate);
    return info;
}

std::optional<MediaInfo> probeAvi(std::string_view b) {
    const std::size_t avih = b.find("avih");
    if (avih == std::string_view::npos || avih + 8 + 40 > b.size()) return std::nullopt;
    const std::size_t h = avih + 8;
    const std::uint64_t usPerFrame = u32(b, h);
    const std::uint64_t frames = u32(b, h + 16);
    MediaInfo info;
    info.hasVideo = true;
    info.width = static_cast<int>(u32(b, h + 32));
    info.height = static_cast<int>(u32(b, h + 36));
    info.lengthMs = static_cast<std::int64_t>(usPerFrame * frames / 1000);
    info.hasAudio = b.find("strhauds") != std::string_view::npos;
    return info;
}

}  // namespace

std::optional<MediaInfo> probeMediaBytes(std::string_view b, std::uint64_t fileSize) {
    if (b.substr(0, 4) == "MThd") return probeMidi(b);
    if (b.size() < 12 || b.substr(0, 4) != "RIFF") return probeMpegAudio(b, fileSize);
    const std::string_view form = b.substr(8, 4);
    if (form == "WAVE") return probeWave(b, fileSize);
    if (form == "AVI ") return probeAvi(b);
    return std::nullopt;
}

std::optional<MediaInfo> probeMediaFile(const std::string& linuxPath) {
    std::ifstream in(linuxPath, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(in.tellg());
    // The header chunks stand at the start; 64 KiB holds every header seen in practice, and a
    // long ID3 tag before the first MP3 frame. A MIDI file is read whole, up to a size far
    // beyond any real song, so that its length comes from all of its events.
    constexpr std::uint64_t kHeadBytes = 65536, kMidiLimit = 16u << 20;
    char magic[4] = {};
    in.seekg(0);
    in.read(magic, 4);
    const bool midi = in.gcount() == 4 && std::string_view(magic, 4) == "MThd";
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, midi ? kMidiLimit : kHeadBytes));
    std::string head(want, '\0');
    in.clear();
    in.seekg(0);
    in.read(head.data(), static_cast<std::streamsize>(want));
    head.resize(static_cast<std::size_t>(in.gcount()));
    // A tag larger than what was read (pictures in it): the frames are read from its end.
    const std::size_t tag = id3TagSize(head);
    if (tag > 0 && tag + 4096 > head.size() && tag < size) {
        head.assign(static_cast<std::size_t>(kHeadBytes), '\0');
        in.clear();
        in.seekg(static_cast<std::streamoff>(tag));
        in.read(head.data(), static_cast<std::streamsize>(kHeadBytes));
        head.resize(static_cast<std::size_t>(in.gcount()));
        return probeMpegAudio(head, size - tag);
    }
    return probeMediaBytes(head, size);
}

}  // namespace orbek
