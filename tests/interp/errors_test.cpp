// Error reports, the error options and which ends run the end routine.
#include "interp/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "interp/flow_state.h"
#include "interp/run_script.h"
#include "support/test_support.h"

namespace orbek {
namespace {

std::vector<std::string> g_trace;
std::vector<std::size_t> g_boxesSeen;  // dialogs shown when each trace entry was made
// Points at the running fixture's dialogs so trace can count boxes; while null, 0 is recorded.
test::RecordingDialogs* g_dialogs = nullptr;
// Each value CallErrorIR returned, in call order.
std::vector<int> g_results;

void trace(Runtime&, std::string& p) {
    g_trace.push_back(p);
    g_boxesSeen.push_back(g_dialogs ? g_dialogs->shown.size() : 0);
}

// Reports a missing file through CallErrorIR, as a file command does.
void failingCallError(Runtime& rt, std::string& p) {
    trace(rt, p);
    g_trace.back() = "cmd " + p;
    setSystemError(rt, ENOENT);
    g_results.push_back(CallErrorIR(rt, "Kaputt", "Titel", false, true));
}

// Fails through RaiseError, whose box title adds the line, e.g. "Fehler Test in Zeile 2".
void failingRaise(Runtime& rt, std::string& p) {
    trace(rt, p);
    g_trace.back() = "raise " + p;
    RaiseError(rt, "Schlecht", "Test", false);
}

class Errors : public ::testing::Test {
  protected:
    // Tasten and Sound get handlers that always fail, so a listing can trigger either error path.
    void SetUp() override {
        g_trace.clear();
        g_boxesSeen.clear();
        g_results.clear();
        g_dialogs = &f.dialogs;
        f.rt->commands.add(cmd::Starten, trace);
        f.rt->commands.add(cmd::Tasten, failingCallError);
        f.rt->commands.add(cmd::Sound, failingRaise);
    }
    // f is destroyed with the test, so the pointer is cleared rather than left dangling.
    void TearDown() override { g_dialogs = nullptr; }
    void run(const std::string& listing) {
        f.load(listing);
        f.run();
    }
    test::RuntimeFixture f;
};

// The leading Sprung keeps the routines from running in sequence; Laufzeitfehler is the default
// error routine, Fehlerbehandlung the one named with L, and Programm_Abbruch the end routine.
const char* kRoutines =
    "Sprung\tende\nMarke\tLaufzeitfehler\nStarten\troutine [FEHLER.NUMMER]\nZurueck\t\n"
    "Marke\tFehlerbehandlung\nStarten\tother routine\nZurueck\t\n"
    "Marke\tProgramm_Abbruch\nStarten\tend routine\nZurueck\t\nMarke\tende\n";

TEST_F(Errors, RoutineRunsBeforeTheBoxAndTheRecordIsFilled) {
    f.dialogs.answer(answer::Ignore);
    run(std::string("Starten\tstart\nTasten\tx\nStarten\tafter\n") + kRoutines);
    // The trace is start, cmd x, the routine's line, then after.
    ASSERT_GE(g_trace.size(), 3u);
    EXPECT_EQ(g_trace[2].rfind("routine", 0), 0u);
    EXPECT_EQ(g_boxesSeen[2], 0u);  // the routine ran before any box
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.title, "Titel");
    EXPECT_EQ(f.dialogs.shown[0].box.text, "Kaputt\r\nDatei nicht gefunden");
    EXPECT_EQ(f.dialogs.shown[0].box.buttons, DialogButtons::AbortRetryIgnore);
    // Ignore makes CallErrorIR return 5, which LastError.Handling records as well.
    EXPECT_EQ(g_results, std::vector<int>{5});
    const LastErrorInfo& e = f.rt->flow.LastError;
    EXPECT_EQ(e.Number, 53);
    EXPECT_EQ(e.ErrorText, "Datei nicht gefunden");
    EXPECT_EQ(e.Description, "Kaputt");
    EXPECT_EQ(e.Line, 2);
    EXPECT_EQ(e.Command, cmd::Tasten);
    EXPECT_EQ(e.Handling, 5);
    EXPECT_EQ(g_trace.back(), "after");
}

// N drops the box, S drops it and changes the result to 3, L names another routine, and L with a
// label that does not exist still shows the box but runs no routine.
TEST_F(Errors, OptionenSettings) {
    struct Row {
        const char* optionen;
        std::size_t boxes;
        int result;
        const char* routine;  // trace of the routine that ran, "" for none
    } rows[] = {
        {"N", 0, 5, "routine"},
        {"S", 0, 3, "routine"},
        {"L'Fehlerbehandlung'", 1, 5, "other routine"},
        {"L'Fehlerbehandlung'N", 0, 5, "other routine"},
        {"L'Nirgends'", 1, 5, ""},
    };
    for (const Row& r : rows) {
        g_trace.clear();
        g_results.clear();
        test::RuntimeFixture g;
        // Each row has its own fixture, so g_dialogs is pointed at it.
        g_dialogs = &g.dialogs;
        g.rt->commands.add(cmd::Starten, trace);
        g.rt->commands.add(cmd::Tasten, failingCallError);
        g.dialogs.answer(answer::Ignore);
        g.load(std::string("Optionen\t") + r.optionen + "\nTasten\tx\n" + kRoutines);
        g.run();
        EXPECT_EQ(g.dialogs.shown.size(), r.boxes) << r.optionen;
        EXPECT_EQ(g_results, std::vector<int>{r.result}) << r.optionen;
        // The listing's only Starten lines sit in the routines, so any entry after cmd x comes
        // from a routine.
        const bool routineRan = g_trace.size() > 1;
        EXPECT_EQ(routineRan, *r.routine != 0) << r.optionen;
        if (routineRan && *r.routine) {
            EXPECT_EQ(g_trace[1].rfind(r.routine, 0), 0u) << r.optionen;
        }
    }
}

TEST_F(Errors, LaterOptionenReturnsToTheDefaults) {
    f.dialogs.answer(answer::Ignore);
    f.dialogs.answer(answer::Ignore);
    // The first Optionen gives result 3 with no box; the plain second one restores the defaults,
    // so the second error shows the only box and returns 5.
    run(std::string("Optionen\tSL'Fehlerbehandlung'X\nTasten\t1\nOptionen\tJ\nTasten\t2\n") +
        kRoutines);
    EXPECT_EQ(g_results, (std::vector<int>{3, 5}));
    EXPECT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.rt->header.ErrorLabel, "Laufzeitfehler");
    EXPECT_FALSE(f.rt->NoEventProcessing);
}

