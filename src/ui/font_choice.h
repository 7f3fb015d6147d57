// A font as the font chooser exchanges it: "NAME,SIZE" followed by any of ",B" ",I" ",U" ",S"
// (bold, italic, underline, strike-through), as in "Arial,12,B".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbek {

struct FontChoice {
    std::string name;  // cp1252
    int size = 10;     // points
    bool bold = false, italic = false, underline = false, strikeOut = false;
};

std::string formatFontChoice(const FontChoice& font);

// Reads a description; the name may be empty (no face) and the size must be a whole number from 1
// to 1638 (the largest size a font dialog offers). Unknown marks are an error.
std::optional<FontChoice> parseFontChoice(std::string_view text);

}  // namespace orbek
