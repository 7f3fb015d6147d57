// Picture specifications, cards, gradients, rotation, bitmap files and program icons.
#include "ui/picture_spec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ui/bmp_writer.h"
#include "ui/gradient.h"
#include "ui/pe_icons.h"
#include "ui/rotation.h"

namespace orbek {
namespace {

TEST(PictureSpec, Forms) {
    struct Case {
        const char* spec;
        PictureForm form;
        const char* window;
        const char* element;
        const char* argument;
        const char* icon;
    } cases[] = {
        {"%ANZEIGE%", PictureForm::Display, "", "", "", ""},
        {"%anzeige(Haupt)%", PictureForm::Display, "Haupt", "", "", ""},
        {"%ANZEIGE()%", PictureForm::Display, "", "", "", ""},
        {"%ANZEIGE(w).ELEMENT(Bild1)%", PictureForm::Display, "w", "Bild1", "", ""},
        {"%FENSTER(Rechner)%", PictureForm::Window, "", "", "Rechner", ""},
        {"%Fenster()%", PictureForm::Window, "", "", "", ""},
        {"%ICON%", PictureForm::Icon, "", "", "", ""},
        {"%splash%", PictureForm::Splash, "", "", "", ""},
        {"%CLIP%", PictureForm::Clip, "", "", "", ""},
        {"%DESKTOP%", PictureForm::Desktop, "", "", "", ""},
        {"%KARTE(-1)%", PictureForm::Card, "", "", "-1", ""},
        {"%WEBCAM%", PictureForm::Webcam, "", "", "", ""},
        {"%WEBCAM(1)%", PictureForm::Webcam, "", "", "1", ""},
        {"%PROGRAMM(notepad.exe)%", PictureForm::Program, "", "", "notepad.exe", ""},
        {"%PROGRAMM(shell32.dll),4%", PictureForm::Program, "", "", "shell32.dll", "4"},
        {"%DATEISYMBOL(a.txt)%", PictureForm::FileIcon, "", "", "a.txt", ""},
        {"%DATEISYMBOL16(a.txt)%", PictureForm::FileIcon16, "", "", "a.txt", ""},
        {"%BILD(Logo)%", PictureForm::Named, "", "", "Logo", ""},
        {"%Bild1%", PictureForm::Other, "", "", "Bild1", ""},
        {"C:\\Bilder\\Logo.bmp", PictureForm::Other, "", "", "C:\\Bilder\\Logo.bmp", ""},
        {"", PictureForm::Empty, "", "", "", ""},
    };
    for (const Case& c : cases) {
        const PictureSpec s = parsePictureSpec(c.spec);
        EXPECT_EQ(s.form, c.form) << c.spec;
        EXPECT_EQ(s.window, c.window) << c.spec;
        EXPECT_EQ(s.element, c.element) << c.spec;
        EXPECT_EQ(s.argument, c.argument) << c.spec;
        EXPECT_EQ(s.iconNumber, c.icon) << c.spec;
        EXPECT_FALSE(s.cropped) << c.spec;
    }
}

TEST(PictureSpec, CroppingStandsBeforeTheClosingPercent) {
    struct Case {
        const char* spec;
        const char* text;
        std::array<const char*, 4> crop;
    } cases[] = {
        {"%ANZEIGE(w);1;2;30;40%", "%ANZEIGE(w)%", {"1", "2", "30", "40"}},
        {"%KARTE(1);0;0;10%", "%KARTE(1)%", {"0", "0", "10", ""}},
        {"%CLIP%;5%", "%CLIP%%", {"5", "", "", ""}},
        {"bild.bmp;1;2;3;4", "bild.bmp%", {"1", "2", "3", ""}},
    };
    for (const Case& c : cases) {
        const PictureSpec s = parsePictureSpec(c.spec);
        EXPECT_TRUE(s.cropped) << c.spec;
        EXPECT_EQ(s.text, c.text) << c.spec;
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(s.crop[i], c.crop[i]) << c.spec << i;
    }
    EXPECT_EQ(parsePictureSpec("bild.bmp;1;2;3;4").argument, "bild.bmp");
}

TEST(Cards, NumbersToLibraryIndexesAndModes) {
    struct Case {
        std::int64_t n;
        int index, mode;
        bool valid;
    } cases[] = {
        {1, 1, 0, true},    // ace of the first suit
        {13, 49, 0, true},  // its king
        {14, 2, 0, true},   // ace of the second suit
        {27, 3, 0, true},
        {40, 0, 0, true},
        {52, 48, 0, true},
        {-1, 1, 2, true},   // highlighted
        {53, 53, 1, true},  // a back
        {68, 68, 1, true},
        {-53, 53, 3, true},  // the second back variant
        {69, kCardIndexLimit, 1, false},
        {1000, kCardIndexLimit, 1, false},
    };
    for (const Case& c : cases) {
        const CardRequest r = cardRequest(c.n);
        EXPECT_EQ(r.valid, c.valid) << c.n;
        if (c.valid) {
            EXPECT_EQ(r.index, c.index) << c.n;
        }
        EXPECT_EQ(r.mode, c.mode) << c.n;
    }
}

TEST(Gradient, StepsAndStrips) {
    // 128 steps from black to white over 256 pixels: the first strip already has the first
    // step's colour, the last one the end colour, and no pixel is left out.
    const auto strips = gradientStrips(10, 256, 0x000000, 0xFFFFFF, 0, 128);
    ASSERT_EQ(strips.size(), 128u);
    EXPECT_EQ(strips.front().from, 10);
    EXPECT_EQ(strips.front().to, 12);
    EXPECT_EQ(strips.front().colour, colourOf(2, 2, 2));
    EXPECT_EQ(strips.back().to, 266);
    EXPECT_EQ(strips.back().colour, 0xFFFFFFu);
    for (std::size_t i = 1; i < strips.size(); ++i) EXPECT_LE(strips[i].from, strips[i - 1].to);

    // Equal colours: one strip.
    const auto one = gradientStrips(0, 50, 0x123456, 0x123456, 1, 128);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].to, 50);

