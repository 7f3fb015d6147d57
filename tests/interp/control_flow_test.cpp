// Control flow end to end: jumps, calls and returns, If-blocks, loops, the conditional break,
// the call-stack limit and the flags that nested runs must leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/flow_state.h"
#include "interp/interrupt.h"
#include "interp/run_script.h"
#include "support/test_support.h"

namespace orbek {
namespace {

// `Starten` records its substituted parameter; a runaway loop is stopped after 200 records so
// that a fault shows as a failure, not as a hanging test.
std::vector<std::string> g_trace;
// Stores rt.run.InInterruptRoutine beside each trace entry; the nested tests expect 0 for lines of
// the main run and -1 for lines inside an interrupt routine.
std::vector<std::int16_t> g_inRoutine;

// Starten handler: the parameter arrives already substituted, so Starten\t[i] records the
// counter's value, e.g. "2"; once more than 200 entries exist it sets StopRequested.
void trace(Runtime& rt, std::string& p) {
    g_trace.push_back(p);
    g_inRoutine.push_back(rt.run.InInterruptRoutine);
    if (g_trace.size() > 200) rt.StopRequested = true;
}

// Lets expectations be written as T({"a", "b"}) or T({}) and compared with g_trace directly.
std::vector<std::string> T(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

class ControlFlow : public ::testing::Test {
  protected:
    // The globals outlive each test, so they are cleared before the fresh fixture gets the Starten
    // handler.
    void SetUp() override {
        g_trace.clear();
        g_inRoutine.clear();
        f.rt->commands.add(cmd::Starten, trace);
    }
    // Returns a copy of g_trace; tests that build a second fixture clear g_trace themselves, since
    // only SetUp does it here.
    std::vector<std::string> run(const std::string& listing) {
        f.load(listing);
        f.run();
        return g_trace;
    }
    test::RuntimeFixture f;
};

// Rows show that a text comparison after " ignores case (abc=ABC jumps, abc=abd does not), that F
// turns a false 1=2 into a jump and that an empty text with T jumps.
TEST_F(ControlFlow, SprungConditions) {
    struct Row {
        const char* parameter;
        bool jumps;
    } rows[] = {
        {"ziel", true},      {"ziel|0", true},  // shorter than two characters: true
        {"ziel|x", true},    {"ziel|\"abc=ABC", true}, {"ziel|\"abc=abd", false},
        {"ziel|1=2", false}, {"ziel|2>1", true},       {"ziel|1=2|F", true},
        {"ziel||T", true},  // empty text with T
    };
    for (const Row& r : rows) {
        g_trace.clear();
        // A fresh fixture per row keeps one row's variables and end state out of the next.
        test::RuntimeFixture g;
        g.rt->commands.add(cmd::Starten, trace);
        g.load(std::string("Sprung\t") + r.parameter +
               "\nStarten\tskipped\nMarke\tziel\nStarten\tend\n");
        g.run();
        EXPECT_EQ(g_trace, r.jumps ? T({"end"}) : T({"skipped", "end"})) << r.parameter;
        // Jump or not, every row runs off the end of the listing and must end with the same
        // EndReason.
        EXPECT_EQ(g.rt->EndReason, 7) << r.parameter;
    }
}

TEST_F(ControlFlow, LabelLookupRules) {
    // The later of two labels that differ in case only; a line number target.
    EXPECT_EQ(run("Sprung\tende\nMarke\tENDE\nStarten\tfirst\nMarke\tEnde\nStarten\tsecond\n"),
              T({"second"}));
    g_trace.clear();
    test::RuntimeFixture g;
    g.rt->commands.add(cmd::Starten, trace);
    g.load("Sprung\t#2\nStarten\tskipped\nStarten\tline2\nStarten\tline3\n");
    g.run();
    EXPECT_EQ(g_trace, T({"line3"}));  // execution goes on after the target line
}

// A label ending in * takes any call target with that prefix, so Aufruf Element_5 runs the block
// under Element_* and its Zurueck resumes after the call.
TEST_F(ControlFlow, WildcardLabelTakesTheCall) {
    EXPECT_EQ(run("Aufruf\tElement_5\nStarten\tback\nSprung\tende\n"
                  "Marke\tElement_*\nStarten\tsub\nZurueck\t\nMarke\tende\n"),
              T({"sub", "back"}));
}

// An unknown jump target shows one box and ends the run before the next line, with an EndReason
// unlike that of a run that simply finishes.
TEST_F(ControlFlow, JumpTargetMissingEndsTheProgram) {
    EXPECT_TRUE(run("Sprung\tnix\nStarten\tnever\n").empty());
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.title, test::cp("Ungültiges Sprungziel!"));
    EXPECT_EQ(f.dialogs.shown[0].box.text, "Sprungmarke\r\nnix\r\nMarke nicht gefunden!");
    EXPECT_TRUE(f.rt->programEnded);
    EXPECT_NE(f.rt->EndReason, 7);
}

// Zurueck 1=2 inside b does not return because its condition fails; the plain Zurueck after it
// does. Aufruf fehlt|1|R names no label, yet with R the run goes on to after R.
TEST_F(ControlFlow, CallsAndReturns) {
    EXPECT_EQ(run("Aufruf\ta\nStarten\tmain\nAufruf\tfehlt|1|R\nStarten\tafter R\nSprung\tende\n"
                  "Marke\ta\nStarten\tin a\nAufruf\tb\nStarten\tback in a\nZurueck\t\n"
                  "Marke\tb\nStarten\tin b\nZurueck\t1=2\nZurueck\t\nMarke\tende\n"),
              T({"in a", "in b", "back in a", "main", "after R"}));
    EXPECT_TRUE(f.rt->flow.CallStack.empty());
}

// An unknown call target is reported as a subroutine; in the second fixture a Zurueck with an
// empty call stack ends the run before the next line.
TEST_F(ControlFlow, CallTargetMissingAndReturnWithoutCall) {
    EXPECT_TRUE(run("Aufruf\tnix\nStarten\tnever\n").empty());
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.text, "Unterprogramm\r\nnix\r\nMarke nicht gefunden!");

