// The commands Sound and Video, the SOUND and VIDEO groups, the settable media items and
// MULTIMEDIA, over the multimedia devices.
#pragma once

#include <string>
#include <string_view>

#include "base/cp1252.h"

namespace orbek {

class Runtime;
class CommandTable;
struct SpecialRegistry;

// The fixed device aliases.
inline constexpr std::string_view kMainSoundAlias = "mysound";
inline constexpr std::string_view kVideoAlias = "AVIFile";
// The script variables that receive a video's own size in millimetres.
inline constexpr Cp1252Literal kVideoWidthVar{"Video.Breite"};
inline constexpr Cp1252Literal kVideoHeightVar{"Video.Höhe"};
inline constexpr std::string_view kVideoMissingText = "Video-Datei nicht gefunden:";
inline constexpr std::string_view kVideoNotGivenText = "Keine Video-Datei angegeben!";
inline constexpr std::string_view kVideoErrorTitle = "Fehler";
// The title of the boxes in which a failing multimedia command shows the device's error text.
inline constexpr std::string_view kMultimediaErrorTitle = "Multimedia";

// Sends a command; a failure shows the device's error text in a box. True on success.
bool mciExecute(Runtime& rt, std::string_view command);
// The answer to "status <alias> <keyword>", cut at `room` - 1 characters ("" on failure).
std::string MediaStatus(Runtime& rt, std::string_view keyword, std::string_view alias,
                        std::size_t room = 200);
// Stops the wave sound and closes the main sound; unless keepAdditional, also every
// additional sound.
void StopAllSounds(Runtime& rt, bool keepAdditional);

struct SoundFlags {
    bool async = true, loop = false, multimedia = false;
};
void PlaySoundFile(Runtime& rt, std::string file, SoundFlags flags, std::string alias);

void registerMediaCommands(CommandTable& table);
void registerMediaSpecialNames(SpecialRegistry& r);
// The program-end step that stops every sound and closes the video.
void installMedia(Runtime& rt);

}  // namespace orbek
