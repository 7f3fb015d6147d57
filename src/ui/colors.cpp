// The colour syntax of scripts: palette, colour numbers and system colours.
#include "ui/colors.h"

#include <array>
#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "ui/graphics.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

// The 16 colours of the classic VGA palette, as colour numbers (blue-green-red).
constexpr std::array<ColourNumber, 16> kPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The classic Windows scheme ("Windows Standard") by system colour index; -1 marks the one
// index that scheme leaves unused.
constexpr std::array<std::int64_t, 31> kClassic = {
    colourOf(212, 208, 200),  // 0 scroll bar
    colourOf(58, 110, 165),   // 1 desktop
    colourOf(10, 36, 106),    // 2 active caption
    colourOf(128, 128, 128),  // 3 inactive caption
    colourOf(212, 208, 200),  // 4 menu
    colourOf(255, 255, 255),  // 5 window background
    colourOf(0, 0, 0),        // 6 window frame
    colourOf(0, 0, 0),        // 7 menu text
    colourOf(0, 0, 0),        // 8 window text
    colourOf(255, 255, 255),  // 9 caption text
    colourOf(212, 208, 200),  // 10 active border
    colourOf(212, 208, 200),  // 11 inactive border
    colourOf(128, 128, 128),  // 12 application work space
    colourOf(10, 36, 106),    // 13 highlight
    colourOf(255, 255, 255),  // 14 highlighted text
    colourOf(212, 208, 200),  // 15 button face
    colourOf(128, 128, 128),  // 16 button shadow
    colourOf(128, 128, 128),  // 17 grey text
    colourOf(0, 0, 0),        // 18 button text
    colourOf(212, 208, 200),  // 19 inactive caption text
    colourOf(255, 255, 255),  // 20 button highlight
    colourOf(64, 64, 64),     // 21 3-D dark shadow
    colourOf(212, 208, 200),  // 22 3-D light
    colourOf(0, 0, 0),        // 23 tool tip text
    colourOf(255, 255, 225),  // 24 tool tip background
    -1,                       // 25 unused
    colourOf(0, 0, 128),      // 26 hot-tracked item
    colourOf(166, 202, 240),  // 27 gradient of the active caption
    colourOf(192, 192, 192),  // 28 gradient of the inactive caption
    colourOf(10, 36, 106),    // 29 highlighted menu item
    colourOf(212, 208, 200),  // 30 menu bar
};

std::int64_t wholeNumber(double v) {
    if (!std::isfinite(v) || std::fabs(v) > 9.0e15) return -1;
    return static_cast<std::int64_t>(roundHalfEven(v));
}

}  // namespace

ColourNumber paletteColour(std::int64_t n) {
    return n >= 0 && n < 16 ? kPalette[static_cast<std::size_t>(n)] : kBlack;
}

std::optional<ColourNumber> classicSystemColour(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(kClassic.size())) return std::nullopt;
    const std::int64_t c = kClassic[static_cast<std::size_t>(index)];
    if (c < 0) return std::nullopt;
    return static_cast<ColourNumber>(c);
}

std::optional<ColourNumber> systemColour(const Runtime& rt, std::int64_t index) {
    if (rt.graphics->desktopSystemColour && index >= 0 && index < 64) {
        if (auto c = rt.graphics->desktopSystemColour(static_cast<int>(index))) return c;
    }
    return classicSystemColour(index);
}

ColourNumber GetColor(Runtime& rt, std::string_view text) {
    const std::string_view t = trimView(text);
    std::int64_t n = 0;
    if (!t.empty() && t.front() == '$') {
        n = wholeNumber(Rechne(rt, t.substr(1)));
    } else if (!t.empty() && (t.front() == 'W' || t.front() == 'w')) {
        const auto c = systemColour(rt, wholeNumber(Rechne(rt, t.substr(1))));
        n = c ? static_cast<std::int64_t>(*c) : 0;
    } else {
        n = paletteColour(wholeNumber(Rechne(rt, t)));
    }
    return n < 0 || n > static_cast<std::int64_t>(kMaxColour) ? 0 : static_cast<ColourNumber>(n);
}

}  // namespace orbek