    g_trace.clear();
    test::RuntimeFixture g;
    g.rt->commands.add(cmd::Starten, trace);
    g.load("Zurueck\t\nStarten\tnever\n");
    g.run();
    EXPECT_TRUE(g_trace.empty());
    ASSERT_EQ(g.dialogs.shown.size(), 1u);
    EXPECT_EQ(g.dialogs.shown[0].box.title, "Aufruf fehlt!");
    EXPECT_EQ(g.dialogs.shown[0].box.text, test::cp("'Zurück' ohne Aufruf!"));
    EXPECT_TRUE(g.rt->programEnded);
}

// Sonst with a condition acts as ElseIf, a bare Sonst as Else. [v] is never set, so the ElseIf
// compares an empty text with b and fails, and a false Wenn lands in else.
TEST_F(ControlFlow, IfBlocks) {
    const std::string block =
        "Starten\tif\nSonst\t\"[v]="
        "b\nStarten\telseif\nSonst\nStarten\telse\nEndeWenn\nStarten\tend\n";
    struct Row {
        const char* condition;
        std::vector<std::string> expected;
    } rows[] = {
        {"\"a=a", T({"if", "end"})},
        {"\"a=x", T({"else", "end"})},
        {"1=1", T({"if", "end"})},
    };
    for (const Row& r : rows) {
        g_trace.clear();
        test::RuntimeFixture g;
        g.rt->commands.add(cmd::Starten, trace);
        g.load(std::string("Wenn\t") + r.condition + "\n" + block);
        g.run();
        EXPECT_EQ(g_trace, r.expected) << r.condition;
    }
    // ElseIf taken; a nested block inside a skipped branch does not end the outer one.
    g_trace.clear();
    EXPECT_EQ(run("Wenn\t\"a=x\nWenn\t1\nStarten\tnested\nSonst\nStarten\tnested else\nEndeWenn\n"
                  "Sonst\t\"b=b\nStarten\telseif\nSonst\nStarten\telse\nEndeWenn\nStarten\tend\n"),
              T({"elseif", "end"}));
}

// The condition fails and no EndeWenn follows, so the search for the block end reaches the end of
// the listing; the run must stop there rather than start over.
TEST_F(ControlFlow, IfWithoutEndEndsInsteadOfLooping) {
    EXPECT_EQ(run("Starten\tstart\nWenn\t\"a=b\nStarten\tinside\n"), T({"start"}));
    EXPECT_TRUE(f.rt->programEnded);
}

// The text before the colon becomes the box title and the rest its text; the queued Cancel ends
// the run with EndReason 2 before any later line runs.
TEST_F(ControlFlow, CancelInAnIfQuestionEndsWithReason2) {
    f.dialogs.answer(answer::Cancel);
    EXPECT_TRUE(run("Wenn\tTitel:Weiter?|J\nStarten\tyes\nEndeWenn\nStarten\tend\n").empty());
    EXPECT_EQ(f.rt->EndReason, 2);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.title, "Titel");
    EXPECT_EQ(f.dialogs.shown[0].box.text, "Weiter?");
    EXPECT_EQ(f.dialogs.shown[0].box.buttons, DialogButtons::YesNoCancel);
}

