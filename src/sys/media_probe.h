// What the runtime reads itself from a media file's header: wave sound (RIFF WAVE) and
// uncompressed-container video (RIFF AVI), their length in milliseconds, picture size and
// whether they carry sound. Other formats are left to the media backend.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbek {

struct MediaInfo {
    std::int64_t lengthMs = 0;
    int width = 0, height = 0;  // 0 for sound
    bool hasAudio = false;
    bool hasVideo = false;
};

// From the header bytes (the first few kilobytes are enough for AVI; WAV needs the chunk list,
// which the reader walks by seeking). Nothing when the bytes are no WAV or AVI we can read.
std::optional<MediaInfo> probeMediaBytes(std::string_view bytes, std::uint64_t fileSize);
std::optional<MediaInfo> probeMediaFile(const std::string& linuxPath);

}  // namespace orbek
