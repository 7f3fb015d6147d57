// End to end, in real time: waits that return to the event loop, interval calls, functions and
// JScript in the built executable.
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

std::string textOf(const std::string& json) {
    const std::size_t from = json.find("\"text\":\"") + 8;
    return json.substr(from, json.find('"', from) - from);
}

TEST(EventsE2E, AsynchronousPauseResumesFromTheEventLoop) {
    TempDir dir;
    writeScript(dir.file("pause.ob3"),
                "^Pause\nMeldung\tvor|IN\nWarten\tP'0,3'\nMeldung\tnach|IN\n");
    const auto start = std::chrono::steady_clock::now();
    RunResult r = runOrbek(dir, "pause");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[1]), "nach");
    EXPECT_GE(ms, 300);
    EXPECT_EQ(r.exitCode, 0);
}

TEST(EventsE2E, EndlessWaitServesAnIntervalCallUntilItEnds) {
    TempDir dir;
    writeScript(dir.file("takt.ob3"),
                "^Takt\nVariable\tn=0\nAufruf\tTick|[n]<3|I S V'0,05'\nWarten\tE\n"
                "Marke\tTick\nVariable\tn=[n]+1|C\nMeldung\tTick [n]|IN\nAbbruch\tB'[n]=3' C\n"
                "Zurueck\n");
    RunResult r = runOrbek(dir, "takt");
    ASSERT_EQ(r.dialogs.size(), 3u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[2]), "Tick 3");
    EXPECT_EQ(r.exitCode, 0);
}

// The main run's pause ends while an interval routine blocks in a wait of its own: the main run
// goes on only after the routine has returned, not nested inside it, where it would take over
// the routine's run state and stop its timer from firing again.
TEST(EventsE2E, APauseEndingDuringAnEventRoutineResumesAfterTheRoutine) {
    TempDir dir;
    writeScript(dir.file("nest.ob3"),
                "^Nest\nVariable\tx=0\nAufruf\tRoutine||I V'1'\nWarten\tP'2'\n"
                "Meldung\tnach der Pause [x]|IN\nAbbruch\tC\n"
                "Marke\tRoutine\nVariable\tx=1\nWarten\tP'4'B\nVariable\tx=2\nZurueck\n");
    RunResult r = runOrbek(dir, "nest");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "nach der Pause 2");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(EventsE2E, FunctionsFromBracketsAndFiles) {
    TempDir dir;
    writeScript(dir.file("bib.ob3"),
                "^Bib\nMarke\tFunktion.Doppel(x)\nVariable\tFunktion.Doppel=[x]*2|C\nZurueck\n"
                "Marke\tHallo\nMeldung\tHallo aus bib|IN\n");
    writeScript(dir.file("haupt.ob3"),
                "^Haupt\nFunktion\tHallo|bib.ob3||\n"
                "Meldung\t[Funktion.Doppel(21)] [Funktion.Summe(300)]|IN\nAbbruch\tC\n"
                "Marke\tFunktion.Summe(n)\nWenn\t[n]<1\nVariable\tFunktion.Summe=0\nSonst\n"
                "Variable\tm=[n]-1|C\nVariable\tFunktion.Summe=[n]+[Funktion.Summe([m])]|C\n"
                "EndeWenn\nZurueck\n");
    RunResult r = runOrbek(dir, "haupt");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "Hallo aus bib");
    EXPECT_EQ(textOf(r.dialogs[1]), "42 45150");
}

TEST(EventsE2E, JScriptCallsALabelAndReportsErrors) {
    TempDir dir;
    writeScript(dir.file("js.ob3"),
                "^JS\nVariable\twer=Skript\nFunktion\tMain||Aufruf('L'); Var('wer', 'JS')|J\n"
                "Funktion\tMain||nichtDa()|J\nMeldung\t[wer]|IN\nAbbruch\tC\n"
                "Marke\tL\nMeldung\tL von [wer]|IN\nZurueck\n");
    RunResult r = runOrbek(dir, "js", "1\n5\n");  // OK, then Ignore the script error
    ASSERT_EQ(r.dialogs.size(), 3u) << r.log;
    EXPECT_EQ(textOf(r.dialogs[0]), "L von Skript");
    EXPECT_TRUE(contains(r.dialogs[1], "Zeile 1, Spalte")) << r.dialogs[1];
    EXPECT_TRUE(contains(r.dialogs[1], "nichtDa")) << r.dialogs[1];
    EXPECT_EQ(textOf(r.dialogs[2]), "JS");
}

}  // namespace
}  // namespace orbek::test
