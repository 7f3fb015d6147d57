// The Qt-free tables of the window layer: colours, transparency, property names, element ids.
#include <gtest/gtest.h>

#include "base/cp1252.h"
#include "support/test_support.h"
#include "ui/property_names.h"
#include "ui/window_core.h"

namespace orbek {
namespace {

struct ColorCase {
    const char* spec;
    std::int32_t expected;
};

TEST(GetColorTest, PaletteNumbersSystemColoursAndFailures) {
    const ColorCase cases[] = {
        {"0", 0x000000},  {"4", 0x000080},     {"12", 0x0000FF},  {"15", 0xFFFFFF},
        {"16", 0},        {"-1", 0},           {"$255", 255},     {"$256*256", 0x010000},
        {"$16777216", 0}, {"$-5", 0},          {"W5", 0xFFFFFF},  {"w8", 0x000000},
        {"", 0},          {"keine Zahl", 0},   {" 9 ", 0xFF0000}, {"$1E300", 0},
    };
    test::RuntimeFixture f;
    for (const ColorCase& c : cases) EXPECT_EQ(GetColor(*f.rt, c.spec), c.expected) << c.spec;
}

TEST(TransparencyTest, PercentToAlpha) {
    const std::pair<double, int> cases[] = {{0, 255},  {100, 0},    {50, 128}, {-10, 255},
                                            {200, 0},  {1e308, 0}, {33, 171}};
    for (const auto& [percent, alpha] : cases) EXPECT_EQ(alphaForTransparency(percent), alpha) << percent;
}

struct NameCase {
    const char* keyword;  // UTF-8, upper case
    bool forElement;
    const char* platform;
    bool numeric;
    bool length;
};

TEST(PropertyNamesTest, KeywordsTranslateToClassicProperties) {
    const NameCase cases[] = {
        {"TITEL", false, "Caption", false, false},
        {"X", false, "Left", true, true},
        {"X", true, "Left", true, false},  // elements hold millimetres
        {"BREITE", false, "ScaleWidth", true, false},
        {"BREITE", true, "Width", true, false},
        {"HÖHE", false, "ScaleHeight", true, false},
        {"AUßENBREITE", false, "Width", true, true},
        {"SCHRIFTGRÖßE", false, "FontSize", true, false},
        {"HINTERGRUNDFARBE", false, "BackColor", true, false},
        {"TEXT", true, "Caption", false, false},
        {"MARKIERUNGLÄNGE", true, "SelLength", true, false},
        {"SCHRITTWEITE", true, "LargeChange", true, false},
        {"IRGENDWAS", false, "IRGENDWAS", false, false},
    };
    for (const NameCase& c : cases) {
        const std::string key = utf8ToCp1252(c.keyword);
        const PropertyName p = c.forElement ? translateElementProperty(key, false)
                                            : translateWindowProperty(key, false);
        EXPECT_EQ(p.platform, c.platform) << c.keyword;
        EXPECT_EQ(p.numeric, c.numeric) << c.keyword;
        EXPECT_EQ(p.length, c.length) << c.keyword;
    }
    EXPECT_EQ(translateElementProperty("TEXT", true).platform, "Text");
}

TEST(ElementIdTest, TheIdEndsAtTheFirstCharacter255) {
    EXPECT_EQ(elementIdOf("Name\xFFZ\xFFM"), "Name");
    EXPECT_EQ(elementIdOf("\xFFZ"), "");
    EXPECT_EQ(elementIdOf("ohne"), "ohne");
}

TEST(WindowErrorTextTest, MissingWindow) {
    EXPECT_EQ(targetWindowMissing("Haupt"), "Zielfenster 'Haupt' nicht gefunden!");
}

}  // namespace
}  // namespace orbek