// Z names the counter, S, E and W give start, end and step, with a decimal comma. E.g. S0 E5 W2
// runs 0, 2, 4 and leaves i at 6, the first value past E; S5 with E1 never runs the body and
// leaves 5.
TEST_F(ControlFlow, CounterLoops) {
    struct Row {
        const char* options;
        std::vector<std::string> expected;
        const char* after;
    } rows[] = {
        {"Z'i'S'1'E'3'", T({"1", "2", "3"}), "4"},
        {"Z'i'W'2'S'0'E'5'", T({"0", "2", "4"}), "6"},
        {"W'2'Z'i'S'0'E'2'", T({"0", "1", "2"}), "3"},  // Z sets the step back to 1
        {"Z'i'W'-1'S'3'E'1'", T({"3", "2", "1"}), "0"},
        {"Z'[i]'S'1'E'2'", T({"1", "2"}), "3"},
        {"Z'i'S'0,5'E'1,5'W'0,5'", T({"0,5", "1", "1,5"}), "2"},
        {"Z'i'S'5'E'1'", T({}), "5"},
    };
    for (const Row& r : rows) {
        g_trace.clear();
        test::RuntimeFixture g;
        g.rt->commands.add(cmd::Starten, trace);
        g.load(std::string("Schleife\t|") + r.options + "\nStarten\t[i]\nSchleifenEnde\n");
        g.run();
        EXPECT_EQ(g_trace, r.expected) << r.options;
        EXPECT_EQ(g.rt->vars.GetVar("i"), r.after) << r.options;
    }
}

TEST_F(ControlFlow, NestedLoopsConditionsAndBreaks) {
    EXPECT_EQ(run("Schleife\t|Z'i'S'1'E'2'\nSchleife\t|Z'j'S'1'E'2'\nStarten\t[i][j]\n"
                  "SchleifenEnde\nSchleifenEnde\nStarten\tend\n"),
              T({"11", "12", "21", "22", "end"}));
    g_trace.clear();
    test::RuntimeFixture g;
    g.rt->commands.add(cmd::Starten, trace);
    // SchleifenEnde with a condition leaves; Abbruch S leaves only when its condition holds.
    g.load(
        "Schleife\t|Z'i'S'1'E'9'\nStarten\t[i]\nAbbruch\tB'[i]=3'S\nSchleifenEnde\t[i]=5\n"
        "Starten\tend [i]\n");
    g.run();
    // For i=3 the Starten runs before Abbruch leaves, so 3 is traced and i keeps 3; the
    // SchleifenEnde condition [i]=5 is never reached.
    EXPECT_EQ(g_trace, T({"1", "2", "3", "end 3"}));
}

TEST_F(ControlFlow, AbbruchOptions) {
    // M alone shows a warning box titled Abbruch and lets the run go on to the next line.
    EXPECT_EQ(run("Abbruch\tM'Fertig'\nStarten\tgoes on\n"), T({"goes on"}));
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.title, "Abbruch");
    EXPECT_EQ(f.dialogs.shown[0].box.text, "Fertig");
    EXPECT_EQ(f.dialogs.shown[0].box.icon, DialogIcon::Warning);

    g_trace.clear();
    test::RuntimeFixture g;
    g.rt->commands.add(cmd::Starten, trace);
    g.load(
        "Wenn\t1\nStarten\tin\nAbbruch\tL\nStarten\tskipped\nEndeWenn\nAbbruch\tB'1=2'C\n"
        "Abbruch\tTB'x=X'C\nStarten\tnever\n");
    g.run();
    // Neither skipped, after Abbruch L, nor never, after the last Abbruch, runs; the run ends with
    // EndReason 2, as a Cancel does.
    EXPECT_EQ(g_trace, T({"in"}));
    EXPECT_TRUE(g.rt->programEnded);
    EXPECT_EQ(g.rt->EndReason, 2);
}

