// The working state of one Text command and the steps that search, cut and split its text.
// Positions are counted from 1, 0 meaning "none", as the script sees them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbek {

struct TextWork {
    std::string text;            // the input; only the line option changes it
    std::string result;          // what is finally stored, unless resultIsText
    std::string search;          // D
    std::string replacement;     // E
    std::string separator;       // T
    std::string pair;            // W: opening and closing bracket for fields
    std::string password;        // S, prepared
    std::string hexSeparator;    // I
    int compare = 1;             // 1 letter case ignored, 0 exact (G)
    bool fromEnd = false;        // H
    std::int32_t start = -1;     // O; -1 = not given
    bool patternSearch = false;  // Q
    bool fieldsEnabled = false;  // U
    bool replaceMode = false;    // set by E
    // The result is still the unchanged text and has not been copied into `result`: most
    // option sets replace it as a whole, so the copy is made only for those that read it.
    bool resultIsText = true;
    std::int32_t Offset = 0;
    std::int32_t Length = 0;
};

// Position of `needle` in `hay` at or after `from` (>= 1), or 0; compare 1 ignores letter case.
std::int64_t findForward(std::string_view hay, std::string_view needle, std::int64_t from,
                         int compare);
// Position of the last occurrence that lies wholly within the first `upto` characters, or 0.
std::int64_t findBackward(std::string_view hay, std::string_view needle, std::int64_t upto,
                          int compare);

// Option D: the position of the search text in the text (plain or pattern, forwards or back).
std::int64_t searchPosition(const TextWork& w);

// Options L and R.
void cutLeft(TextWork& w);
void cutRight(TextWork& w);

// Option N with the field count n (fields enabled, separator not empty).
void takeField(TextWork& w, std::int32_t n);

// Option B: the piece of the text that holds the search text.
void findPiece(TextWork& w);

// Option 1: the n-th line counted from the start position.
void takeLine(TextWork& w, std::int32_t n);

}  // namespace orbek
