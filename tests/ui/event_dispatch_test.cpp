// Raising events: the first existing label wins, the click retry, the modes and the guards.
#include "ui/event_dispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interp/host.h"
#include "interp/interrupt.h"
#include "interp/run_script.h"
#include "script/script_reader.h"
#include "support/test_support.h"
#include "ui/event_names.h"
#include "vars/variables.h"

namespace orbek {
namespace {

using Labels = std::vector<std::pair<std::string, std::string>>;

// A script that waits endlessly; each label appends its mark to the variable `log`.
struct WaitingScript {
    test::RecordingDialogs dialogs;
    FakeClockHost host;
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(dialogs, host);

    explicit WaitingScript(const Labels& labels) {
        std::string listing = "^Test\nVariable\tlog=\nWarten\tE\n";
        for (const auto& [label, mark] : labels)
            listing += "Marke\t" + label + "\nVariable\tlog=[log]" + mark + "\nZurueck\n";
        ScriptHeader h;
        ScriptReadResult r = parseScriptText(test::compiled(listing), 0, h, rt->decoders);
        rt->program.lines = std::move(r.lines);
        rt->header = std::move(r.header);
        RunScript(*rt, 0, runmode::Main);
    }
    std::string log() { return GetVar(*rt, "log"); }
};

TEST(EventDispatch, FirstExistingLabelRuns) {
    struct Case {
        const char* what;
        Labels labels;
        std::function<bool(Runtime&)> raise;
        bool found;
        const char* log;
    };
    const Case cases[] = {
        {"the named window's label wins",
         {{"Anzeige_Klick", "G"}, {"Anzeige(Haupt)_Klick", "H"}},
         [](Runtime& rt) { return raiseWindowEvent(rt, "Haupt", "Klick", interruptmode::Now); },
         true,
         "H"},
        {"the unnamed window takes the general label",
         {{"Anzeige(Haupt)_Klick", "H"}, {"Anzeige_Klick", "G"}},
         [](Runtime& rt) { return raiseWindowEvent(rt, "", "Klick", interruptmode::Now); },
         true,
         "G"},
        {"the generic element label catches a button",
         {{"Anzeige_Element_Klick", "E"}},
         [](Runtime& rt) {
             return raiseElementEvent(rt, "Haupt", "OK", eventname::Klick, false,
                                      interruptmode::Now);
         },
         true,
         "E"},
        {"a click is retried without suffix",
         {{"Anzeige_Element_OK", "K"}},
         [](Runtime& rt) {
             return raiseElementEvent(rt, "", "OK", eventname::Klick, false, interruptmode::Now);
         },
         true,
         "K"},
        {"a click label wins over the retry",
         {{"Anzeige_Element", "R"}, {"Anzeige_Element_Klick", "K"}},
         [](Runtime& rt) {
             return raiseElementEvent(rt, "", "OK", eventname::Klick, false, interruptmode::Now);
         },
         true,
         "K"},
        {"other events are not retried",
         {{"Anzeige_Element_OK", "K"}},
         [](Runtime& rt) {
             return raiseElementEvent(rt, "", "OK", eventname::DoppelKlick, false,
                                      interruptmode::Now);
         },
         false,
         ""},
        {"list names come before the element's own",
         {{"Anzeige_Element_L_Klick", "E"}, {"Anzeige_Liste_Klick", "L"}},
         [](Runtime& rt) {
             return raiseElementEvent(rt, "", "L", eventname::Klick, true, interruptmode::Now);
         },
         true,
         "L"},
        {"numbered key before the plain one",
         {{"Anzeige_Taste_Unten", "P"}, {"Anzeige_Taste_Unten_13", "N"}},
         [](Runtime& rt) {
             return raiseKeyEvent(rt, "", eventname::TasteUnten, 13, interruptmode::Queue);
         },
         true,
         "N"},
        {"the plain key for other codes",
         {{"Anzeige_Taste_Unten", "P"}, {"Anzeige_Taste_Unten_13", "N"}},
         [](Runtime& rt) {
             return raiseKeyEvent(rt, "", eventname::TasteUnten, 65, interruptmode::Queue);
         },
         true,
         "P"},
        {"no label, nothing runs",
         {{"Anzeige_Klick", "G"}},
         [](Runtime& rt) {
             return raiseElementEvent(rt, "", "OK", eventname::Klick, false, interruptmode::Now);
         },
         false,
         ""},
    };
    for (const Case& c : cases) {
        WaitingScript s(c.labels);
        EXPECT_EQ(c.raise(*s.rt), c.found) << c.what;
        EXPECT_EQ(s.log(), c.log) << c.what;
    }
}

TEST(EventDispatch, NumberedKeyIsReported) {
    WaitingScript s(Labels{{"Anzeige(H)_Taste_Unten_112", "F"}});
    bool numbered = false;
    EXPECT_TRUE(
        raiseKeyEvent(*s.rt, "H", eventname::TasteUnten, 112, interruptmode::Queue, &numbered));
    EXPECT_TRUE(numbered);
    WaitingScript plain(Labels{{"Anzeige_Taste_Unten", "P"}});
    EXPECT_TRUE(
        raiseKeyEvent(*plain.rt, "H", eventname::TasteUnten, 112, interruptmode::Queue, &numbered));
    EXPECT_FALSE(numbered);
}

TEST(EventDispatch, ModesWhileARoutineRuns) {
    WaitingScript s(Labels{{"Anzeige_DoppelKlick", "D"}, {"Anzeige_Mausbewegung", "M"}});
    s.rt->flow.interrupts.InterruptRunning = true;
    // Found, but not run now: the move is dropped, the double click waits in the queue.
    EXPECT_TRUE(raiseWindowEvent(*s.rt, "", eventname::WinMausbewegung, interruptmode::Drop));
    EXPECT_TRUE(raiseWindowEvent(*s.rt, "", eventname::WinDoppelKlick, interruptmode::Queue));
    EXPECT_EQ(s.log(), "");
    ASSERT_EQ(s.rt->flow.interrupts.InterruptQueue.size(), 1u);
    EXPECT_EQ(s.rt->flow.interrupts.InterruptQueue.back(), "Anzeige_DoppelKlick");
}

TEST(EventDispatch, DeferredRunsOnceAfterTheBurst) {
    WaitingScript s(
        Labels{{"Anzeige_Gr\xC3\xB6\xC3\x9F"
                "e",
                "G"}});
    for (int i = 0; i < 5; ++i) {
        raiseWindowEvent(*s.rt, "", eventname::WinGroesse, interruptmode::Deferred);
        s.host.advance(5);
    }
    EXPECT_EQ(s.log(), "");
    s.host.advance(25);
    EXPECT_EQ(s.log(), "G");
}

TEST(EventDispatch, BlockedEventsLookNothingUp) {
    WaitingScript s(Labels{{"Anzeige_Klick", "G"}});
    s.rt->EventsBlocked = true;
    EXPECT_FALSE(raiseWindowEvent(*s.rt, "", "Klick", interruptmode::Now));
    s.rt->EventsBlocked = false;
    s.rt->InterruptsEnabled = false;
    EXPECT_FALSE(raiseWindowEvent(*s.rt, "", "Klick", interruptmode::Now));
    EXPECT_EQ(s.log(), "");
}

}  // namespace
}  // namespace orbek