// X selects what is enumerated, P the pattern and Z the variable for each item; *.txt matches
// A.TXT regardless of case, and X'2' adds the directory sub.txt.
TEST_F(ControlFlow, FileEnumeration) {
    test::TempDir dir;
    for (const char* name : {"b.txt", "A.TXT", "2024", "c.doc"})
        test::writeFile(dir.file(name), "x");
    ::mkdir(dir.file("sub.txt").c_str(), 0755);
    struct Row {
        std::string options;
        std::vector<std::string> expected;
    } rows[] = {
        {"X'1'P'" + dir.path() + "/*.txt'", T({"A.TXT", "b.txt"})},
        {"X'2'P'" + dir.path() + "/*.txt'", T({"A.TXT", "b.txt", "sub.txt"})},
        // An item that looks like a number is not counted up and does not end the loop.
        {"X'1'P'" + dir.path() + "/*'", T({"2024", "A.TXT", "b.txt", "c.doc"})},
        {"X'1'P'" + dir.path() + "/*.none'", T({})},
        {"X'4'P'HKEY_CURRENT_USER\\Software'", T({})},
    };
    for (const Row& r : rows) {
        g_trace.clear();
        test::RuntimeFixture g;
        g.rt->commands.add(cmd::Starten, trace);
        g.load("Schleife\t|Z'f'" + r.options + "\nStarten\t[f]\nSchleifenEnde\nStarten\tend\n");
        g.run();
        // Appending end makes every row, even one with no items, prove that the loop terminates.
        std::vector<std::string> expected = r.expected;
        expected.push_back("end");
        EXPECT_EQ(g_trace, expected) << r.options;
    }
}

// A host that runs an interrupt routine from its event processing when asked to.
struct EventHost : Host {
    Runtime* rt = nullptr;
    std::string routine;
    // Fires only while CurrentLine equals this value; a negative value allows any line.
    int atLine = -1;
    bool afterLoopEnd = false;  // only right after a SchleifenEnde jumped back
    int times = 0;
    bool noRepeatCheck = false;
    // When all conditions hold it starts the routine; times drops before Interrupt runs, so event
    // processing inside the routine already sees the lower count and times 1 fires only once.
    void processEvents() override {
        if (rt && times > 0 && (atLine < 0 || rt->CurrentLine == atLine) &&
            (!afterLoopEnd || rt->run.LoopReturn != 0)) {
            --times;
            Interrupt(*rt, routine, 1, noRepeatCheck);
        }
    }
    std::int64_t nowMs() override { return 0; }
};

// After SchleifenEnde jumps back for i=2, Tick runs its own loop; the outer loop must still
// finish, giving 1, tick, 2 with only tick recorded inside a routine.
TEST(ControlFlowNested, RoutineBetweenLoopEndAndLoopStartKeepsTheLoopGoing) {
    g_trace.clear();
    g_inRoutine.clear();
    test::RecordingDialogs d;
    EventHost host;
    Runtime rt(d, host);
    rt.commands.add(cmd::Starten, trace);
    test::RuntimeFixture loader;
    loader.load(
        "Schleife\t|Z'i'S'1'E'2'\nStarten\t[i]\nSchleifenEnde\nSprung\tende\n"
        "Marke\tTick\nSchleife\t|Z'k'S'1'E'1'\nStarten\ttick\nSchleifenEnde\nZurueck\t\n"
        "Marke\tende\n");
    rt.program = loader.rt->program;
    host.rt = &rt;
    host.routine = "Tick";
    host.afterLoopEnd = true;
    host.times = 1;
    RunScript(rt, 0, 1);
    EXPECT_EQ(g_trace, T({"1", "tick", "2"}));
    EXPECT_EQ(g_inRoutine, (std::vector<std::int16_t>{0, -1, 0}));
}

