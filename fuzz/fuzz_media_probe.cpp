// Fuzz target: the media file readers (WAV, AVI, MP3, MIDI) on any bytes. They must never read
// outside the input, and a length they report is never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sys/media_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The file size as given and as a longer file whose head this is.
    for (std::uint64_t fileSize :
         {static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(size) * 7 + 3}) {
        const auto info = orbek::probeMediaBytes(bytes, fileSize);
        if (info && info->lengthMs < 0) std::abort();
    }
    return 0;
}
