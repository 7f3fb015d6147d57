// The colour syntax: palette numbers, colour numbers and system colours.
#include "ui/colors.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "ui/graphics.h"

namespace orbek {
namespace {

TEST(GetColor, FormsAndFailures) {
    test::RuntimeFixture f;
    struct Case {
        const char* text;
        ColourNumber expected;
    } cases[] = {
        {"12", 0x0000FF},  // light red
        {"1", 0x800000},   // blue is 80 in the blue byte
        {"7", 0xC0C0C0},
        {"15", 0xFFFFFF},
        {"16", 0},  // outside the palette: black
        {"-1", 0},
        {"2*6", 0x0000FF},   // an expression
        {"$255", 0x0000FF},  // pure red as a colour number
        {"$65536*255", 0xFF0000},
        {"$16777215", 0xFFFFFF},
        {"$16777216", 0},  // above the range
        {"$-5", 0},
        {"W5", 0xFFFFFF},  // window background of the classic scheme
        {"w15", colourOf(212, 208, 200)},
        {"W8", 0},
        {"W25", 0},  // an index the scheme does not use
        {"W99", 0},
        {"", 0},
        {"abc", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetColor(*f.rt, c.text), c.expected) << c.text;
}

TEST(GetColor, DesktopPaletteWinsOverTheClassicScheme) {
    test::RuntimeFixture f;
    f.rt->graphics->desktopSystemColour = [](int index) -> std::optional<ColourNumber> {
        if (index == 5) return colourOf(1, 2, 3);
        return std::nullopt;
    };
    EXPECT_EQ(GetColor(*f.rt, "W5"), colourOf(1, 2, 3));
    EXPECT_EQ(GetColor(*f.rt, "W20"), 0xFFFFFFu);  // no desktop answer: classic
}

}  // namespace
}  // namespace orbek