    // There and back again: the middle reaches the end colour, the last strip is back at the
    // start colour.
    const auto back =
        gradientStrips(0, 100, colourOf(0, 0, 0), colourOf(200, 100, 0), kGradientBack, 4);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].colour, colourOf(100, 50, 0));
    EXPECT_EQ(back[1].colour, colourOf(200, 100, 0));
    EXPECT_EQ(back[2].colour, colourOf(100, 50, 0));
    EXPECT_EQ(back[3].colour, colourOf(0, 0, 0));
}

PixelBlock block(int w, int h) {
    PixelBlock b;
    b.width = w;
    b.height = h;
    for (int i = 0; i < w * h; ++i) b.pixels.push_back(static_cast<std::uint32_t>(i + 1));
    return b;
}

TEST(Rotation, QuarterTurnsMoveTheTopToTheRight) {
    // A 4 × 2 source turned 90° clockwise: its first row appears as the right-most column,
    // read from top to bottom.
    const PixelBlock src = block(4, 2);
    const int d = rotationSquareSide(4, 2);
    EXPECT_EQ(d, 6);
    PixelBlock sq;
    sq.width = sq.height = d;
    sq.pixels.assign(static_cast<std::size_t>(d * d), 0);
    rotateOnto(src, 90, sq, std::nullopt);
    // Find the source pixel 1 (top-left) and 4 (top-right): 4 must lie directly below 1
    // and 5 (bottom-left) directly left of 1.
    int x1 = -1, y1 = -1;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x)
            if (sq.at(x, y) == 1) x1 = x, y1 = y;
    ASSERT_GE(x1, 1);
    EXPECT_EQ(sq.at(x1, y1 + 3), 4u);
    EXPECT_EQ(sq.at(x1 - 1, y1), 5u);
    // Every source pixel appears exactly once at a quarter turn.
    int count = 0;
    for (std::uint32_t px : sq.pixels) count += px != 0;
    EXPECT_EQ(count, 8);
}

TEST(Rotation, TransparentColourKeepsTheBackground) {
    PixelBlock src = block(2, 2);
    src.pixels = {7, 7, 7, 9};
    PixelBlock sq;
    sq.width = sq.height = rotationSquareSide(2, 2);
    sq.pixels.assign(sq.pixels.size() + static_cast<std::size_t>(sq.width * sq.width), 0xAA);
    rotateOnto(src, 0, sq, 7u);
    int nines = 0, kept = 0;
    for (std::uint32_t px : sq.pixels) {
        nines += px == 9;
        kept += px == 0xAA;
    }
    EXPECT_EQ(nines, 1);
    EXPECT_EQ(kept, sq.width * sq.width - 1);
}

std::uint32_t le32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

TEST(BmpWriter, HeaderRowsFromTheBottomAndPadding) {
    // 3 × 2 pixels: rows of 9 bytes padded to 12.
    const std::string bmp =
        encodeBmp24(3, 2, {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x000001});
    ASSERT_EQ(bmp.size(), 54u + 24u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(bmp, 2), 78u);
    EXPECT_EQ(le32(bmp, 10), 54u);
    EXPECT_EQ(le32(bmp, 18), 3u);
    EXPECT_EQ(le32(bmp, 22), 2u);
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    // The first stored row is the bottom row, blue first.
    EXPECT_EQ(bmp.substr(54, 3), std::string("\xCC\xBB\xAA", 3));
    EXPECT_EQ(bmp.substr(63, 3), std::string("\0\0\0", 3));  // padding
    EXPECT_EQ(bmp.substr(66, 3), std::string("\x33\x22\x11", 3));

    EXPECT_EQ(encodeBmp24(0, 5, {}), "");
    EXPECT_EQ(encodeBmp24(2, 2, {1, 2, 3}), "");  // pixels do not match the size
}

