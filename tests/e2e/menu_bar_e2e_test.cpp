// End to end, headless: a window's menu bar belongs to its frame, so the inner area (its size,
// the elements' places and the drawing) starts below the bar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "e2e/e2e_support.h"
#include "support/bitmap_file.h"

namespace orbek::test {
namespace {

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

double number(std::string s) {
    for (char& c : s)
        if (c == ',') c = '.';
    return std::stod(s);
}

// A white window of 120 x 80 mm at the screen's top left, frameless as headless windows are.
const std::string kWindow =
    "^Menü\n\xC2\xB0"
    "1.3\nVariable\tlog=\nFenster\tTest|G'Haupt' X'0' Y'0' W'120' H'80' B'15'\n";
const std::string kMenu = "Menue\t&Datei|&Neu|Neu\n";

RunResult run(TempDir& dir, const std::string& listing) {
    writeScript(dir.file("s.ob3"), listing);
    return runOrbek(dir, "s");
}

// "inner;outer" in millimetres, as two numbers.
std::pair<double, double> heights(const std::string& message) {
    const std::size_t semi = message.find(';');
    return {number(message.substr(0, semi)), number(message.substr(semi + 1))};
}

TEST(MenuBarE2E, TheInnerAreaShrinksByTheBarAndEAddsItBack) {
    TempDir dir;
    const RunResult r =
        run(dir, kWindow + "Meldung\t[Anzeige.INNENHÖHE];[Anzeige.AUßENHÖHE]|IN\n" + kMenu +
                     "Meldung\t[Anzeige.INNENHÖHE];[Anzeige.AUßENHÖHE]|IN\n"
                     "Fenster\tTest|G'Haupt' W'120' H'80' E\n"
                     "Meldung\t[Anzeige.INNENHÖHE];[Anzeige.AUßENHÖHE]|IN\n");
    ASSERT_EQ(r.dialogs.size(), 3u) << r.log;
    // Whole pixels: 80 mm are 302 pixels, 79.9 mm.
    const auto [before, outerBefore] = heights(textOf(r.dialogs[0]));
    EXPECT_NEAR(before, 80, 0.3);
    EXPECT_NEAR(outerBefore, before, 0.01);
    // With the bar the outer size stays and the inner area loses the bar's height.
    const auto [inner, outer] = heights(textOf(r.dialogs[1]));
    const double bar = outer - inner;
    EXPECT_NEAR(outer, outerBefore, 0.01);
    EXPECT_GT(bar, 3) << textOf(r.dialogs[1]);
    EXPECT_LT(bar, 12) << textOf(r.dialogs[1]);
    // E sizes the inner area: the outer height grows by the bar.
    const auto [innerE, outerE] = heights(textOf(r.dialogs[2]));
    EXPECT_NEAR(innerE, 80, 0.3) << textOf(r.dialogs[2]);
    EXPECT_NEAR(outerE, innerE + bar, 0.01) << textOf(r.dialogs[2]);
}

TEST(MenuBarE2E, AnElementAtTheTopSitsBelowTheBar) {
    struct Case {
        const char* what;
        const char* click;  // millimetres below the inner area's top, or in the bar
        const char* log;
    };
    // The label covers the first 5 mm of the inner area.
    const Case cases[] = {
        {"a click 2 mm into the inner area hits the label", "[bar]+2", "L"},
        {"a click into the bar opens the menu and misses the label", "2", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const RunResult r =
            run(dir, kWindow + kMenu +
                         "Element\tOben|L I'Oben' X'0' Y'0' W'60' H'5'\n"
                         "Variable\tbar=[Anzeige.AUßENHÖHE]-[Anzeige.INNENHÖHE]|C\n"
                         "Variable\ty=" +
                         c.click +
                         "|C\nMauszeiger\tAS X'10' Y'[y]' T'1'\nVariable\tSendeTasten={ESC}\n"
                         "Meldung\t[log]|IN\nAbbruch\tC\n"
                         "Marke\tAnzeige_Element_Oben_Klick\nVariable\tlog=[log]L\nZurueck\n");
        ASSERT_FALSE(r.dialogs.empty()) << c.what << "\n" << r.log;
        EXPECT_EQ(textOf(r.dialogs.back()), c.log) << c.what;
    }
}

TEST(MenuBarE2E, TheDrawingStartsBelowTheBar) {
    TempDir dir;
    const RunResult r = run(dir, kWindow + kMenu +
                                     "Grafik\tC'12' F'0' X'0' Y'0' W'10' H'10' R\n"
                                     "Variable\tBILDSPEICHERN %FENSTER(Test)%=w.bmp\n"
                                     "Variable\tBILDSPEICHERN %ANZEIGE(Haupt)%=a.bmp\n"
                                     "Meldung\t[Anzeige.INNENHÖHE]|IN\n");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    const auto shot = readBmp(dir.file("w.bmp"));
    const auto layer = readBmp(dir.file("a.bmp"));
    ASSERT_TRUE(shot && layer) << r.log;
    // The picture of the window is its inner area: the drawing's red box at its top left.
    EXPECT_EQ(shot->at(2, 2), 0xFF0000u);
    EXPECT_EQ(shot->at(60, 2), 0xFFFFFFu);
    // Both are as high as the inner area.
    const int innerPx = static_cast<int>(std::lround(number(textOf(r.dialogs[0])) * 96 / 25.4));
    EXPECT_NEAR(shot->height, innerPx, 1);
    EXPECT_NEAR(layer->height, innerPx, 1);
}

}  // namespace
}  // namespace orbek::test
