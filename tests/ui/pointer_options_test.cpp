// Options of the mouse-pointer command, positions in millimetres and fractions, click kinds, the
// display counter and the hot spot of cursor files.
#include "ui/pointer_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orbek {
namespace {

// Turns a decimal comma into a point so option texts such as '0,5' parse as 0.5; an empty text
// gives 0, and anything std::stod cannot read throws.
double plainNumber(std::string_view v) {
    std::string s(v);
    for (char& c : s)
        if (c == ',') c = '.';
    return s.empty() ? 0.0 : std::stod(s);
}

TEST(PointerOptions, ShapeLetters) {
    struct Case {
        const char* options;
        bool valid, hide;
        int shape;
    };
    // The first letter picks the shape: lower case counts like upper case, N hides instead of
    // choosing a shape, R and S alone are refused, and a digit or an empty text still gives a
    // valid shape 0.
    const Case cases[] = {
        {"A", true, false, 0},  {"b", true, false, 1},  {"L", true, false, 11},
        {"M", true, false, 12}, {"N", true, true, 0},   {"O", true, false, 13},
        {"Q", true, false, 15}, {"R", false, false, 0}, {"S", false, false, 0},
        {"1", true, false, 0},  {"", true, false, 0},
    };
    for (const Case& c : cases) {
        const PointerOptions o = parsePointerOptions(c.options, plainNumber);
        EXPECT_EQ(o.valid, c.valid) << c.options;
        EXPECT_EQ(o.hide, c.hide) << c.options;
        // A hidden pointer has no shape to compare.
        if (c.valid && !c.hide) {
            EXPECT_EQ(o.shape, c.shape) << c.options;
        }
    }
}

TEST(PointerOptions, MoveAndClickOptions) {
    // S after A turns on the move, T'1' asks for click kind 1, and V and U set shift and ctrl; X
    // and Y go through plainNumber, so '0,5' becomes 0.5.
    const PointerOptions o = parsePointerOptions("AS X'10' Y'0,5' T'1' V U", plainNumber);
    ASSERT_TRUE(o.move);
    EXPECT_EQ(o.x, 10.0);
    EXPECT_EQ(o.y, 0.5);
    EXPECT_EQ(o.clickKind, 1);
    EXPECT_TRUE(o.shift);
    EXPECT_TRUE(o.ctrl);

    // Without S, the X and T options do not make the pointer move.
    const PointerOptions noMove = parsePointerOptions("A X'10' T'1'", plainNumber);
    EXPECT_FALSE(noMove.move);

    // After a shape letter, R names a window instead of being refused as it is when it stands
    // first.
    const PointerOptions scoped = parsePointerOptions("C Z'hand.cur' R'Haupt' W", plainNumber);
    EXPECT_EQ(scoped.shape, 2);
    EXPECT_EQ(scoped.cursorFile, "hand.cur");
    EXPECT_EQ(scoped.window, "Haupt");
    EXPECT_TRUE(scoped.selection);
    EXPECT_FALSE(scoped.currentWindow);
    EXPECT_TRUE(parsePointerOptions("AQ", plainNumber).currentWindow);
}

TEST(PointerOptions, MoveReadsAtMost99Options) {
    std::string options = "AS";
    // With 98 spaces the X begins at index 100 and is not read; removing one space moves it to
    // index 99, where it is read.
    for (int i = 0; i < 98; ++i) options += ' ';
    options += "X'5'";
    EXPECT_FALSE(parsePointerOptions(options, plainNumber).x.has_value());
    options.erase(2, 1);
    EXPECT_EQ(parsePointerOptions(options, plainNumber).x, 5.0);
}

TEST(PointerOptions, Coordinates) {
    // At 15 / 56.692913 mm per pixel, 25.4 mm is 96 pixels, so 10 mm rounds from 37.8 to 38.
    const double mmPerPixel = 15.0 / 56.692913;  // 96 dpi
    struct Case {
        double value;
        int extent, origin, want;
    };
    // Values whose magnitude is under 1 are fractions of the extent, the rest millimetres, and
    // both add the origin: 0.25 × 400 + 100 = 200, and 96 + 50 = 146. Huge values clamp to ±2^24.
    const Case cases[] = {
        {10, 1024, 0, 38},      // 10 mm at 96 dpi
        {1, 1024, 0, 4},        // 1 mm is millimetres, not the whole screen
        {0.5, 1024, 0, 512},    // half the screen
        {0.25, 400, 100, 200},  // a quarter of a window that starts at 100
        {-0.5, 1024, 0, -512},     {25.4, 800, 50, 146},  // one inch from the window's left
        {1e300, 1024, 0, 1 << 24}, {-1e300, 1024, 0, -(1 << 24)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointerCoordinate(c.value, mmPerPixel, c.extent, c.origin), c.want) << c.value;
    // NaN yields the origin unchanged.
    EXPECT_EQ(pointerCoordinate(std::nan(""), mmPerPixel, 1024, 7), 7);
}

TEST(PointerOptions, ClickKinds) {
    struct Case {
        int kind, button;
        bool press, release;
    };
    // Kinds 1 to 4 press and release that button; 16 + 1 only presses and 32 + 1 only releases
    // button 1; 0, 5 and 7 give no button, while 8 + 1 still gives button 1 with both.
    const Case cases[] = {{1, 1, true, true},    {2, 2, true, true},   {3, 3, true, true},
                          {4, 4, true, true},    {17, 1, true, false}, {33, 1, false, true},
                          {0, 0, true, true},    {5, 0, true, true},   {7, 0, true, true},
                          {8 + 1, 1, true, true}};
    for (const Case& c : cases) {
        const PointerClick k = clickOfKind(c.kind);
        EXPECT_EQ(k.button, c.button) << c.kind;
        // Press and release are not checked when no button is chosen.
        if (k.button) {
            EXPECT_EQ(k.press, c.press) << c.kind;
            EXPECT_EQ(k.release, c.release) << c.kind;
        }
    }
}

TEST(PointerOptions, CounterIsDrivenToTheWantedSign) {
    int c = 0;
    // Two hide requests from 0 leave the counter negative, one show request brings it back to zero
    // or above, and a counter already of the wanted sign is returned as it is.
    c = driveCursorCounter(c, false);
    c = driveCursorCounter(c, false);
    EXPECT_LT(c, 0);
    c = driveCursorCounter(c, true);
    EXPECT_GE(c, 0);
    EXPECT_EQ(driveCursorCounter(3, true), 3);
    EXPECT_EQ(driveCursorCounter(-4, false), -4);
}

TEST(PointerOptions, CursorFileHotSpot) {
    // A six-byte header followed by a 16-byte entry; the test expects x from offset 10 and y read
    // little-endian from offsets 12 and 13, so 9 + 1 × 256 = 265.
    std::string cur = std::string("\0\0\2\0\1\0", 6) + std::string(16, '\0');
    cur[6 + 4] = 5;
    cur[6 + 6] = 9;
    cur[6 + 7] = 1;
    const auto h = cursorFileHotSpot(cur);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->x, 5);
    EXPECT_EQ(h->y, 256 + 9);
    std::string ico = cur;
    ico[2] = 1;  // an icon file has no hot spot
    EXPECT_FALSE(cursorFileHotSpot(ico));
    // Ten bytes are too short to hold the entry, so no hot spot is found.
    EXPECT_FALSE(cursorFileHotSpot(cur.substr(0, 10)));
}

}  // namespace
}  // namespace orbek
