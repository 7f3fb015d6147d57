// End to end on a private X server: files dragged from another program onto a text field with
// the XDND protocol, accepted or refused by the drop mask.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/xvfb_display.h"

namespace orbek::test {
namespace {

std::string bin(const std::string& name) { return std::string(ORBEK_BINARY_DIR) + "/" + name; }

// Drags `files` onto the middle of the text field (35, 15 mm from the screen's corner = 132, 57
// pixels) and gives what the drag source saw.
std::string dragOnto(const TempDir& dir, const std::string& result,
                     const std::vector<std::string>& files) {
    std::vector<std::string> args = {dir.file(result), "132", "57"};
    for (const std::string& f : files) args.push_back(dir.file(f));
    const pid_t source = startProgram(bin("orbek_dnd_source"), args);
    if (source <= 0) return "<not started>";
    const int rc = waitProgram(source, 20000);
    if (rc != 0) return "<exit " + std::to_string(rc) + ">";
    return readFile(dir.file(result));
}

TEST(DropE2E, TheMaskDecidesOnTheFirstFile) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    for (const char* f : {"bild.bmp", "brief.txt"}) writeFile(dir.file(f), "x");
    // The script shows a text field, tells the test it is there, and ends after the first drop
    // that reaches it.
    writeScript(dir.file("drop.ob3"),
                "^Drop\n°1.3\nVariable\tDropDateiMaske=*.doc; *.TXT\n"
                "Fenster\tZiel|G'Haupt' X'0' Y'0' W'80' H'40'\n"
                "Element\t|T I'F' X'10' Y'10' W'50' H'10'\n"
                "Warten\tP'0,3'\nDateiSchreiben\tbereit.txt|ja|L\nWarten\tE\n"
                "Marke\tAnzeige_Element_F_Drop\n"
                "DateiSchreiben\tdrop.txt|[DragDateiAnzahl];[DropDateiname];"
                "[DropDateiname2]|L\nAbbruch\tC\n");
    ScopedEnv env;
    env.set("DISPLAY", xvfb.name());
    std::string environment = "ORBEK_HEADLESS=0 QT_QPA_PLATFORM=xcb DISPLAY=" + xvfb.name() +
                              " XDG_DATA_HOME='" + dir.path() + "/.xdg'";
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        environment += std::string(" ASAN_OPTIONS='") + asan + ":strict_string_checks=0'";
    // Each drag goes to a runtime of its own: two drags in a row from the same helper window id
    // can reach the toolkit before it has taken the first one's leave.
    const auto startRuntime = [&] {
        std::remove(dir.file("bereit.txt").c_str());
        const pid_t runtime =
            startProgram("/bin/sh", {"-c", "cd '" + dir.path() + "' && exec env " + environment +
                                               " '" + orbekExe() + "' drop >>run.log 2>&1"});
        EXPECT_TRUE(waitForFile(dir.file("bereit.txt"), 20000)) << readFile(dir.file("run.log"));
        return runtime;
    };

    // A bitmap first: refused, although the second file is a text file.
    pid_t runtime = startRuntime();
    ASSERT_GT(runtime, 0);
    EXPECT_EQ(dragOnto(dir, "erster.txt", {"bild.bmp", "brief.txt"}), "refused");
    ::kill(runtime, SIGKILL);
    waitProgram(runtime, 20000);
    EXPECT_EQ(readFile(dir.file("drop.txt")), "");

    runtime = startRuntime();
    ASSERT_GT(runtime, 0);
    EXPECT_EQ(dragOnto(dir, "zweiter.txt", {"brief.txt", "bild.bmp"}), "accepted");
    const int rc = waitProgram(runtime, 20000);
    if (rc < 0) ::kill(runtime, SIGKILL);
    EXPECT_EQ(rc, 0) << readFile(dir.file("run.log"));
    EXPECT_EQ(readFile(dir.file("drop.txt")),
              "2;" + dir.file("brief.txt") + ";" + dir.file("bild.bmp") + "\r\n");
}

}  // namespace
}  // namespace orbek::test
