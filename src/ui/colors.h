// The colour syntax of scripts (`GetColor`): palette numbers, "$" colour numbers and "W" system
// colours. Colour numbers are red + 256 × green + 65536 × blue.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orbek {

class Runtime;

using ColourNumber = std::uint32_t;

inline constexpr ColourNumber kBlack = 0x000000;
inline constexpr ColourNumber kWhite = 0xFFFFFF;
inline constexpr ColourNumber kMaxColour = 0xFFFFFF;

inline constexpr int red(ColourNumber c) { return static_cast<int>(c & 0xFF); }
inline constexpr int green(ColourNumber c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int blue(ColourNumber c) { return static_cast<int>((c >> 16) & 0xFF); }
inline constexpr ColourNumber colourOf(int r, int g, int b) {
    return static_cast<ColourNumber>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Colour n of the 16-colour palette; black for numbers outside 0 … 15.
ColourNumber paletteColour(std::int64_t n);

// The system colour with that index in the classic Windows scheme, which headless runs use so
// that results do not depend on the machine; nothing for an index the scheme does not have.
std::optional<ColourNumber> classicSystemColour(std::int64_t index);

// The system colour with that index: the desktop's own when the window layer offers one,
// else the classic value.
std::optional<ColourNumber> systemColour(const Runtime& rt, std::int64_t index);

// `GetColor`: "$" + expression is the colour number itself, "W"/"w" + expression a system
// colour, any other expression a palette number. Out of range results and failures give 0.
ColourNumber GetColor(Runtime& rt, std::string_view text);

}  // namespace orbek
