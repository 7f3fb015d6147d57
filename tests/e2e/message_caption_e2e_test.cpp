// End to end on a private X server: a message box without a title shows an empty caption, not
// the program's name that Qt gives an untitled window.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "e2e/e2e_support.h"
#include "support/xvfb_display.h"

namespace orbek::test {
namespace {

// A point of the box in millimetres (pixel 512, 344 of the 1024 x 768 screen): without a window
// manager Qt places the box's middle there, a frame's height above the screen's middle.
const std::string kScreenMiddle = "#POSITION=135,47;91";

TEST(MessageCaptionE2E, ABoxWithoutTitleHasAnEmptyCaption) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    writeScript(dir.file("box.ob3"),
                "^Leer\n°1.3\nMeldung\tHallo|N\nDateiSchreiben\tfertig.txt|ja|L\n");
    std::string shown = "ORBEK_HEADLESS=0 QT_QPA_PLATFORM=xcb DISPLAY=" + xvfb.name();
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        shown += std::string(" ASAN_OPTIONS='") + asan + ":strict_string_checks=0'";
    // The box waits for a person: the runtime runs on in the background, its id in pid.txt.
    runOrbekWith(dir, "box", "", shown, "sh -c '\"$0\" \"$@\" & echo $! >pid.txt'");

    // Another script looks at the window in the middle of the screen until the box is there.
    writeScript(dir.file("suche.ob3"), "^Suche\n°1.3\nVariable\tt=[FENSTER.TITEL " + kScreenMiddle +
                                           "]\nDateiSchreiben\tt.txt|[FENSTER.NUMMER];<[t]>|L\n");
    std::string seen;
    for (int attempt = 0; attempt < 60; ++attempt) {
        runOrbekWith(dir, "suche", "", "DISPLAY=" + xvfb.name(), "");
        seen = readFile(dir.file("t.txt"));
        if (!seen.empty() && seen[0] != '0') break;
        ::usleep(250000);
    }
    ASSERT_FALSE(seen.empty() || seen[0] == '0') << "no box on the screen: " << seen;
    EXPECT_NE(seen.find(";<>\r\n"), std::string::npos) << seen;

    // Closing the box (as its close button does) answers OK and the script goes on.
    writeScript(dir.file("zu.ob3"), "^Zu\n°1.3\nVariable\tt=[FENSTER.TITEL " + kScreenMiddle +
                                        "]\nVariable\tFENSTER.SCHLIEßEN=1\n");
    runOrbekWith(dir, "zu", "", "DISPLAY=" + xvfb.name(), "");
    const bool ended = waitForFile(dir.file("fertig.txt"), 10000);
    const pid_t pid = static_cast<pid_t>(std::atol(readFile(dir.file("pid.txt")).c_str()));
    if (!ended && pid > 0) ::kill(pid, SIGTERM);
    EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace orbek::test