// A minimal PE file with one icon group of two images (16 and 32 pixels), built the way a
// linker lays it out: headers, one section ".rsrc" holding the resource tree.
std::string minimalPe() {
    std::string f(0x400, '\0');
    const auto put16 = [&f](std::size_t at, std::uint32_t v) {
        f[at] = static_cast<char>(v & 0xFF);
        f[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    f[0] = 'M';
    f[1] = 'Z';
    put32(0x3C, 0x80);
    std::memcpy(&f[0x80], "PE\0\0", 4);
    put16(0x86, 1);     // one section
    put16(0x94, 0xE0);  // optional header size (PE32)
    const std::size_t opt = 0x98;
    put16(opt, 0x10B);
    put32(opt + 92, 16);           // data directories
    put32(opt + 96 + 16, 0x1000);  // resource directory RVA
    put32(opt + 96 + 20, 0x200);
    const std::size_t sec = opt + 0xE0;
    std::memcpy(&f[sec], ".rsrc\0\0\0", 8);
    put32(sec + 8, 0x200);    // virtual size
    put32(sec + 12, 0x1000);  // RVA
    put32(sec + 16, 0x200);   // raw size
    put32(sec + 20, 0x200);   // raw offset
    // Resource tree at file offset 0x200 (RVA 0x1000).
    const std::size_t r = 0x200;
    const auto dir = [&](std::size_t at, std::uint32_t count) { put16(at + 14, count); };
    dir(r, 2);
    put32(r + 16, 3);
    put32(r + 20, 0x80000000u | 0x30);  // icons
    put32(r + 24, 14);
    put32(r + 28, 0x80000000u | 0x60);  // icon groups
    // icons: ids 1 and 2, each with one language leaf
    dir(r + 0x30, 2);
    put32(r + 0x40, 1);
    put32(r + 0x44, 0x80000000u | 0x90);
    put32(r + 0x48, 2);
    put32(r + 0x4C, 0x80000000u | 0xA8);
    dir(r + 0x60, 1);
    put32(r + 0x70, 1);
    put32(r + 0x74, 0x80000000u | 0xC0);
    dir(r + 0x90, 1);
    put32(r + 0xA0, 0x407);
    put32(r + 0xA4, 0xD8);
    dir(r + 0xA8, 1);
    put32(r + 0xB8, 0x407);
    put32(r + 0xBC, 0xE8);
    dir(r + 0xC0, 1);
    put32(r + 0xD0, 0x407);
    put32(r + 0xD4, 0xF8);
    // data entries: RVA, size
    put32(r + 0xD8, 0x1000 + 0x110);
    put32(r + 0xDC, 4);  // icon 1: "ONE!"
    put32(r + 0xE8, 0x1000 + 0x118);
    put32(r + 0xEC, 4);  // icon 2: "TWO!"
    put32(r + 0xF8, 0x1000 + 0x120);
    put32(r + 0xFC, 34);  // the group
    std::memcpy(&f[r + 0x110], "ONE!", 4);
    std::memcpy(&f[r + 0x118], "TWO!", 4);
    const std::size_t g = r + 0x120;
    put16(g + 2, 1);
    put16(g + 4, 2);
    f[g + 6] = 16;
    f[g + 7] = 16;
    put16(g + 12, 32);
    put32(g + 14, 4);
    put16(g + 18, 1);
    f[g + 20] = 32;
    f[g + 21] = 32;
    put16(g + 26, 32);
    put32(g + 28, 4);
    put16(g + 32, 2);
    return f;
}

TEST(PeIcons, ExtractsTheNearestImageAsAnIcoFile) {
    const std::string pe = minimalPe();
    EXPECT_EQ(countPeIcons(pe), 1);
    const auto ico = extractPeIcon(pe, 0, 32);
    ASSERT_TRUE(ico.has_value());
    ASSERT_EQ(ico->size(), 6u + 16u + 4u);
    EXPECT_EQ(ico->substr(0, 6), std::string("\0\0\1\0\1\0", 6));
    EXPECT_EQ(static_cast<unsigned char>((*ico)[6]), 32);
    EXPECT_EQ(le32(*ico, 6 + 12), 22u);  // image offset
    EXPECT_EQ(ico->substr(22), "TWO!");
    EXPECT_EQ(extractPeIcon(pe, 0, 16)->substr(22), "ONE!");
    EXPECT_FALSE(extractPeIcon(pe, 1, 32).has_value());
}

TEST(PeIcons, DamagedFilesGiveNothing) {
    const std::string pe = minimalPe();
    std::vector<std::string> broken = {"", "MZ", pe.substr(0, 0x100), pe.substr(0, 0x230)};
    std::string badSection = pe;
    badSection[0x98 + 0xE0 + 23] = '\x7F';  // raw offset far outside the file
    broken.push_back(badSection);
    std::string hugeCount = pe;
    hugeCount[0x200 + 14] = '\xFF';
    hugeCount[0x200 + 15] = '\xFF';
    broken.push_back(hugeCount);
    std::string notPe = pe;
    notPe[0x80] = 'X';
    broken.push_back(notPe);
    for (const std::string& b : broken) {
        EXPECT_FALSE(extractPeIcon(b, 0).has_value());
        EXPECT_EQ(countPeIcons(b), 0);
    }
}

}  // namespace
}  // namespace orbek