// A is started directly and B interrupts it at atLine; a2 must still count as inside a routine,
// and only the end of A sets InInterruptRoutine back to 0.
TEST(ControlFlowNested, RoutineInsideRoutineKeepsTheOuterMarkedAsRoutine) {
    g_trace.clear();
    g_inRoutine.clear();
    test::RecordingDialogs d;
    EventHost host;
    Runtime rt(d, host);
    rt.commands.add(cmd::Starten, trace);
    test::RuntimeFixture loader;
    loader.load(
        "Starten\tmain\nSprung\tende\n"
        "Marke\tA\nStarten\ta1\nStarten\ta2\nZurueck\t\n"
        "Marke\tB\nStarten\tb\nZurueck\t\nMarke\tende\n");
    rt.program = loader.rt->program;
    rt.CurrentLine = 0;
    host.rt = &rt;
    RunScript(rt, 0, 1);  // a plain run first, so that the run state is set up
    g_trace.clear();
    g_inRoutine.clear();
    // The plain run ended the program, so its end flags are cleared before A starts.
    rt.programEnded = false;
    rt.StopRequested = false;
    rt.InterruptsEnabled = true;
    host.routine = "B";
    host.atLine = 3;  // inside A, after its first line
    host.times = 1;
    Interrupt(rt, "A", 1);
    EXPECT_EQ(g_trace, T({"a1", "b", "a2"}));
    EXPECT_EQ(g_inRoutine, (std::vector<std::int16_t>{-1, -1, -1}));
    EXPECT_EQ(rt.run.InInterruptRoutine, 0);
}

TEST_F(ControlFlow, EndlessRecursionStopsAtTheCallStackLimit) {
    EXPECT_EQ(run("Aufruf\tsub\nStarten\tnever\nMarke\tsub\nAufruf\tsub\n"), T({}));
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.title, "Fehler!");
    EXPECT_EQ(f.dialogs.shown[0].box.text, test::cp("Stapel-Überlauf!"));
    EXPECT_TRUE(f.rt->programEnded);
    // When the overflow box appears, the call stack holds 601 entries.
    EXPECT_EQ(f.rt->flow.CallStack.size(), 601u);
}

TEST(ControlFlowNested, EndlesslyNestedRoutinesStopAtTheCallStackLimit) {
    g_trace.clear();
    test::RecordingDialogs d;
    EventHost host;
    Runtime rt(d, host);
    rt.commands.add(cmd::Starten, trace);  // a line that only records itself
    test::RuntimeFixture loader;
    loader.load(
        "Starten\tmain\nSprung\tende\nMarke\tR\nKommentar\tx\nKommentar\ty\nZurueck\t\n"
        "Marke\tende\n");
    rt.program = loader.rt->program;
    host.rt = &rt;
    host.routine = "R";
    // times far exceeds the depth the call stack allows, so the overflow and not the count must
    // stop the nesting.
    host.times = 100000;
    host.noRepeatCheck = true;  // each event starts the routine again inside itself
    RunScript(rt, 0, 1);
    EXPECT_TRUE(rt.programEnded);
    ASSERT_FALSE(d.shown.empty());
    EXPECT_EQ(d.shown[0].box.text, test::cp("Stapel-Überlauf!"));
}

TEST(ControlFlowNested, ReturnAtRoutineLevelEndsTheRoutineWithCallsPending) {
    // The routine interrupts a subroutine, so the call stack holds the subroutine's call; the
    // routine's own Zurueck ends the routine, and the subroutine's return still finds its call.
    g_trace.clear();
    test::RecordingDialogs d;
    EventHost host;
    Runtime rt(d, host);
    rt.commands.add(cmd::Starten, trace);
    test::RuntimeFixture loader;
    loader.load(
        "Aufruf\tsub\nStarten\tback\nSprung\tende\nMarke\tsub\nStarten\tsub\n"
        "Zurueck\t\nMarke\tR\nStarten\tR\nZurueck\t\nMarke\tende\n");
    rt.program = loader.rt->program;
    host.rt = &rt;
    host.routine = "R";
    host.atLine = 4;  // inside the subroutine
    host.times = 1;
    RunScript(rt, 0, 1);
    // R's Zurueck leaves only R; sub's Zurueck then returns to back, and no box appears.
    EXPECT_EQ(g_trace, T({"sub", "R", "back"}));
    EXPECT_TRUE(d.shown.empty());
    EXPECT_EQ(rt.EndReason, 7);
}

}  // namespace
}  // namespace orbek
