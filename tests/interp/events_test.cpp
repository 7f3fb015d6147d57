// Interrupt timers, waits, deferred requests and the interrupt queue, on a fake clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/host.h"
#include "interp/interrupt.h"
#include "interp/run_script.h"
#include "interp/waits.h"
#include "script/script_reader.h"
#include "support/test_support.h"
#include "vars/variables.h"

namespace orbek {
namespace {

// A runtime on a fake clock. `serve` does what `main` does after an asynchronous wait.
struct ClockFixture {
    // dialogs and host are declared before rt, so they are built first and destroyed after it.
    test::RecordingDialogs dialogs;
    FakeClockHost host;
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(dialogs, host);

    // Prefixes the listing with a ^Test header line, compiles it and moves the parsed lines and
    // header into rt.
    void load(const std::string& listing) {
        ScriptHeader h;
        ScriptReadResult r =
            parseScriptText(test::compiled("^Test\n" + listing), 0, h, rt->decoders);
        rt->program.lines = std::move(r.lines);
        rt->header = std::move(r.header);
    }
    void run() { RunScript(*rt, 0, runmode::Main); }
    // Serves events until the program ends or `ms` of fake time have passed.
    void serve(std::int64_t ms) {
        // The deadline is in fake time; serve(60000) at 0 stops at the program's end or at 60000.
        const std::int64_t until = host.nowMs() + ms;
        host.runLoop([&] { return rt->programEnded || host.nowMs() >= until; });
    }
    // Reads a script variable; an unset one reads as "".
    std::string var(const char* name) { return GetVar(*rt, name); }
};

TEST(IntervalCall, TicksCallsAndStops) {
    struct Case {
        const char* what;
        const char* call;
        std::int64_t after;
        const char* count;
        bool timerRuns;
    };
    const Case cases[] = {
        {"once at the first tick", "Tick|[n]<5|I V'0,5'", 5000, "1", false},
        {"repeating while the condition holds", "Tick|[n]<5|I S V'0,5'", 5000, "5", true},
        {"repeating, counted by time", "Tick|[n]<5|I S V'0,5'", 1200, "2", true},
        {"inverted condition waits", "Tick|[n]<5|I S F V'0,5'", 5000, "0", true},
        {"default period is one second", "Tick||I S", 2500, "2", true},
        {"period 0 leaves the timer off", "Tick||I S V'0'", 5000, "0", false},
        {"empty label stops at its tick", "|1|I V'0,5'", 5000, "0", false},
    };
    for (const Case& c : cases) {
        ClockFixture f;
        f.load(std::string("Variable\tn=0\nAufruf\t") + c.call +
               "\nWarten\tE\nMarke\tTick\nVariable\tn=[n]+1|C\nZurueck\n");
        f.run();
        // Warten E leaves the script waiting for events once run returns.
        EXPECT_TRUE(f.rt->Waiting) << c.what;
        // advance moves the fake clock, firing the timers that come due.
        f.host.advance(c.after);
        EXPECT_EQ(f.var("n"), c.count) << c.what;
        EXPECT_EQ(f.host.timerActive(timerid::Interval), c.timerRuns) << c.what;
        EXPECT_FALSE(f.rt->programEnded) << c.what;
    }
}

// Tick counts n; at n=2 it does not jump and issues an interval call with an empty label, which
// replaces the running timer and stops at its tick, so n stays 2.
TEST(IntervalCall, LaterCallWithEmptyLabelReplacesTheRunningOne) {
    ClockFixture f;
    f.load(
        "Variable\tn=0\nAufruf\tTick||I S V'0,5'\nWarten\tE\n"
        "Marke\tTick\nVariable\tn=[n]+1|C\nSprung\tweiter|[n]<2\nAufruf\t||I V'0,5'\n"
        "Marke\tweiter\nZurueck\n");
    f.run();
    f.host.advance(5000);
    EXPECT_EQ(f.var("n"), "2");
    EXPECT_FALSE(f.host.timerActive(timerid::Interval));
}

// The once-only call to Ende after 3 s ends the program with Abbruch C; serve returns right then,
// and the line after Warten E never runs.
TEST(Waits, EndlessWaitEndedByAnIntervalCall) {
    ClockFixture f;
    f.load("Aufruf\tEnde||I V'3'\nWarten\tE\nVariable\tnie=1\nMarke\tEnde\nAbbruch\tC\n");
    f.run();
    ASSERT_FALSE(f.rt->programEnded);
    const std::int64_t start = f.host.nowMs();
    f.serve(60000);
    EXPECT_TRUE(f.rt->programEnded);
    EXPECT_EQ(f.host.nowMs() - start, 3000);
    EXPECT_EQ(f.var("nie"), "");
    EXPECT_FALSE(f.host.timerActive(timerid::Interval));  // the end stops every timer
}

TEST(Waits, PauseResumesAtTheNextLineAfterItsTime) {
    struct Case {
        const char* wait;
        bool returnsFirst;     // the main run returns to the event loop
        std::int64_t resumes;  // fake ms after the start at which the next line ran
    };
    // P'2' and P'0,5' return to the event loop and resume after 2000 and 500 ms; P'0' and P'-1' do
    // not wait; with B the run waits the 2000 ms before returning.
    const Case cases[] = {
        {"P'2'", true, 2000}, {"P'0,5'", true, 500},  {"P'0'", false, 0},
        {"P'-1'", false, 0},  {"P'2'B", false, 2000},
    };
    for (const Case& c : cases) {
        ClockFixture f;
        f.load(std::string("Warten\t") + c.wait + "\nVariable\tweiter=1\n");
        const std::int64_t start = f.host.nowMs();
        f.run();
        EXPECT_EQ(f.var("weiter") == "", c.returnsFirst) << c.wait;
        if (c.returnsFirst) {
            // Stopping 20 ms short shows the next line has not run early.
            f.host.advance(c.resumes - 20);
            EXPECT_EQ(f.var("weiter"), "") << c.wait;
            f.serve(60000);
        }
        EXPECT_EQ(f.var("weiter"), "1") << c.wait;
        EXPECT_TRUE(f.rt->programEnded) << c.wait;
        // The blocking wait and the poll timer measure in 10 ms steps.
        EXPECT_NEAR(static_cast<double>(f.host.nowMs() - start), c.resumes, 12) << c.wait;
    }
}

TEST(Waits, BlockingWaitStillServesEvents) {
    ClockFixture f;
    f.load(
        "Variable\tn=0\nAufruf\tTick||I S V'0,5'\nWarten\tP'2'B\nVariable\tfertig=[n]\n"
        "Abbruch\tC\nMarke\tTick\nVariable\tn=[n]+1|C\nZurueck\n");
    f.run();
    EXPECT_TRUE(f.rt->programEnded);
    // Ticks at 0,5 s, 1 s and 1,5 s during the wait, and at 2 s right after it.
    EXPECT_EQ(f.var("fertig"), "4");
}

TEST(Waits, ConditionWaitEndsWhenARoutineSetsTheVariable) {
    ClockFixture f;
    // Setzen runs once after 0,9 s and sets fertig, which the condition wait watches.
    f.load(
        "Aufruf\tSetzen||I V'0,9'\nWarten\tA'[fertig]=1'\nVariable\tweiter=1\nAbbruch\tC\n"
        "Marke\tSetzen\nVariable\tfertig=1\nZurueck\n");
    const std::int64_t start = f.host.nowMs();
    f.run();
    EXPECT_EQ(f.var("weiter"), "");
    f.serve(60000);
    EXPECT_EQ(f.var("weiter"), "1");
    // Polled every 250 ms: the first poll after the routine ran (at 900 ms) is at 1000 ms.
    EXPECT_EQ(f.host.nowMs() - start, 1000);
}

// R starts after 100 ms; its P'1' pauses R itself, and while R waits InterruptRunning is false.
// After the pause R finishes with nachher set, and its Zurueck leaves the program waiting.
TEST(Waits, AsynchronousWaitInARoutineResumesAsARoutine) {
    ClockFixture f;
    f.load(
        "Aufruf\tR||I V'0,1'\nWarten\tE\n"
        "Marke\tR\nVariable\tvorher=1\nWarten\tP'1'\nVariable\tnachher=[vorher]\n"
        "Zurueck\n");
    f.run();
    f.host.advance(150);
    EXPECT_EQ(f.var("vorher"), "1");
    EXPECT_EQ(f.var("nachher"), "");
    EXPECT_FALSE(f.rt->flow.interrupts.InterruptRunning);
    f.host.advance(1000);
    EXPECT_EQ(f.var("nachher"), "1");
    EXPECT_FALSE(f.rt->programEnded);  // its Zurueck ended the routine, not the program
    EXPECT_EQ(f.rt->run.InInterruptRoutine, 0);
}

// An endless wait works in the main run but not in a routine; there it shows an error box and ends
// the program.
TEST(Waits, EndlessWaitInARoutineEndsTheProgram) {
    ClockFixture f;
    f.load("Aufruf\tR||I V'0,1'\nWarten\tE\nMarke\tR\nWarten\tE\nZurueck\n");
    f.run();
    f.serve(1000);
    EXPECT_TRUE(f.rt->programEnded);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.text,
              test::cp("Endlos warten in Unterprogramm ungültig (\"Zurück\" verwenden!)!"));
    EXPECT_EQ(f.dialogs.shown[0].box.icon, DialogIcon::Error);
}

TEST(Waits, WaitTestOptions) {
    ClockFixture f;
    f.load("Kommentar\t\n");
    Runtime& rt = *f.rt;
    std::vector<int> pressed;
    int shift = 0;
    // Reports a key once: a match is removed from pressed.
    rt.events.keys.pressedSinceLastTest = [&](int vk) {
        for (auto it = pressed.begin(); it != pressed.end(); ++it)
            if (*it == vk) {
                pressed.erase(it);
                return true;
            }
        return false;
    };
    rt.events.keys.isDown = [&](int vk) { return vk == 16 || vk == 65; };
    rt.events.keys.shiftState = [&] { return shift; };
    SetVar(rt, "x", "3");
    const std::string now = std::to_string(f.host.nowMs());
    const std::string later = std::to_string(f.host.nowMs() + 1);
    struct Case {
        std::string text;
        bool holds;
    };
    // S'ms' holds once the fake clock reaches ms; combined options hold when one of them does, as
    // A'[x]=4'S'now' shows; an empty text holds nothing.
    const Case cases[] = {
        {"S'" + now + "'", true},
        {"S'" + later + "'", false},
        {"A'[x]=3'", true},
        {"A'[x]=4'", false},
        {"A'[x]=4'S'" + now + "'", true},
        {"C'*EDITOR*'", false},  // no foreign windows are known
        {"LC'*EDITOR*'", false},
        {"D'01.01.2000'", true},
        {"D'01.01.2999'R", false},
        {"T'00:00:00'", true},
        {"K'13'", false},
        {"Y", true},
        {"Q'2'Y", false},
        {"Z'1'", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WaitTest(rt, c.text), c.holds) << c.text;
    // R keeps the unreached date from stopping the run, as the last check below shows without it.
    EXPECT_FALSE(rt.StopRequested);

    // A key press is seen once, and only with the required shift state.
    pressed = {13};
    shift = 2;
    EXPECT_FALSE(WaitTest(rt, "K'13'"));  // Q defaults to 0, Ctrl is held
    pressed = {13};
    EXPECT_TRUE(WaitTest(rt, "Q'2'K'13'"));
    // The first test used up the press, so the same test fails next time.
    EXPECT_FALSE(WaitTest(rt, "Q'2'K'13'"));
    pressed = {13};
    EXPECT_TRUE(WaitTest(rt, "Q'-1'K'269'"));  // low 8 bits: 269 is 13

    // A date not reached without R ends the program.
    EXPECT_TRUE(WaitTest(rt, "D'01.01.2999'"));
    EXPECT_TRUE(rt.StopRequested);
}

// The press pending before the wait starts is used up without ending it, so weiter stays empty for
// 100 ms; a new press ends the wait within 10 ms.
TEST(Waits, KeyWaitForgetsAnEarlierPress) {
    ClockFixture f;
    f.load("Warten\tK'13'\nVariable\tweiter=1\n");
    std::vector<int> pressed{13};
    // Only the last press in the list counts, and reporting it removes it.
    f.rt->events.keys.pressedSinceLastTest = [&](int vk) {
        const bool was = !pressed.empty() && pressed.back() == vk;
        if (was) pressed.pop_back();
        return was;
    };
    f.run();
    EXPECT_EQ(f.var("weiter"), "");
    f.host.advance(100);
    EXPECT_EQ(f.var("weiter"), "");
    pressed.push_back(13);
    f.host.advance(10);
    EXPECT_EQ(f.var("weiter"), "1");
}

// DeferInterrupt accepts only existing labels and holds one request: B replaces A, and only B
// runs, at 20 ms and not at 19.
TEST(Deferred, OneSlotAndOnlyExistingLabels) {
    ClockFixture f;
    f.load("Warten\tE\nMarke\tA\nVariable\ta=[a]x\nZurueck\nMarke\tB\nVariable\tb=[b]x\nZurueck\n");
    f.run();
    Runtime& rt = *f.rt;
    EXPECT_FALSE(DeferInterrupt(rt, "Fehlt", 20));
    EXPECT_FALSE(f.host.timerActive(timerid::Defer));
    EXPECT_TRUE(DeferInterrupt(rt, "A", 20));
    EXPECT_TRUE(DeferInterrupt(rt, "B", 20));  // replaces A
    f.host.advance(19);
    EXPECT_EQ(f.var("b"), "");
    f.host.advance(1);
    EXPECT_EQ(f.var("a"), "");
    EXPECT_EQ(f.var("b"), "x");
    // Mode 99 defers by 20 ms instead of running now.
    EXPECT_FALSE(Interrupt(rt, "A", interruptmode::Deferred));
    EXPECT_EQ(f.var("a"), "");
    f.host.advance(20);
    EXPECT_EQ(f.var("a"), "x");
}

// While InterruptRunning is forced true, Queue requests for existing labels wait and the Drop
// request is discarded, leaving A, B and C; after R they run newest first, giving RCBA.
TEST(InterruptQueue, QueuedRequestsRunNewestFirstAfterTheRoutine) {
    ClockFixture f;
    f.load(
        "Warten\tE\nMarke\tR\nVariable\tspur=[spur]R\nZurueck\n"
        "Marke\tA\nVariable\tspur=[spur]A\nZurueck\nMarke\tB\nVariable\tspur=[spur]B\nZurueck\n"
        "Marke\tC\nVariable\tspur=[spur]C\nZurueck\n");
    f.run();
    Runtime& rt = *f.rt;
    // Requests arrive while R runs: the queued ones wait, the dropped one is lost.
    rt.flow.interrupts.InterruptRunning = true;
    Interrupt(rt, "A", interruptmode::Queue);
    Interrupt(rt, "B", interruptmode::Queue);
    Interrupt(rt, "Fehlt", interruptmode::Queue);
    Interrupt(rt, "C", interruptmode::Queue);
    Interrupt(rt, "A", interruptmode::Drop);
    EXPECT_EQ(rt.flow.interrupts.InterruptQueue.size(), 3u);
    rt.flow.interrupts.InterruptRunning = false;
    // With InterruptRunning false, R runs now and the queue is worked off before Interrupt
    // returns.
    EXPECT_TRUE(Interrupt(rt, "R", interruptmode::Now));
    EXPECT_EQ(f.var("spur"), "RCBA");
}

// The queue holds 601 requests; the 602nd is refused, sets StopRequested and shows a single box.
TEST(InterruptQueue, OverflowStopsTheProgramOnce) {
    ClockFixture f;
    f.load("Warten\tE\nMarke\tA\nZurueck\n");
    f.run();
    Runtime& rt = *f.rt;
    rt.flow.interrupts.InterruptRunning = true;
    for (int i = 0; i < 601; ++i) Interrupt(rt, "A", interruptmode::Queue);
    EXPECT_FALSE(rt.StopRequested);
    Interrupt(rt, "A", interruptmode::Queue);
    EXPECT_TRUE(rt.StopRequested);
    EXPECT_EQ(rt.flow.interrupts.InterruptQueue.size(), 601u);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.text, test::cp("IR-Stapel-Überlauf!"));
}

}  // namespace
}  // namespace orbek