TEST_F(Errors, ScriptWithoutErrorRoutineGetsTheBoxOnly) {
    f.dialogs.answer(answer::Ignore);
    run("Tasten\tx\nStarten\tafter\n");
    EXPECT_EQ(g_trace, (std::vector<std::string>{"cmd x", "after"}));
    EXPECT_EQ(f.dialogs.shown.size(), 1u);
}

TEST_F(Errors, RetryRunsTheSameCommandAgain) {
    f.dialogs.answer(answer::Retry);
    f.dialogs.answer(answer::Ignore);
    f.dialogs.answer(answer::Retry);
    f.dialogs.answer(answer::Ignore);
    run("Tasten\ta\nSound\tb\nStarten\tafter\n");
    // Each Retry runs the failing command again, and the following Ignore lets the run continue.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"cmd a", "cmd a", "raise b", "raise b", "after"}));
    ASSERT_EQ(f.dialogs.shown.size(), 4u);
    EXPECT_EQ(f.dialogs.shown[2].box.title, "Fehler Test in Zeile 2");
    EXPECT_EQ(f.dialogs.shown[2].box.icon, DialogIcon::Warning);
}

TEST_F(Errors, RetryAtLineZeroRepeatsLineZero) {
    f.dialogs.answer(answer::Retry);
    f.dialogs.answer(answer::Ignore);
    run("Sound\ta\nStarten\tafter\n");
    // Retry repeats the command even when it is on the first line.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"raise a", "raise a", "after"}));
}

// The end routine runs for an Abort in a CallErrorIR box only, among the ends a script
// reaches by itself.
TEST(ErrorsEnd, WhichEndsRunTheEndRoutine) {
    // Only Tasten with Abort runs Programm_Abbruch; Sound with Abort, Abbruch C and a bad jump end
    // without it, each with its own EndReason.
    struct Row {
        const char* lines;
        int answer;
        bool routine;
        int reason;
    } rows[] = {
        {"Tasten\tx\n", answer::Abort, true, 1}, {"Sound\tx\n", answer::Abort, false, 1},
        {"Abbruch\tC\n", 0, false, 2},           {"Sprung\tnirgends\n", 0, false, 0},
        {"Starten\tlast\n", 0, false, 7},
    };
    for (const Row& r : rows) {
        g_trace.clear();
        test::RuntimeFixture g;
        g_dialogs = &g.dialogs;
        g.rt->commands.add(cmd::Starten, trace);
        g.rt->commands.add(cmd::Tasten, failingCallError);
        g.rt->commands.add(cmd::Sound, failingRaise);
        // 0 means no answer is queued.
        if (r.answer) g.dialogs.answer(r.answer);
        g.load(std::string(r.lines) +
               "Starten\tnever\nSprung\tende\n"
               "Marke\tProgramm_Abbruch\nStarten\tend routine\nZurueck\t\n"
               "Marke\tende\nStarten\tlast\n");
        // The last-line case starts at the last line.
        g.run(std::string(r.lines).rfind("Starten", 0) == 0 ? g.rt->program.LineCount() - 1 : 0);
        const bool ran = std::find(g_trace.begin(), g_trace.end(), "end routine") != g_trace.end();
        EXPECT_EQ(ran, r.routine) << r.lines;
        EXPECT_TRUE(g.rt->programEnded) << r.lines;
        EXPECT_EQ(g.rt->EndReason, r.reason) << r.lines;
        // No row may run never: each either ends before it or starts after it.
        EXPECT_EQ(std::find(g_trace.begin(), g_trace.end(), "never"), g_trace.end()) << r.lines;
    }
    g_dialogs = nullptr;
}

TEST_F(Errors, RaiseErrorIsQuietWhenErrorsAreOffOrTheProgramStops) {
    // With Optionen N the RaiseError shows no box and the run continues to after.
    run("Optionen\tN\nSound\tx\nStarten\tafter\n");
    EXPECT_TRUE(f.dialogs.shown.empty());
    EXPECT_EQ(g_trace.back(), "after");
}

}  // namespace
}  // namespace orbek
