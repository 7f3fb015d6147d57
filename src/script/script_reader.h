// Parsing of a compiled script's text into lines and header, with no file access and no user
// interface: the loader (interp/loader) wraps it with file lookup and the messages.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_program.h"

namespace orbek {

// Reading stops after the command line with this index (at most 32501 command lines).
inline constexpr int kLastLineIndex = 32500;

// Pieces that come from the encoding layer; without them scrambled lines are taken as they
// stand and an encrypted block decrypts to nothing.
struct ScriptDecoders {
    // Decodes one scrambled line (marker included); an empty key means "no key".
    std::function<std::string(std::string_view line, std::string_view key)> unscramble;
    // Decrypts a block with a key text; nullopt when decryption fails.
    std::function<std::optional<std::string>(std::string_view cipher, std::string_view keyText)>
        decrypt;
    // Key text of the first decryption of an encrypted block.
    std::string blockKey;
};

enum class ScriptReadStatus {
    Ok,              // a title line was read (the line count may still be 0)
    NoTitle,         // reading stopped without a title line before the first command line
    VersionTooHigh,  // the format version is newer than this runtime reads
};

struct ScriptReadResult {
    ScriptReadStatus status = ScriptReadStatus::Ok;
    std::vector<ScriptLine> lines;  // trailing code-0 lines already dropped
    ScriptHeader header;
    float version = 0.0f;         // the format version read ("°" line)
    std::size_t endPosition = 0;  // 0-based byte index where resources may begin
    bool atEnd = true;            // nothing follows the script text
    bool decryptFailed = false;   // an encrypted block could not be decrypted
};

// Parses `data` from the 0-based byte index `start`. `header` is the header to start from
// (FileName and Title already set by the caller).
ScriptReadResult parseScriptText(std::string_view data, std::size_t start, ScriptHeader header,
                                 const ScriptDecoders& decoders);

// True when a line (without its line end) is a header line by its first character.
bool isHeaderMarker(char c);

// Interprets one command line: the "-- " disabled mark, the code up to the first TAB and the
// parameter after it.
ScriptLine parseCommandLine(std::string_view text);

}  // namespace orbek
