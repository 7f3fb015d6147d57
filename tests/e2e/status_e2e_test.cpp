// End to end, headless: the status window's bar read back from a picture of the window, and
// its cancel button clicked with `Mauszeiger`.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/bitmap_file.h"
#include "ui/status_layout.h"

namespace orbek::test {
namespace {

using namespace statuslayout;

// The bar colour: the classic active caption, as headless runs use it.
constexpr std::uint32_t kBarColour = 0x0A246A;

// How many pixels of the bar's middle row, from its left, have the bar colour.
int barPixels(const Bitmap& b) {
    const int y = kBarTop + kBarHeight / 2;
    int n = 0;
    for (int x = kMarginPx; x < b.width - kMarginPx; ++x)
        if (b.at(x, y) == kBarColour) ++n;
    return n;
}

TEST(StatusE2E, BarAtZeroHalfAndOverFull) {
    TempDir dir;
    writeScript(dir.file("s.ob3"),
                "^Status\n"
                "Status\tKopiere|X'0' Y'0' P'0'\n"
                "Variable\tBILDSPEICHERN %FENSTER(Status)%=s0.bmp\n"
                "Status\t|P'50'\n"
                "Variable\tBILDSPEICHERN %FENSTER(Status)%=s50.bmp\n"
                "Status\t|P'150'\n"
                "Variable\tBILDSPEICHERN %FENSTER(Status)%=s150.bmp\n");
    const RunResult r = runOrbek(dir, "s");
    EXPECT_TRUE(r.dialogs.empty()) << r.log;
    const auto s0 = readBmp(dir.file("s0.bmp")), s50 = readBmp(dir.file("s50.bmp")),
               s150 = readBmp(dir.file("s150.bmp"));
    ASSERT_TRUE(s0 && s50 && s150);
    const int area = s0->width - 2 * kMarginPx;  // 361 pixels
    // Blocks of five units: one gap line every round(5 × area / 100) pixels.
    const int gap = (5 * area + 50) / 100;
    const int gapsInHalf = (area / 2) / gap;
    EXPECT_EQ(barPixels(*s0), 0);
    EXPECT_NEAR(barPixels(*s50), area / 2 - gapsInHalf, 1);
    EXPECT_EQ(barPixels(*s150), area - (area - 1) / gap);  // full, less the gap lines
    EXPECT_EQ(s150->at(kMarginPx + gap, kBarTop + 1), s0->at(kMarginPx + gap, kBarTop + 1));
}

// Millimetres of a pixel position at 96 dots per inch, with a decimal comma.
std::string mm(int px) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", px * 25.4 / 96);
    std::string s = b;
    s[s.find('.')] = ',';
    return s;
}

// The cancel button, clicked inside; the window sits at the screen's top left.
std::string clickCancel() {
    return "Mauszeiger\tAS X'" + mm(60) + "' Y'" + mm(kButtonTop + kButtonHeight / 2) + "' T'1'\n";
}

TEST(StatusE2E, CancelButtonEndsUnlessTheRoutineSaysNo) {
    struct Row {
        const char* what;
        const char* options;
        const char* routine;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"ends", "", "", {"Abbruch"}},
        {"kept by the routine", "", "Variable\tStatus_KeinAbbruch=1\n", {"Abbruch", "weiter 0"}},
        {"only the event with R", " R", "", {"Abbruch", "weiter 0"}},
    };
    for (const Row& row : rows) {
        TempDir dir;
        writeScript(dir.file("s.ob3"),
                    std::string("^Status\nStatus\tBitte warten|X'0' Y'0' P'10'") + row.options +
                        "\n" + clickCancel() +
                        "Meldung\tweiter [Status_KeinAbbruch]|IN\nAbbruch\tC\n"
                        "Marke\tStatus_Abbruch\nMeldung\tAbbruch|IN\n" +
                        row.routine + "Zurueck\n");
        const RunResult r = runOrbek(dir, "s");
        ASSERT_EQ(r.dialogs.size(), row.messages.size()) << row.what << "\n" << r.log;
        for (std::size_t i = 0; i < row.messages.size(); ++i)
            EXPECT_NE(r.dialogs[i].find("\"text\":\"" + row.messages[i] + "\""), std::string::npos)
                << row.what << ": " << r.dialogs[i];
    }
}

// Esc in the status window takes the button's way: Status_KeinAbbruch is 0 when the routine
// runs, the program ends through its end routine unless the routine says no, and a disabled
// button ignores the key as well.
TEST(StatusE2E, EscPressesTheCancelButton) {
    struct Row {
        const char* what;
        const char* options;
        const char* routine;
        std::vector<std::string> messages;
    };
    const Row rows[] = {
        {"ends through the end routine", "", "", {"Abbruch 0", "Ende 1"}},
        {"kept by the routine", "", "Variable\tStatus_KeinAbbruch=1\n", {"Abbruch 0", "weiter 0"}},
        {"only the event with R", " R", "", {"Abbruch 0", "weiter 0"}},
        {"a disabled button ignores Esc", " N", "", {"weiter "}},
    };
    for (const Row& row : rows) {
        TempDir dir;
        // A click on the main text makes the status window the active one.
        writeScript(dir.file("s.ob3"),
                    std::string("^Status\nStatus\tBitte warten|X'0' Y'0' P'10'") + row.options +
                        "\nMauszeiger\tAS X'" + mm(60) + "' Y'" + mm(kTextTop + 2) +
                        "' T'1'\nVariable\tSendeTasten={ESC}\n"
                        "Meldung\tweiter [Status_KeinAbbruch]|IN\nAbbruch\tC\n"
                        "Marke\tStatus_Abbruch\nMeldung\tAbbruch [Status_KeinAbbruch]|IN\n" +
                        row.routine +
                        "Zurueck\nMarke\tProgramm_Abbruch\nMeldung\tEnde "
                        "[Skript.Endegrund]|IN\nZurueck\n");
        const RunResult r = runOrbek(dir, "s");
        ASSERT_EQ(r.dialogs.size(), row.messages.size()) << row.what << "\n" << r.log;
        for (std::size_t i = 0; i < row.messages.size(); ++i)
            EXPECT_NE(r.dialogs[i].find("\"text\":\"" + row.messages[i] + "\""), std::string::npos)
                << row.what << ": " << r.dialogs[i];
    }
}

}  // namespace
}  // namespace orbek::test
