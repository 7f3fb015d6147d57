// The drawing and text commands against a surface that records what it is asked to draw:
// units, negative positions, option order, polygon lists, the state reset and errors.
#include <gtest/gtest.h>

#include <sstream>

#include "support/test_support.h"
#include "ui/draw_commands.h"
#include "ui/graphics.h"

namespace orbek {
namespace {

// 4 pixels per millimetre keeps the expected pixel figures readable.
class RecordingSurface : public DrawSurface {
  public:
    // The drawing commands change `st`. `log` appends its foreground colour in hex, its fill style
    // and its draw mode to each recorded call, so every expected line also shows the state that
    // was in force when it was drawn.
    DrawState st;
    std::vector<std::string> calls;
    // At 4 pixels per millimetre this surface is 400 by 200 pixels. Negative positions and widths
    // count back from these edges.
    double w = 100, h = 50;
    // Stands for a text clip. `write` sets it for outlined text, and `removeTextClip` clears it
    // and records "unclip".
    bool clip = false;

    DrawState& state() override { return st; }
    double widthMm() const override { return w; }
    double heightMm() const override { return h; }
    double pxPerMmX() const override { return 4; }
    double pxPerMmY() const override { return 4; }
    ColourNumber background() const override { return kWhite; }

    // Formats a pixel box as "x,y,w,h" for the recorded lines.
    static std::string r(PxRect b) {
        std::ostringstream o;
        o << b.x << "," << b.y << "," << b.w << "," << b.h;
        return o.str();
    }
    void log(const std::string& s) {
        std::ostringstream o;
        o << s << " c=" << std::hex << st.foreColour << std::dec << " f=" << st.fillStyle
          << " m=" << st.drawMode;
        calls.push_back(o.str());
    }
    void ellipse(PxRect b, double a1, double a2, bool chord) override {
        std::ostringstream o;
        o << "E " << r(b) << " " << a1 << "-" << a2 << (chord ? " chord" : "");
        log(o.str());
    }
    void rectangle(PxRect b, int cw, int ch) override {
        log("R " + r(b) + " " + std::to_string(cw) + "x" + std::to_string(ch));
    }
    // The start colour goes unrecorded; only the end colour, the flags and the step count show up
    // in the line.
    void gradient(PxRect b, ColourNumber, ColourNumber m, int flags, int steps) override {
        std::ostringstream o;
        o << "G " << r(b) << " to " << std::hex << m << std::dec << " flags " << flags << " steps "
          << steps;
        log(o.str());
    }
    void edge(PxRect b, int style) override { log("3D " + r(b) + " " + std::to_string(style)); }
    void line(PxPoint a, PxPoint b) override {
        log("L " + std::to_string(a.x) + "," + std::to_string(a.y) + "-" + std::to_string(b.x) +
            "," + std::to_string(b.y));
    }
    void point(PxPoint a) override { log("P " + std::to_string(a.x) + "," + std::to_string(a.y)); }
    // Recorded under "6", the option letter that draws a polygon, followed by every point in
    // order.
    void polygon(const std::vector<PxPoint>& pts) override {
        std::string s = "6";
        for (const PxPoint& p : pts) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        log(s);
    }
    void floodFill(PxPoint a) override {
        log("FILL " + std::to_string(a.x) + "," + std::to_string(a.y));
    }
    void opaqueText(PxPoint a, std::string_view t) override {
        log("O " + std::to_string(a.x) + "," + std::to_string(a.y) + " [" + std::string(t) + "]");
    }
    void clear() override { log("Z"); }
    void picture(const PictureDraw&) override { log("B"); }
    void refresh() override {}
    // Every character is 2 mm wide and every text 4 mm high, so "Hallo" measures 10 mm. The
    // alignment cases below depend on that width.
    double textWidthMm(std::string_view t) override { return static_cast<double>(t.size()) * 2; }
    double textHeightMm(std::string_view) override { return 4; }
    // Records the current position from the state in millimetres, not pixels. It bypasses `log`,
    // so its lines carry no colour or mode suffix.
    void write(const TextWrite& t) override {
        std::ostringstream o;
        o << "W [" << t.text << "] at " << st.currentX << "," << st.currentY << " angle " << t.angle
          << " wrap " << t.wrapWidth << " align " << t.align << (t.clipOutline ? " clip" : "");
        calls.push_back(o.str());
        if (t.clipOutline) clip = true;
    }
    bool hasTextClip() const override { return clip; }
    void removeTextClip() override {
        clip = false;
        calls.push_back("unclip");
    }
};

struct DrawFixture : test::RuntimeFixture {
    RecordingSurface surface;
    std::vector<std::string> asked;  // window names the commands asked for
    DrawFixture() {
        // Every surface request is recorded as "window/element", with "+" added when creation is
        // asked for. A window "fehlt" is reported as not found. An element "fehlt" of a found
        // window yields no surface while `found` stays true.
        rt->graphics->windows.surface = [this](Runtime&, std::string_view window,
                                               std::string_view element, bool create,
                                               bool& found) -> DrawSurface* {
            asked.push_back(std::string(window) + "/" + std::string(element) + (create ? "+" : ""));
            found = window != "fehlt";
            if (!found || element == "fehlt") return nullptr;
            return &surface;
        };
    }
    // The recorded calls are cleared first, so the result holds only this command's calls and none
    // from the fixture or an earlier command.
    std::vector<std::string> grafik(std::string options) {
        surface.calls.clear();
        grafikCommand(*rt, options);
        return surface.calls;
    }
};

// Trace of the first case: X'-20' gives 100 - 20 = 80 mm, which is 320 px; Y'5' is 20 px; W and H
// of 10 mm are 40 px each. In the third case the negative width reaches to 100 - 10 = 90 mm, less
// X'10', which leaves 80 mm or 320 px. The 20 mm ellipse box is 80 px plus one, 81.
TEST(Grafik, OptionsInOrder) {
    struct Case {
        const char* options;
        std::vector<std::string> calls;
    } cases[] = {
        // A negative X counts from the right edge of a 100 mm surface; with N before it not.
        {"X'-20'Y'5'W'10'H'10'R", {"R 320,20,40,40 0x0 c=0 f=1 m=13"}},
        {"NX'-20'Y'5'W'10'H'10'R", {"R -80,20,40,40 0x0 c=0 f=1 m=13"}},
        // A negative width reaches to the right edge minus its value.
        {"X'10'Y'5'W'-10'H'10'R", {"R 40,20,320,40 0x0 c=0 f=1 m=13"}},
        {"X'10'Y'5'W'-10'H'10'NR", {"R 40,20,-40,40 0x0 c=0 f=1 m=13"}},
        // The quarter slice: its box one pixel larger; then the colour is black again.
        {"C'12'X'10'Y'10'W'20'H'20'1'0'2'90'EL",
         {"E 40,40,81,81 0-90 c=ff f=1 m=13", "L 40,40-120,120 c=0 f=1 m=13"}},
        {"X'10'Y'10'W'20'H'20'1'0'2'90'4E", {"E 40,40,81,81 0-90 chord c=0 f=1 m=13"}},
        {"C'4'FE", {"E 0,0,0,0 0-0 c=80 f=0 m=13"}},
        // Two lines in two colours.
        {"C'12'X'1'Y'1'W'5'LC'9'L", {"L 4,4-24,4 c=ff f=1 m=13", "L 4,4-24,4 c=ff0000 f=1 m=13"}},
        {"X'2'Y'3'L", {"P 8,12 c=0 f=1 m=13"}},
        {"7X'0'Y'0'W'1'L", {"L 0,0-4,0 c=0 f=1 m=7"}},
        {"F'6'8'2'X'0'Y'0'W'5'H'5'R", {"R 0,0,20,20 8x8 c=0 f=6 m=13"}},
        {"F'99'R", {"R 0,0,0,0 0x0 c=0 f=0 m=13"}},
        // Gradient flags from the value, edges below 12.
        {"C'0'M'15'X'0'Y'0'W'10'H'5'3'16",
         {"G 0,0,40,20 to ffffff flags 1 steps 128 c=0 f=1 m=13"}},
        {"3'24", {"G 0,0,0,0 to 0 flags 3 steps 128 c=0 f=1 m=13"}},
        {"X'1'Y'1'W'2'H'2'3'10", {"3D 4,4,8,8 10 c=0 f=1 m=13"}},
        // Polygon through (x, y), (w, h) and the pairs of the two lists.
        {"X'1'Y'2'W'3'H'4'1'10;20;30'2'5;15'6", {"6 4,8 12,16 40,20 80,60 c=0 f=1 m=13"}},
        {"X'1'Y'2'W'-3'H'4'6", {"6 4,8 388,16 0,0 c=0 f=1 m=13"}},
        {"NX'1'Y'2'W'-3'H'4'6", {"6 4,8 -12,16 0,0 c=0 f=1 m=13"}},
        // Without a size or angle, 6 is a flood fill.
        {"C'12'X'3'Y'4'6", {"FILL 12,16 c=ff f=1 m=13"}},
        {"X'10'Y'10'O'Hallo'", {"O 44,33 [ Hallo ] c=0 f=1 m=13"}},
        {"Z", {"Z c=0 f=1 m=13"}},
        {"X'2'!'L'", {"P 8,0 c=0 f=1 m=13"}},
    };
    // A fresh fixture for each case keeps colour, fill and mode changes of one option string out
    // of the next.
    for (const Case& c : cases) {
        DrawFixture f;
        EXPECT_EQ(f.grafik(c.options), c.calls) << c.options;
        // Every command leaves the state reset.
        EXPECT_EQ(f.surface.st.foreColour, kBlack) << c.options;
        EXPECT_EQ(f.surface.st.fillStyle, kFillTransparent) << c.options;
        EXPECT_EQ(f.surface.st.drawMode, kDrawCopy) << c.options;
        EXPECT_EQ(f.surface.st.drawWidth, 1) << c.options;
    }
}

// "[x]" is replaced by 5, so X is 5 mm, or 20 px. The "!'...'" option appends the value "L" of
// `mehr` as further options, which draws a point, as the "X'2'!'L'" case does with a literal.
TEST(Grafik, SubstitutedValuesAndAppendedOptions) {
    DrawFixture f;
    f.load("Variable\tx=5\nVariable\tmehr=L\nGrafik\tC'12'X'[x]'!'[mehr]'\n");
    f.run();
    EXPECT_EQ(f.surface.calls, std::vector<std::string>{"P 20,0 c=ff f=1 m=13"});
}

// "Q'window.element'" splits at the dot, and without Q both names are empty. The drawing command
// asks for creation each time. The not-found window is still recorded before the command gives up.
TEST(Grafik, TargetsAWindowOrAnElement) {
    DrawFixture f;
    f.grafik(
        "Q'Bild.Fl\xE4"
        "che'L");
    f.grafik("Q'fehlt.x'L");
    f.grafik("L");
    EXPECT_EQ(f.asked, (std::vector<std::string>{"Bild/Fl\xE4"
                                                 "che+",
                                                 "fehlt/x+", "/+"}));
}

// A text clip left on the surface is removed only after the drawing, so "unclip" comes last.
TEST(Grafik, TextClipIsRemovedAtTheEnd) {
    DrawFixture f;
    f.surface.clip = true;
    EXPECT_EQ(f.grafik("L"), (std::vector<std::string>{"P 0,0 c=0 f=1 m=13", "unclip"}));
}

// Text stands before "|" and options after it; expected positions are in millimetres.
// Right-aligned at X 100, "Hallo" starts at 100 - 10 = 90, and centred it starts at 100 - 5 = 95.
// Without X, the centred start is (100 - 10) / 2 = 45. Negative values count from the edges: 100 -
// 30 = 70 and 50 - 10 = 40. Z centres vertically as well: (50 - 4) / 2 = 23. With a wrap width of
// 40 the centred start is (100 - 40) / 2 = 30.
TEST(Ausgabe, PositionsAlignmentAndOutputKinds) {
    struct Case {
        const char* parameter;
        const char* call;
    } cases[] = {
        {"Hallo|X'10'Y'5'", "W [Hallo] at 10,5 angle 0 wrap 0 align 0"},
        // Right-aligned: the text (10 mm in this surface) ends at X.
        {"Hallo|X'100'B", "W [Hallo] at 90,0 angle 0 wrap 0 align 1"},
        {"Hallo|X'100'T", "W [Hallo] at 95,0 angle 0 wrap 0 align 2"},
        // Without X: at the right edge, or centred.
        {"Hallo|B", "W [Hallo] at 90,0 angle 0 wrap 0 align 1"},
        {"Hallo|T", "W [Hallo] at 45,0 angle 0 wrap 0 align 2"},
        {"Hallo|X'-30'Y'-10'", "W [Hallo] at 70,40 angle 0 wrap 0 align 0"},
        {"Hallo|Z", "W [Hallo] at 45,23 angle 0 wrap 0 align 0"},
        {"Hallo|I'40'Z", "W [Hallo] at 30,23 angle 0 wrap 40 align 0"},
        {"Hallo|I'40'B", "W [Hallo] at 0,0 angle 0 wrap 40 align 1"},
        {"Hallo|R", "W [Hallo\r\n] at 0,0 angle 0 wrap 0 align 0"},
        {"Hallo|W'45'R", "W [Hallo] at 0,0 angle 45 wrap 0 align 0"},
        {"A\xB6"
         "B|",
         "W [A\r\nB] at 0,0 angle 0 wrap 0 align 0"},
        {"Hallo|M", "W [Hallo] at 0,0 angle 0 wrap 0 align 0 clip"},
    };
    // Only the last call is checked, because the options may produce earlier calls on the surface.
    for (const Case& c : cases) {
        DrawFixture f;
        std::string p = c.parameter;
        ausgabeCommand(*f.rt, p);
        // ASSERT rather than EXPECT, since `back()` on an empty vector would be undefined.
        ASSERT_FALSE(f.surface.calls.empty()) << c.parameter;
        EXPECT_EQ(f.surface.calls.back(), c.call) << c.parameter;
    }
}

// C'12' ends up as 0x0000FF. The letters F, U and K together set bold, underline and italic, S'14'
// sets the size and N'...' the font name.
TEST(Ausgabe, FontAndColourOptionsAndTheirReset) {
    DrawFixture f;
    std::string p = "x|C'12'FUKS'14'N'Courier New'";
    ausgabeCommand(*f.rt, p);
    const DrawState& st = f.surface.st;
    EXPECT_EQ(st.foreColour, 0x0000FFu);
    EXPECT_TRUE(st.font.bold && st.font.underline && st.font.italic);
    EXPECT_EQ(st.font.size, 14);
    EXPECT_EQ(st.font.name, "Courier New");
    p = "x|O";
    ausgabeCommand(*f.rt, p);
    EXPECT_EQ(st.foreColour, 0x0000FFu);  // O keeps colour and style
    EXPECT_TRUE(st.font.bold);
    // Empty options reset the colour and the style flags, but the font size survives.
    p = "x|";
    ausgabeCommand(*f.rt, p);
    EXPECT_EQ(st.foreColour, kBlack);
    EXPECT_FALSE(st.font.bold || st.font.underline || st.font.italic);
    EXPECT_EQ(st.font.size, 14);  // the size stays
}

// Only the unknown window "fehlt" raises an error box. "da.fehlt" names a window that exists with
// a missing element and shows nothing. The asked names carry no "+", so this command never
// requests creation.
TEST(Ausgabe, UnknownWindowIsAnErrorAndAMissingElementIsSilent) {
    DrawFixture f;
    // The queued answer 5 closes the error box so the script can carry on to its second line.
    f.dialogs.answer(5);  // Ignore
    f.load("Ausgabe\tHallo|Q'fehlt'\nAusgabe\tHallo|Q'da.fehlt'\n");
    f.run();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    // Only the first 33 characters are compared; that prefix stops just short of the final "n".
    EXPECT_EQ(f.dialogs.shown[0].box.text.substr(0, 33), "Zielfenster 'fehlt' nicht gefunde");
    EXPECT_NE(f.dialogs.shown[0].box.title.find("Ausgabe"), std::string::npos);
    EXPECT_EQ(f.asked, (std::vector<std::string>{"fehlt/", "da/fehlt"}));
}

}  // namespace
}  // namespace orbek
