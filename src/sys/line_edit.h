// The line edit of `DateiSchreiben`: insert a text before or after a target line, replace the
// target line or delete it. Works on the file's bytes; the caller replaces the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbek {

enum class LineEditMode { Before, After, Replace };

struct LineEditRequest {
    LineEditMode mode = LineEditMode::Before;
    std::string text;
    bool noBreak = false;         // the text is written without a line break after it
    std::int32_t targetLine = 0;  // Z; used when hasTargetLine
    bool hasTargetLine = false;
    std::string pattern;  // T; used when hasPattern
    bool hasPattern = false;
};

struct LineEditResult {
    std::string content;
    bool lineTooHigh = false;  // Z lies beyond the line after the last one: nothing changed
    bool changed = false;      // a target was found or the text was added as a new last line
};

// Only this many lines are looked at; lines beyond it are carried over unchanged.
inline constexpr std::int32_t kMaxEditedLines = 1000000;

// Lines end at LF (a CR before it belongs to the line end). Every line is written back with
// CR LF; the last line gets one only when the file ended with a line break.
LineEditResult editLines(std::string_view content, const LineEditRequest& request);

// Whether a line matches a line filter pattern (wildcards, case-insensitive).
bool lineMatches(std::string_view line, std::string_view pattern);

}  // namespace orbek
