// The length of MPEG audio (MP3 and its layer I/II relatives) from its frame headers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sys/media_probe.h"

namespace orbek {

// The bytes of the leading ID3v2 tag (header, body and footer), 0 when there is none.
std::size_t id3TagSize(std::string_view bytes);

// From the start of the file (an ID3v2 tag is skipped): the frame count of a Xing, Info or
// VBRI header gives the exact length; without one the file is taken as constant bit rate and
// its length follows from `fileSize`. Two frame headers in a row must agree before the bytes
// count as MPEG audio, so that another format is not taken for one by a stray sync word.
std::optional<MediaInfo> probeMpegAudio(std::string_view bytes, std::uint64_t fileSize);

}  // namespace orbek
