// The multimedia command strings scripts send ("open … alias …", "play … from … to … wait",
// "status … length", …), parsed into a command record without touching any device.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbek {

// Error codes of the command-string interface; 0 is success.
namespace mcierr {
inline constexpr int None = 0;
inline constexpr int UnrecognizedKeyword = 259;
inline constexpr int UnrecognizedCommand = 261;
inline constexpr int InvalidDeviceName = 263;
inline constexpr int DeviceOpen = 265;
inline constexpr int MissingCommandString = 267;
inline constexpr int BadInteger = 270;
inline constexpr int MissingParameter = 273;
inline constexpr int UnsupportedFunction = 274;
inline constexpr int FileNotFound = 275;
inline constexpr int OutOfRange = 282;
inline constexpr int DuplicateAlias = 289;
inline constexpr int BadConstant = 290;
inline constexpr int MissingDeviceName = 292;
inline constexpr int BadTimeFormat = 293;
inline constexpr int NoClosingQuote = 294;
inline constexpr int DuplicateFlags = 295;
inline constexpr int InvalidFile = 296;
}  // namespace mcierr

enum class MciVerb {
    Open,
    Play,
    Pause,
    Resume,
    Stop,
    Close,
    Seek,
    Status,
    Set,
    SetAudio,
    Window,
    Put,
    Where,
    Capability,
    Break,
    Info
};

struct MciCommand {
    MciVerb verb = MciVerb::Open;
    std::string device;  // device name, alias or file as written, quotes removed

    // open
    std::string alias, type, style;
    std::optional<std::int64_t> parent;
    // play
    std::optional<std::int64_t> from, to;
    bool repeat = false, wait = false, notify = false, fullscreen = false;
    // seek: to start, to end or to a position
    enum class SeekTo { None, Start, End, Position } seek = SeekTo::None;
    std::int64_t seekPosition = 0;
    // status, capability, where, info: the item words, lower case, joined by one blank
    std::string item;
    // set
    std::optional<std::string> timeFormat;  // "milliseconds" (also written "ms") or as written
    std::optional<bool> audio;              // set … audio all on|off, setaudio … on|off
    // setaudio … volume to n (0 … 1000)
    std::optional<std::int64_t> volume;
    // window … handle n, window … state show|hide
    std::optional<std::int64_t> handle;
    std::optional<bool> show;
    // put … destination|window [at x y w h]
    std::optional<std::array<std::int64_t, 4>> rect;
    // break … on n | off
    std::optional<std::int64_t> breakKey;
    bool breakOff = false;
};

struct MciParse {
    int error = mcierr::None;
    MciCommand command;
};

// Parses one command string. Keywords are compared without regard to case; a device or file
// name in double quotes may contain blanks.
MciParse parseMciCommand(std::string_view text);

}  // namespace orbek
