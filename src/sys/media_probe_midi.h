// The length of a standard MIDI file: every track's events under the file's tempo map.
#pragma once

#include <optional>
#include <string_view>

#include "sys/media_probe.h"

namespace orbek {

// From the whole file: the time of the last event of any track, with the tempo changes of all
// tracks applied in tick order (120 beats a minute until the first). Nothing when the header
// is not a MIDI header; a track cut short counts up to where it ends.
std::optional<MediaInfo> probeMidi(std::string_view bytes);

}  // namespace orbek
