// What the runtime reads itself from a media file: wave sound (RIFF WAVE), uncompressed-container
// video (RIFF AVI), MPEG audio (MP3) and standard MIDI files, their length in milliseconds,
// picture size and whether they carry sound. Other formats are left to the media backend.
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

// From the file's bytes: the first few kilobytes are enough for AVI and WAV; MP3 needs its
// first frames (the length of a file without a frame count is estimated from its bit rate and
// `fileSize`); MIDI needs the whole file. Nothing when the bytes are no format we can read.
std::optional<MediaInfo> probeMediaBytes(std::string_view bytes, std::uint64_t fileSize);
std::optional<MediaInfo> probeMediaFile(const std::string& linuxPath);

}  // namespace orbek
