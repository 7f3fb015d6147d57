// End to end, headless: built-in values read in brackets: the colour number of a colour
// text and the pointer items of BILDSCHIRM after the script placed the pointer.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

// Runs the lines after a title and gives what they wrote to aus.txt.
std::string written(const std::string& lines) {
    TempDir dir;
    writeScript(dir.file("s.ob3"), "^Werte\n°1.3\n" + lines);
    const RunResult r = runOrbek(dir, "s");
    if (r.exitCode != 0) return "exit " + std::to_string(r.exitCode) + " " + r.log;
    return readFile(dir.file("aus.txt"));
}

TEST(BuiltinValuesE2E, ObFarbeGivesTheColourNumberOfASpecification) {
    // A palette number, a colour number with "$" (an expression), a system colour of the
    // classic scheme (window background) and a palette number out of range.
    EXPECT_EQ(written("DateiSchreiben\taus.txt|[OBFARBE 12];[OBFARBE 9];[OBFARBE $256*255];"
                      "[OBFARBE W5];[OBFARBE 99]|L\n"),
              "255;16711680;65280;16777215;0\r\n");
}

// The pointer the targets place is the one the items read, with and without a window of the
// runtime; millimetres are rounded to 6 decimals (15 twips per pixel, 56.692913 twips per mm).
TEST(BuiltinValuesE2E, PointerItemsReadWhatTheTargetsSet) {
    const std::string place =
        "Variable\tBILDSCHIRM.MAUSXP=100\nVariable\tBILDSCHIRM.MAUSYP=50\n"
        "DateiSchreiben\taus.txt|[BILDSCHIRM.MAUSXP];[BILDSCHIRM.MAUSYP];[BILDSCHIRM.MAUSX];"
        "[BILDSCHIRM.MAUSY]|A\n"
        "Variable\tBILDSCHIRM.MAUSX=50\nVariable\tBILDSCHIRM.MAUSY=20\n"
        "DateiSchreiben\taus.txt|[BILDSCHIRM.MAUSXP];[BILDSCHIRM.MAUSYP]|A\n";
    const std::string expected = "100;50;26,458334;13,229167\r\n189;76\r\n";
    EXPECT_EQ(written(place), expected) << "without a window";
    EXPECT_EQ(written("Fenster\t|G'A' X'0' Y'0' W'100' H'60'\n" + place), expected)
        << "with a window";
}

}  // namespace
}  // namespace orbek::test
