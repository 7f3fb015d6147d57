// End to end: Qt is loaded only by scripts that need it, and then works as before. The
// dynamic loader's own trace (LD_DEBUG=libs) tells which libraries a run loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

struct LoadCase {
    const char* name;
    const char* lines;
    const char* answers;
    const char* lastBox;  // the text of the last box
    bool qtLoaded;
};

const LoadCase kLoadCases[] = {
    {"a console script with a box, a wait and a computation",
     "Variable\ta=[Datum]\nWarten\tP'0,03'\nVariable\tb=6*7|C\nMeldung\t[b]|IN\n", "", "42", false},
    {"a window, the width as the window layer measures it",
     "Fenster\t|G'A' W'50' H'30'\nMeldung\t[Anzeige.Breite]|IN\n", "", "50,00625", true},
    // The service list comes over the system bus: Qt arrives during the run, between ticks of
    // an interval call, whose timer the Qt event loop takes over.
    {"the service list in the middle of the run, between timer ticks",
     "Variable\tn=0\nAufruf\tTick|[n]<9|I S V'0,05'\nWarten\tP'0,12'\n"
     "Variable\td=[WMI.ABFRAGE(SELECT Name FROM Win32_Service)]\nWarten\tE\n"
     "Marke\tTick\nVariable\tn=[n]+1|C\nMeldung\tTick [n]|IN\nAbbruch\tB'[n]=5' C\nZurueck\n",
     "", "Tick 5", true},
};

// The libraries the dynamic loader traced as loaded, one trace file per process.
std::string loaderTrace(const TempDir& dir) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("ld.", 0) == 0) all += readFile(entry.path());
    return all;
}

std::string lastText(const std::string& box) {
    const std::string key = "\"text\":\"";
    const std::size_t b = box.find(key);
    if (b == std::string::npos) return {};
    return box.substr(b + key.size(), box.find('"', b + key.size()) - b - key.size());
}

TEST(QtLoadingE2E, QtIsLoadedOnlyWhenTheScriptNeedsIt) {
    for (const LoadCase& c : kLoadCases) {
        TempDir dir;
        writeScript(dir.file("s.ob3"), std::string("^Laden\n°1.3\n") + c.lines);
        // No session bus: nothing publishes the script over DDE.
        const std::string env =
            "DBUS_SESSION_BUS_ADDRESS= XDG_RUNTIME_DIR=/nonexistent "
            "LD_DEBUG=libs LD_DEBUG_OUTPUT='" +
            dir.file("ld") + "'";
        RunResult r = runOrbekWith(dir, "s", c.answers, env, "");
        ASSERT_FALSE(r.dialogs.empty()) << c.name << "\n" << r.log;
        EXPECT_EQ(lastText(r.dialogs.back()), c.lastBox) << c.name << "\n" << r.log;
        EXPECT_EQ(r.exitCode, 0) << c.name;
        const std::string trace = loaderTrace(dir);
        ASSERT_NE(trace.find("libc.so"), std::string::npos) << c.name << ": no loader trace";
        EXPECT_EQ(trace.find("libQt6Core") != std::string::npos, c.qtLoaded) << c.name;
    }
}

}  // namespace
}  // namespace orbek::test
