// End to end, headless: scripts draw into windows, save the drawing with BILDSPEICHERN, and the
// test reads the saved bitmap back and checks its pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/bitmap_file.h"
#include "ui/bmp_writer.h"

namespace orbek::test {
namespace {

// Pixels of millimetre positions at the headless screen's 96 dots per inch.
int px(double mm) { return static_cast<int>(mm * 96 / 25.4 + 0.5); }

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0,
                        kGreen = 0x00FF00, kYellow = 0xFFFF00;

struct Drawn {
    TempDir dir;
    RunResult run;
    std::optional<Bitmap> bmp(const std::string& name) const { return readBmp(dir.file(name)); }
};

// Runs `body` after opening a white window "w" with an inner area of 100 × 60 mm; the script
// saves the window's drawing as "a.bmp" at its end.
void draw(Drawn& d, const std::string& body, const std::string& answers = {}) {
    writeScript(d.dir.file("s.ob3"), "^Zeichnen\n°1.3\nFenster\tTest|G'w'W'100'H'60'EB'15'\n" +
                                         body + "Variable\tBILDSPEICHERN %ANZEIGE(w)%=a.bmp\n");
    d.run = runOrbek(d.dir, "s", answers);
}

TEST(DrawingE2E, NegativeXCountsFromTheRightEdgeUnlessN) {
    Drawn d;
    draw(d,
         "Grafik\tC'12'F'0'X'-20'Y'10'W'5'H'5'R\n"
         "Grafik\tC'9'F'0'NX'-20'Y'20'W'25'H'5'R\n");
    const auto b = d.bmp("a.bmp");
    ASSERT_TRUE(b) << d.run.log;
    EXPECT_EQ(b->width, px(100));
    EXPECT_EQ(b->height, px(60));
    EXPECT_EQ(b->at(px(82), px(12)), kRed);
    EXPECT_EQ(b->at(px(79), px(12)), kWhite);
    // With N the box starts 20 mm left of the window and reaches 5 mm into it.
    EXPECT_EQ(b->at(px(2), px(22)), kBlue);
    EXPECT_EQ(b->at(px(6), px(22)), kWhite);
    EXPECT_EQ(b->at(px(82), px(22)), kWhite);
}

TEST(DrawingE2E, QuarterSliceBetweenTwelveAndThreeOClock) {
    Drawn d;
    draw(d, "Grafik\tC'12'F'0'X'10'Y'10'W'40'H'40'1'0'2'90'E\n");
    const auto b = d.bmp("a.bmp");
    ASSERT_TRUE(b) << d.run.log;
    EXPECT_EQ(b->at(px(38), px(22)), kRed);    // top right quarter
    EXPECT_EQ(b->at(px(22), px(22)), kWhite);  // top left
    EXPECT_EQ(b->at(px(38), px(38)), kWhite);  // bottom right
    EXPECT_EQ(b->at(px(22), px(38)), kWhite);
}

TEST(DrawingE2E, TwoLinesInTwoColoursThenBlack) {
    Drawn d;
    draw(d,
         "Grafik\tC'12'X'5'Y'5'W'30'LC'9'Y'8'L\n"
         "Grafik\tX'5'Y'11'W'30'L\n");
    const auto b = d.bmp("a.bmp");
    ASSERT_TRUE(b) << d.run.log;
    EXPECT_EQ(b->at(px(20), px(5)), kRed);
    EXPECT_EQ(b->at(px(20), px(8)), kBlue);
    EXPECT_EQ(b->at(px(20), px(11)), kBlack);
}

TEST(DrawingE2E, PolygonThroughThePointLists) {
    Drawn d;
    draw(d, "Grafik\tF'0'C'10'X'10'Y'10'W'40'H'10'1'40;10'2'40;40'6\n");
    const auto b = d.bmp("a.bmp");
    ASSERT_TRUE(b) << d.run.log;
    EXPECT_EQ(b->at(px(25), px(25)), kGreen);
    EXPECT_EQ(b->at(px(12), px(38)), kGreen);
    EXPECT_EQ(b->at(px(45), px(25)), kWhite);
    EXPECT_EQ(b->at(px(25), px(45)), kWhite);
}

TEST(DrawingE2E, GradientFirstAndLastStrips) {
    Drawn d;
    draw(d, "Grafik\tC'12'M'9'X'0'Y'30'W'64'H'10'3'16\n");
    const auto b = d.bmp("a.bmp");
    ASSERT_TRUE(b) << d.run.log;
    const int y = px(35), right = px(64);
    // The first strip already has the first step's colour, the last one the end colour.
    EXPECT_EQ(b->at(0, y), 0xFD0002u);
    EXPECT_EQ(b->at(right - 1, y), kBlue);
    EXPECT_EQ(b->at(right + 1, y), kWhite);
    EXPECT_EQ(b->at(0, px(29)), kWhite);
}

TEST(DrawingE2E, XorDrawnTwiceRestoresThePicture) {
    Drawn d;
    writeScript(d.dir.file("s.ob3"),
                "^X\n°1.3\nFenster\tTest|G'w'W'100'H'60'EB'15'\n"
                "Grafik\tC'12'F'0'X'10'Y'10'W'40'H'20'R\n"
                "Variable\tBILDSPEICHERN %ANZEIGE(w)%=vorher.bmp\n"
                "Grafik\t7C'14'D'3'X'5'Y'15'W'60'H'10'L\n"
                "Variable\tBILDSPEICHERN %ANZEIGE(w)%=einmal.bmp\n"
                "Grafik\t7C'14'D'3'X'5'Y'15'W'60'H'10'L\n"
                "Variable\tBILDSPEICHERN %ANZEIGE(w)%=zweimal.bmp\n");
    d.run = runOrbek(d.dir, "s");
    const auto before = d.bmp("vorher.bmp"), once = d.bmp("einmal.bmp"),
               twice = d.bmp("zweimal.bmp");
    ASSERT_TRUE(before && once && twice) << d.run.log;
    EXPECT_FALSE(*before == *once);
    EXPECT_TRUE(*before == *twice);
    // Over red, the yellow pen turns the pixels green (red xor yellow).
    EXPECT_EQ(once->at(px(20), px(17.5)), kRed ^ kYellow);
}

TEST(DrawingE2E, FloodFillStopsAtTheBorder) {
    Drawn d;
    draw(d,
         "Grafik\tX'60'Y'30'W'20'H'15'R\n"
         "Grafik\tC'12'X'70'Y'37'6\n");
    const auto b = d.bmp("a.bmp");
    ASSERT_TRUE(b) << d.run.log;
    EXPECT_EQ(b->at(px(70), px(37)), kRed);
    EXPECT_EQ(b->at(px(61), px(31)), kRed);
    EXPECT_EQ(b->at(px(60), px(37)), kBlack);  // the border keeps its colour
    EXPECT_EQ(b->at(px(85), px(37)), kWhite);  // outside stays white
    EXPECT_EQ(b->at(px(70), px(50)), kWhite);
}

// A 20 × 10 picture whose every pixel differs.
std::vector<std::uint32_t> patternPixels() {
    std::vector<std::uint32_t> p;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            p.push_back(static_cast<std::uint32_t>(0x102030 + x * 0x0A0000 + y * 0x000A00));
    return p;
}

TEST(DrawingE2E, RotatedPictureAtNinetyDegreesIsTheTurnedBitmap) {
    Drawn d;
    writeFile(d.dir.file("muster.bmp"), encodeBmp24(20, 10, patternPixels()));
    draw(d, "Grafik\tBI'muster.bmp'X'10'Y'10'V'90'\n");
    const auto b = d.bmp("a.bmp");
    ASSERT_TRUE(b) << d.run.log;
    const auto src = patternPixels();
    // Turned clockwise: 10 wide, 20 high; new(x, y) = old(y, 9 - x).
    const auto turnedAt = [&](int ox, int oy) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                if (b->at(ox + x, oy + y) != src[static_cast<std::size_t>((9 - x) * 20 + y)])
                    return false;
        return true;
    };
    int found = 0;
    for (int oy = 0; oy + 20 <= b->height; ++oy)
        for (int ox = 0; ox + 10 <= b->width; ++ox) found += turnedAt(ox, oy);
    EXPECT_EQ(found, 1);
    // The square of the turn is centred on (x + 10, y + 5) pixels.
    EXPECT_TRUE(turnedAt(px(10) + 10 - 12 + 7, px(10) + 5 - 12 + 1));
}

TEST(DrawingE2E, CardsFacesHighlightedFacesAndBacks) {
    Drawn d;
    writeScript(d.dir.file("s.ob3"),
                "^K\n°1.3\n"
                "Variable\tBILDSPEICHERN %KARTE(1)%=k1.bmp\n"
                "Variable\tBILDSPEICHERN %KARTE(-1)%=km1.bmp\n"
                "Variable\tBILDSPEICHERN %KARTE(2)%=k2.bmp\n"
                "Variable\tBILDSPEICHERN %KARTE(53)%=k53.bmp\n"
                "Variable\tBILDSPEICHERN %KARTE(69)%=k69.bmp\n");
    d.run = runOrbek(d.dir, "s", "5\n");
    const auto k1 = d.bmp("k1.bmp"), km1 = d.bmp("km1.bmp"), k2 = d.bmp("k2.bmp"),
               k53 = d.bmp("k53.bmp");
    ASSERT_TRUE(k1 && km1 && k2 && k53) << d.run.log;
    EXPECT_EQ(k1->width, 71);
    EXPECT_EQ(k1->height, 96);
    // The highlighted card is the same card inverted.
    for (std::size_t i = 0; i < k1->px.size(); ++i)
        ASSERT_EQ(km1->px[i], k1->px[i] ^ 0xFFFFFFu) << i;
    EXPECT_FALSE(*k1 == *k2);
    EXPECT_FALSE(*k1 == *k53);
    // Card 69 does not exist: no file, and the picture error is reported.
    EXPECT_EQ(readFile(d.dir.file("k69.bmp")), "");
    ASSERT_EQ(d.run.dialogs.size(), 1u) << d.run.log;
    EXPECT_NE(d.run.dialogs[0].find("Ung\xC3\xBCltiges Bild"), std::string::npos);
    EXPECT_NE(d.run.dialogs[0].find("%KARTE(69)%"), std::string::npos);
}

TEST(DrawingE2E, ErrorPictureWithPictureModeOneIsDrawn) {
    Drawn d;
    draw(d,
         "Optionen\tB'1'\n"
         "Variable\tBILDSPEICHERN fehlt.bmp=fehler.bmp\n"
         "Grafik\tBI'fehlt.bmp'X'0'Y'0'\n");
    const auto b = d.bmp("a.bmp"), e = d.bmp("fehler.bmp");
    ASSERT_TRUE(b && e) << d.run.log;
    EXPECT_TRUE(d.run.dialogs.empty()) << d.run.log;
    // The window shows the error picture at its top left.
    for (int y = 0; y < e->height; ++y)
        for (int x = 0; x < e->width; ++x) ASSERT_EQ(b->at(x, y), e->at(x, y)) << x << "," << y;
    EXPECT_EQ(b->at(e->width + 2, 2), kWhite);
}

// The seed metafile of the fuzz corpus: 1000 × 500 units at 1000 per inch (96 × 48 pixels), a
// red left half, a blue ellipse around 750, 250, a green line at 480 and a yellow pixel at
// 990, 10, all drawn on white.
TEST(DrawingE2E, MetafilesAreDrawnAndDamagedOnesFail) {
    Drawn d;
    const std::string corpus = std::string(ORBEK_SOURCE_DIR) + "/fuzz/corpus/wmf/";
    writeFile(d.dir.file("form.wmf"), readFile(corpus + "shapes.wmf"));
    writeFile(d.dir.file("ohne.wmf"), readFile(corpus + "plain-no-placeable.wmf"));
    writeFile(d.dir.file("kaputt.wmf"), readFile(corpus + "truncated-header.wmf"));
    draw(d,
         "Variable\tBILDSPEICHERN form.wmf=w.bmp\nVariable\tBILDSPEICHERN ohne.wmf=o.bmp\n"
         "Grafik\tBI'form.wmf'X'10'Y'10'\nVariable\tBILDSPEICHERN kaputt.wmf=k.bmp\n",
         "5\n");
    const auto w = d.bmp("w.bmp"), o = d.bmp("o.bmp"), a = d.bmp("a.bmp");
    ASSERT_TRUE(w && o && a) << d.run.log;
    EXPECT_EQ(w->width, 96);
    EXPECT_EQ(w->height, 48);
    const struct {
        int x, y;
        std::uint32_t colour;
    } pixels[] = {{10, 10, kRed},   {72, 24, kBlue},  {72, 5, kWhite},
                  {80, 46, kGreen}, {95, 24, kWhite}, {95, 1, kYellow}};
    for (const auto& p : pixels) EXPECT_EQ(w->at(p.x, p.y), p.colour) << p.x << "," << p.y;
    // Without the placeable header the logical window is the size in pixels.
    EXPECT_EQ(o->width, 1000);
    EXPECT_EQ(o->height, 500);
    EXPECT_EQ(o->at(750, 250), kBlue);
    // Drawn into the window like any picture.
    EXPECT_EQ(a->at(px(10) + 72, px(10) + 24), kBlue);
    // The damaged file is no picture: nothing saved, and the script is asked.
    EXPECT_EQ(readFile(d.dir.file("k.bmp")), "");
    ASSERT_EQ(d.run.dialogs.size(), 1u) << d.run.log;
    EXPECT_NE(d.run.dialogs[0].find("kaputt.wmf"), std::string::npos) << d.run.dialogs[0];
}

std::string bigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

std::uint32_t crc32Of(const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A one-colour square PNG (icon themes take PNG files), its pixels in one stored deflate block.
std::string pngIcon(int size, std::uint32_t rgb) {
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw += '\0';
        for (int x = 0; x < size; ++x)
            raw +=
                {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const auto n = static_cast<std::uint16_t>(raw.size());
    std::string zlib = std::string("\x78\x01\x01", 3) + static_cast<char>(n & 0xFF) +
                       static_cast<char>(n >> 8) + static_cast<char>(~n & 0xFF) +
                       static_cast<char>((~n >> 8) & 0xFF) + raw + bigEndian((b << 16) | a);
    const auto chunk = [](const std::string& type, const std::string& data) {
        return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
               bigEndian(crc32Of(type + data));
    };
    const std::string header = bigEndian(static_cast<std::uint32_t>(size)) +
                               bigEndian(static_cast<std::uint32_t>(size)) +
                               std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", "");
}

// The icons of a file's type come from the icon theme: a private theme gives text files a red
// 32-pixel and a green 16-pixel icon.
TEST(DrawingE2E, FileTypeIconsComeFromTheIconTheme) {
    Drawn d;
    const std::string theme = d.dir.file("share/icons/hicolor");
    std::filesystem::create_directories(theme + "/32x32/mimetypes");
    std::filesystem::create_directories(theme + "/16x16/mimetypes");
    writeFile(theme + "/index.theme",
              "[Icon Theme]\nName=Test\nDirectories=16x16/mimetypes,32x32/mimetypes\n\n"
              "[16x16/mimetypes]\nSize=16\nContext=MimeTypes\nType=Fixed\n\n"
              "[32x32/mimetypes]\nSize=32\nContext=MimeTypes\nType=Fixed\n");
    writeFile(theme + "/32x32/mimetypes/text-plain.png", pngIcon(32, kRed));
    writeFile(theme + "/16x16/mimetypes/text-plain.png", pngIcon(16, kGreen));
    writeFile(d.dir.file("brief.txt"), "Hallo\r\n");
    writeScript(d.dir.file("s.ob3"),
                "^Symbole\n°1.3\n"
                "Variable\tBILDSPEICHERN %DATEISYMBOL(brief.txt)%=g.bmp\n"
                "Variable\tBILDSPEICHERN %DATEISYMBOL16(brief.txt)%=k.bmp\n"
                "Variable\tBILDSPEICHERN %DATEISYMBOL(fehlt.txt)%=f.bmp\n");
    d.run = runOrbekWith(d.dir, "s", "5\n",
                         "QT_QPA_PLATFORMTHEME= XDG_DATA_DIRS='" + d.dir.file("share") +
                             ":/usr/local/share:/usr/share'",
                         "");
    const auto big = d.bmp("g.bmp"), small = d.bmp("k.bmp");
    ASSERT_TRUE(big && small) << d.run.log;
    EXPECT_EQ(big->width, 32);
    EXPECT_EQ(big->height, 32);
    EXPECT_EQ(big->at(16, 16), kRed);
    EXPECT_EQ(small->width, 16);
    EXPECT_EQ(small->height, 16);
    EXPECT_EQ(small->at(8, 8), kGreen);
    // A file that does not exist has no icon.
    EXPECT_EQ(readFile(d.dir.file("f.bmp")), "");
    ASSERT_EQ(d.run.dialogs.size(), 1u) << d.run.log;
}

TEST(DrawingE2E, MissingPictureWithPictureModeZeroAsks) {
    Drawn d;
    draw(d, "Grafik\tBI'fehlt.bmp'X'0'Y'0'\n", "5\n");
    ASSERT_EQ(d.run.dialogs.size(), 1u) << d.run.log;
    EXPECT_NE(d.run.dialogs[0].find("Das Bild\\r\\nfehlt.bmp\\r\\nkonnte nicht geladen werden."),
              std::string::npos)
        << d.run.dialogs[0];
}

TEST(DrawingE2E, RightAlignedTextEndsAtX) {
    Drawn d;
    draw(d, "Ausgabe\tWWW|X'80'Y'10'S'20'B\n");
    const auto b = d.bmp("a.bmp");
    ASSERT_TRUE(b) << d.run.log;
    int rightmost = -1, leftmost = b->width;
    for (int y = px(10); y < px(20); ++y)
        for (int x = 0; x < b->width; ++x)
            if (b->at(x, y) == kBlack) {
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
            }
    EXPECT_LE(rightmost, px(80));
    EXPECT_GE(rightmost, px(80) - 4);
    EXPECT_LT(leftmost, px(75));  // three letters of 20 points are wider than 5 mm
}

TEST(DrawingE2E, TextClipLetsTheNextGrafikPaintOnlyInsideTheLetters) {
    Drawn d;
    writeFile(d.dir.file("gelb.bmp"), encodeBmp24(4, 4, std::vector<std::uint32_t>(16, kYellow)));
    draw(d,
         "Ausgabe\tWWW|X'5'Y'5'S'60'FM\n"
         "Grafik\tBI'gelb.bmp'X'0'Y'0'W'100'H'60'0'T'\n"
         "Grafik\tC'12'F'0'X'0'Y'50'W'10'H'10'R\n");
    const auto b = d.bmp("a.bmp");
    ASSERT_TRUE(b) << d.run.log;
    int yellow = 0, white = 0;
    for (int y = 0; y < px(50); ++y)
        for (int x = 0; x < b->width; ++x) {
            yellow += b->at(x, y) == kYellow;
            white += b->at(x, y) == kWhite;
        }
    EXPECT_GT(yellow, 500);  // the letters are filled
    EXPECT_GT(white, 5000);  // around them nothing was painted
    EXPECT_EQ(b->at(1, 1), kWhite);
    // The clip ended with the Grafik command: the next one paints anywhere.
    EXPECT_EQ(b->at(px(5), px(55)), kRed);
}

TEST(DrawingE2E, HiddenWindowHasADrawingOfItsSize) {
    Drawn d;
    writeScript(d.dir.file("s.ob3"),
                "^H\n°1.3\nFenster\tM|G'm'W'50'H'40'E1\n"
                "Grafik\tC'12'F'0'X'10'Y'10'W'20'H'20'R\n"
                "Variable\tBILDSPEICHERN %ANZEIGE(m)%=h.bmp\n");
    d.run = runOrbek(d.dir, "s");
    const auto b = d.bmp("h.bmp");
    ASSERT_TRUE(b) << d.run.log;
    EXPECT_EQ(b->width, px(50));
    EXPECT_EQ(b->height, px(40));
    EXPECT_EQ(b->at(px(20), px(20)), kRed);
}

TEST(DrawingE2E, PicturesOfWindowsElementsAndCropping) {
    Drawn d;
    writeScript(d.dir.file("s.ob3"),
                "^P\n°1.3\n"
                "Fenster\tT|G'w'W'100'H'60'EB'15'P'%KARTE(1)%'\n"
                "Element\t%KARTE(2)%|BI'bild'X'50'Y'5'\n"
                "Element\t|9I'kasten'X'50'Y'35'W'30'H'20'\n"
                "Grafik\tQ'w.kasten'C'12'F'0'X'0'Y'0'W'10'H'10'R\n"
                "Variable\tBILDSPEICHERN %ANZEIGE(w)%=a.bmp\n"
                "Variable\tBILDSPEICHERN %ANZEIGE(w).ELEMENT(bild)%=b.bmp\n"
                "Variable\tBILDSPEICHERN kasten=c.bmp\n"
                "Variable\tBILDSPEICHERN %ANZEIGE(w);0;0;10;5%=crop.bmp\n"
                "Variable\tBILDSPEICHERN %KARTE(1)%=k1.bmp\n"
                "Variable\tBILDSPEICHERN %KARTE(2)%=k2.bmp\n");
    d.run = runOrbek(d.dir, "s");
    const auto a = d.bmp("a.bmp"), b = d.bmp("b.bmp"), c = d.bmp("c.bmp"), crop = d.bmp("crop.bmp"),
               k1 = d.bmp("k1.bmp"), k2 = d.bmp("k2.bmp");
    ASSERT_TRUE(a && b && c && crop && k1 && k2) << d.run.log;
    // The window's background picture is the card, at the top left of its drawing.
    for (int y = 0; y < k1->height; ++y)
        for (int x = 0; x < k1->width; ++x) ASSERT_EQ(a->at(x, y), k1->at(x, y)) << x << "," << y;
    EXPECT_EQ(a->at(k1->width + 3, 3), kWhite);
    // The image element holds the second card; the picture box its own drawing.
    EXPECT_TRUE(*b == *k2);
    EXPECT_EQ(c->width, px(30));
    EXPECT_EQ(c->at(px(5), px(5)), kRed);
    EXPECT_EQ(c->at(px(20), px(15)), kWhite);
    // Cropped to 10 x 5 mm from the top left.
    EXPECT_EQ(crop->width, px(10));
    EXPECT_EQ(crop->height, px(5));
    EXPECT_EQ(crop->at(3, 3), k1->at(3, 3));
}

void put(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
    if (s.size() < at + static_cast<std::size_t>(bytes))
        s.resize(at + static_cast<std::size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 2 x 2 icon image as stored in icon files and resources: a 32-bit bitmap of double height
// (rows from the bottom, blue first) and its one-bit mask. Top row red, green; bottom row blue,
// yellow.
std::string iconImage() {
    std::string d;
    put(d, 0, 40, 4);
    put(d, 4, 2, 4);
    put(d, 8, 4, 4);  // double height: colour and mask
    put(d, 12, 1, 2);
    put(d, 14, 32, 2);
    const std::uint32_t rows[2][2] = {
        {0xFF0000FF, 0xFFFFFF00},
        {0xFFFF0000, 0xFF00FF00}};  // bottom row first, as 0xAARRGGBB... stored BGRA
    std::size_t at = 40;
    for (const auto& row : rows)
        for (std::uint32_t px : row) {
            put(d, at, px, 4);
            at += 4;
        }
    put(d, at, 0, 4);
    put(d, at + 4, 0, 4);  // mask rows: all drawn
    return d;
}

std::string icoFile(const std::string& image) {
    std::string f;
    put(f, 0, 0, 2);
    put(f, 2, 1, 2);
    put(f, 4, 1, 2);
    put(f, 6, 2, 1);
    put(f, 7, 2, 1);
    put(f, 10, 1, 2);
    put(f, 12, 32, 2);
    put(f, 14, static_cast<std::uint32_t>(image.size()), 4);
    put(f, 18, 22, 4);
    return f + image;
}

// A PE file with one icon group holding that image, laid out as a linker does it.
std::string peWithIcon(const std::string& image) {
    std::string f(0x400, '\0');
    f[0] = 'M';
    f[1] = 'Z';
    put(f, 0x3C, 0x80, 4);
    f.replace(0x80, 4, std::string("PE\0\0", 4));
    put(f, 0x86, 1, 2);
    put(f, 0x94, 0xE0, 2);
    const std::size_t opt = 0x98, sec = opt + 0xE0, r = 0x200;
    put(f, opt, 0x10B, 2);
    put(f, opt + 92, 16, 4);
    put(f, opt + 96 + 16, 0x1000, 4);
    put(f, opt + 96 + 20, 0x200, 4);
    f.replace(sec, 5, ".rsrc");
    put(f, sec + 8, 0x200, 4);
    put(f, sec + 12, 0x1000, 4);
    put(f, sec + 16, 0x200, 4);
    put(f, sec + 20, 0x200, 4);
    put(f, r + 14, 2, 2);
    put(f, r + 16, 3, 4);
    put(f, r + 20, 0x80000000u | 0x30, 4);
    put(f, r + 24, 14, 4);
    put(f, r + 28, 0x80000000u | 0x60, 4);
    put(f, r + 0x30 + 14, 1, 2);
    put(f, r + 0x40, 7, 4);
    put(f, r + 0x44, 0x80000000u | 0x90, 4);
    put(f, r + 0x60 + 14, 1, 2);
    put(f, r + 0x70, 1, 4);
    put(f, r + 0x74, 0x80000000u | 0xC0, 4);
    put(f, r + 0x90 + 14, 1, 2);
    put(f, r + 0xA0, 0x407, 4);
    put(f, r + 0xA4, 0xD8, 4);
    put(f, r + 0xC0 + 14, 1, 2);
    put(f, r + 0xD0, 0x407, 4);
    put(f, r + 0xD4, 0xF8, 4);
    put(f, r + 0xD8, 0x1000 + 0x120, 4);
    put(f, r + 0xDC, static_cast<std::uint32_t>(image.size()), 4);
    put(f, r + 0xF8, 0x1000 + 0x100, 4);
    put(f, r + 0xFC, 20, 4);
    const std::size_t g = r + 0x100;
    put(f, g + 2, 1, 2);
    put(f, g + 4, 1, 2);
    put(f, g + 6, 2, 1);
    put(f, g + 7, 2, 1);
    put(f, g + 10, 1, 2);
    put(f, g + 12, 32, 2);
    put(f, g + 14, static_cast<std::uint32_t>(image.size()), 4);
    put(f, g + 18, 7, 2);
    f.replace(r + 0x120, image.size(), image);
    return f;
}

TEST(DrawingE2E, ProgramIconsClipboardAndTheRuntimesIcon) {
    Drawn d;
    writeFile(d.dir.file("prog.exe"), peWithIcon(iconImage()));
    writeFile(d.dir.file("bild.ico"), icoFile(iconImage()));
    writeScript(d.dir.file("s.ob3"),
                "^I\n°1.3\nOptionen\tB'2'\n"
                "Variable\tBILDSPEICHERN %PROGRAMM(prog.exe)%=p.bmp\n"
                "Variable\tBILDSPEICHERN %PROGRAMM(prog.exe),2%=p2.bmp\n"
                "Variable\tBILDSPEICHERN %PROGRAMM(bild.ico)%=i.bmp\n"
                "Variable\tBILDSPEICHERN bild.ico=datei.bmp\n"
                "Variable\tBILDSPEICHERN %ICON%=icon.bmp\n"
                "Variable\tBILDSPEICHERN %KARTE(5)%=%CLIP%\n"
                "Variable\tBILDSPEICHERN %CLIP%=clip.bmp\n"
                "Variable\tBILDSPEICHERN %KARTE(5)%=k5.bmp\n"
                "Variable\tBILDSPEICHERN %SPLASH%=splash.bmp\n"
                "Variable\tBILDSPEICHERN %WEBCAM%=cam.bmp\n");
    // The camera is a file that is not there, so that no camera of the machine answers.
    d.run = runOrbekWith(d.dir, "s", "5\n", "ORBEK_WEBCAM0=fehlt.bmp", "");
    const auto p = d.bmp("p.bmp"), i = d.bmp("i.bmp"), file = d.bmp("datei.bmp"),
               icon = d.bmp("icon.bmp"), clip = d.bmp("clip.bmp"), k5 = d.bmp("k5.bmp");
    ASSERT_TRUE(p && i && file && icon && clip && k5)
        << d.run.log << !!p << !!i << !!file << !!icon << !!clip << !!k5;
    // Program icons are drawn at 0, 0 on a 32 x 32 buffer.
    EXPECT_EQ(p->width, 32);
    EXPECT_EQ(p->at(0, 0), kRed);
    EXPECT_EQ(p->at(1, 0), kGreen);
    EXPECT_EQ(p->at(0, 1), kBlue);
    EXPECT_EQ(p->at(1, 1), kYellow);
    EXPECT_EQ(p->at(5, 5), kWhite);
    EXPECT_TRUE(*i == *p);
    EXPECT_EQ(file->width, 2);
    EXPECT_EQ(file->at(1, 1), kYellow);
    EXPECT_EQ(icon->width, 32);
    EXPECT_TRUE(*clip == *k5);
    // No second icon, no splash picture, no camera: no file, and with picture mode 2 no
    // picture message; only the missing camera device is reported.
    for (const char* none : {"p2.bmp", "splash.bmp", "cam.bmp"})
        EXPECT_EQ(readFile(d.dir.file(none)), "") << none;
    ASSERT_EQ(d.run.dialogs.size(), 1u) << d.run.log;
    EXPECT_NE(d.run.dialogs[0].find("Capture-Ger\xC3\xA4t 0 konnte nicht eingebunden werden"),
              std::string::npos)
        << d.run.log;
}

// An image element tells the kind of its picture: 1 bitmap, 2 metafile, 3 icon, 0 none; a
// picture taken from another image keeps its kind, a piece cut out of one is a bitmap.
TEST(DrawingE2E, ImagesTellTheKindOfTheirPicture) {
    Drawn d;
    writeFile(d.dir.file("bild.ico"), icoFile(iconImage()));
    writeFile(d.dir.file("form.wmf"),
              readFile(std::string(ORBEK_SOURCE_DIR) + "/fuzz/corpus/wmf/shapes.wmf"));
    writeScript(d.dir.file("s.ob3"),
                "^T\n°1.3\nVariable\tBILDSPEICHERN bild.ico=b.bmp\n"
                "Fenster\t|G'A' W'100' H'80'\n"
                "Element\tb.bmp|B I'Bmp' X'1' Y'1'\n"
                "Element\tform.wmf|B I'Wmf' X'1' Y'20'\n"
                "Element\tbild.ico|B I'Ico' X'1' Y'40'\n"
                "Element\t|B I'Leer' X'50' Y'1'\n"
                "Element\t%PROGRAMM(bild.ico)%|B I'Prog' X'50' Y'20'\n"
                "Element\t%ANZEIGE(A).ELEMENT(Ico)%|B I'Kopie' X'50' Y'40'\n"
                "Element\t%PROGRAMM(bild.ico);0;0;0,3;0,3%|B I'Stueck' X'70' Y'40'\n"
                "Meldung\t[Anzeige.Element(Bmp).TYP];[Anzeige.Element(Wmf).TYP];"
                "[Anzeige.Element(Ico).TYP];[Anzeige.Element(Leer).TYP];"
                "[Anzeige.Element(Prog).TYP];[Anzeige.Element(Kopie).TYP];"
                "[Anzeige.Element(Stueck).TYP]|IN\n");
    d.run = runOrbek(d.dir, "s", "5\n5\n");
    ASSERT_FALSE(d.run.dialogs.empty()) << d.run.log;
    const std::string& last = d.run.dialogs.back();
    const std::size_t from = last.find("\"text\":\"") + 8;
    EXPECT_EQ(last.substr(from, last.find('"', from) - from), "1;2;3;0;3;3;1") << d.run.log;
}

}  // namespace
}  // namespace orbek::test
