// End to end, headless on the offscreen platform: display windows and elements made by
// scripts, read back through brackets.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

// Runs a listing and gives the text of its only message box.
std::string messageOf(const std::string& listing, int* exitCode = nullptr) {
    TempDir dir;
    writeScript(dir.file("s.ob3"), listing);
    RunResult r = runOrbek(dir, "s");
    if (exitCode) *exitCode = r.exitCode;
    if (r.dialogs.empty()) return "<no dialog> " + r.log;
    return textOf(r.dialogs.back());
}

TEST(WindowE2E, GeometryInMillimetresReadsBackToTwoDecimals) {
    // 10 mm are 37.8 pixels; the window sits on whole pixels (38 px = 10,05 mm).
    EXPECT_EQ(messageOf("^W\nFenster\tHallo|G'Haupt' X'10' Y'20' W'100' H'50'\n"
                        "Meldung\t[Anzeige.X];[Anzeige.Y];[Anzeige.ID];[Anzeige.TITEL]|IN\n"),
              "10,05;20,11;Haupt;Hallo");
}

}  // namespace
}  // namespace orbek::test
