// End to end against a logind stand-in on a private session bus: power notices reach the
// script's PowerMeldung routine, and the no-standby switch holds and releases an inhibitor lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

std::string bin(const std::string& name) { return std::string(ORBEK_BINARY_DIR) + "/" + name; }

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

// Runs `lines` under the stand-in; returns what it recorded and the run's result.
std::string runWithLogind(const TempDir& dir, const std::string& lines, RunResult& r) {
    writeScript(dir.file("power.ob3"), "^Power\n°1.3\n" + lines);
    writeFile(dir.file("calls.txt"), "");
    r = runOrbekWith(dir, "power", "", "ORBEK_LOGIND_BUS=session",
                     "/usr/bin/dbus-run-session -- '" + bin("orbek_logind_standin") + "' '" +
                         dir.file("calls.txt") + "' yes");
    return readFile(dir.file("calls.txt"));
}

TEST(PowerE2E, SleepAndWakeReachThePowerRoutineWhileTheLockIsHeld) {
    if (::access("/usr/bin/dbus-run-session", X_OK) != 0) GTEST_SKIP() << "no dbus-run-session";
    TempDir dir;
    RunResult r;
    // The file calls.txt.sleep makes the stand-in send PrepareForSleep(true), then (false).
    const std::string calls =
        runWithLogind(dir,
                      "Variable\tn=0\nVariable\tlog=\nVariable\tSYSTEM.KEINSTANDBY=1\n"
                      "DateiSchreiben\tcalls.txt.sleep|x|L\nWarten\tA'[n]=2'\n"
                      "Variable\tSYSTEM.KEINSTANDBY=0\nWarten\tP'0,3'\n"
                      "Meldung\t[log] [SYSTEM.KEINSTANDBY]|IN\nAbbruch\tC\n"
                      "Marke\tPowerMeldung\nVariable\tn=[n]+1|C\n"
                      "Variable\tlog=[log][SYSTEM.LETZTEPOWERMELDUNG];\nZurueck\n",
                      r);
    EXPECT_EQ(calls, "Inhibit sleep:idle block\nSleep\nReleased\n");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "4;7; 0");  // going to sleep, then awake again
}

// A script without the routine that only reads the last notice still hears the notices.
TEST(PowerE2E, TheLastNoticeIsKeptWithoutAPowerRoutine) {
    if (::access("/usr/bin/dbus-run-session", X_OK) != 0) GTEST_SKIP() << "no dbus-run-session";
    TempDir dir;
    RunResult r;
    runWithLogind(dir,
                  "Variable\tvorher=[System.LetztePowerMeldung]\n"
                  "DateiSchreiben\tcalls.txt.sleep|x|L\nWarten\tP'1'\n"
                  "Meldung\t[vorher];[SYSTEM.LETZTEPOWERMELDUNG]|IN\n",
                  r);
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "0;7");  // nothing yet, then awake again after the sleep
}

TEST(PowerE2E, OnlyTheRefusingBitsTakeTheLockAndOnlyOnce) {
    if (::access("/usr/bin/dbus-run-session", X_OK) != 0) GTEST_SKIP() << "no dbus-run-session";
    struct Case {
        const char* values;  // assigned in turn to SYSTEM.KEINSTANDBY
        const char* calls;   // recorded before the script ends
    } const cases[] = {
        {"4", ""},                                // bits other than 1 and 2 refuse nothing
        {"2;3;1", "Inhibit sleep:idle block\n"},  // one lock however often it is asked for
        {"-1;0", "Inhibit sleep:idle block\nReleased\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        std::string lines;
        std::string v = c.values;
        for (std::size_t from = 0; from <= v.size();) {
            const std::size_t semi = std::min(v.find(';', from), v.size());
            lines += "Variable\tSYSTEM.KEINSTANDBY=" + v.substr(from, semi - from) + "\n";
            from = semi + 1;
        }
        // Time for the stand-in to see a release before the program ends.
        lines += "Warten\tP'0,3'\nMeldung\tfertig|IN\n";
        TempDir dir;
        RunResult r;
        const std::string calls = runWithLogind(dir, lines, r);
        EXPECT_EQ(calls.substr(0, std::string(c.calls).size()), c.calls);
        // A lock still held is released at the latest when the program ends.
        if (std::string(c.calls) == "Inhibit sleep:idle block\n")
            EXPECT_EQ(calls, "Inhibit sleep:idle block\nReleased\n");
        else
            EXPECT_EQ(calls, c.calls);
        ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    }
}

}  // namespace
}  // namespace orbek::test
