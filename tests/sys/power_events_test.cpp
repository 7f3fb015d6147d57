// Power notices and the no-standby switch, without a bus: the session hook is a recorder.
#include "sys/power_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interp/run_script.h"
#include "script/script_reader.h"
#include "support/test_support.h"
#include "sys/sys_state.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {
namespace {

struct Fixture {
    test::RecordingDialogs dialogs;
    FakeClockHost host;
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(dialogs, host);
    std::vector<bool> locks;  // every call of the session hook

    Fixture() {
        rt->sys->session.inhibitSleep = [this](bool on) { locks.push_back(on); };
    }
    // Runs the listing as the main run; it should end in an endless wait.
    void run(const std::string& listing) {
        ScriptHeader h;
        ScriptReadResult r =
            parseScriptText(test::compiled("^Test\n" + listing), 0, h, rt->decoders);
        rt->program.lines = std::move(r.lines);
        RunScript(*rt, 0, runmode::Main);
    }
};

const std::string kCounting =
    "Variable\tlog=\nWarten\tE\nMarke\tPowerMeldung\n"
    "Variable\tlog=[log][SYSTEM.LETZTEPOWERMELDUNG];\nZurueck\n";

TEST(PowerEvents, ANoticeIsKeptAndItsRoutineRunsDeferred) {
    Fixture f;
    f.run(kCounting);
    deliverPowerEvent(*f.rt, powerevent::Suspend);
    EXPECT_EQ(GetVar(*f.rt, "log"), "");  // not at once
    f.host.advance(30);
    EXPECT_EQ(GetVar(*f.rt, "log"), "4;");
    deliverPowerEvent(*f.rt, powerevent::ResumeSuspend);
    f.host.advance(30);
    EXPECT_EQ(GetVar(*f.rt, "log"), "4;7;");
}

TEST(PowerEvents, WithInterruptsOffOnlyTheCodeIsKept) {
    Fixture f;
    f.run(kCounting);
    f.rt->InterruptsEnabled = false;
    deliverPowerEvent(*f.rt, powerevent::Suspend);
    f.host.advance(100);
    f.rt->InterruptsEnabled = true;
    EXPECT_EQ(GetVar(*f.rt, "log"), "");
    EXPECT_EQ(DoSubst(*f.rt, "[SYSTEM.LETZTEPOWERMELDUNG]", 0), "4");
}

TEST(PowerEvents, TheSwitchTakesTheLockForItsFirstTwoBits) {
    struct Case {
        const char* value;
        bool lock;
    } const cases[] = {{"1", true},  {"2", true},  {"3", true},   {"4", false},
                       {"0", false}, {"-1", true}, {"8,4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Fixture f;
        f.run(std::string("Variable\tSYSTEM.KEINSTANDBY=") + c.value + "\nWarten\tE\n");
        // The run start releases first; then the assignment says what it wants.
        ASSERT_EQ(f.locks.size(), 2u);
        EXPECT_FALSE(f.locks[0]);
        EXPECT_EQ(f.locks[1], c.lock);
    }
}

TEST(PowerEvents, TheProgramEndReleasesTheLock) {
    Fixture f;
    f.run("Variable\tSYSTEM.KEINSTANDBY=1\nAbbruch\tC\n");
    EXPECT_EQ(f.locks, (std::vector<bool>{false, true, false}));
}

TEST(PowerEvents, ARunStartsWithTheSwitchOff) {
    Fixture f;
    f.rt->sys->NoStandby = 3;
    f.rt->sys->LastPowerEvent = 7;
    f.run("Meldung\t[SYSTEM.KEINSTANDBY];[SYSTEM.LETZTEPOWERMELDUNG]|IN\nWarten\tE\n");
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.text, "0;0");
}

}  // namespace
}  // namespace orbek
