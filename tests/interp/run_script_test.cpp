// The execution loop: substitution per code, disabled lines, guarded handlers, the end.
#include "interp/run_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace orbek {
namespace {

// Handlers that record what they receive. The table holds plain function pointers, so the
// records live in a static that each test clears.
std::vector<std::pair<int, std::string>> g_seen;

void recordStarten(Runtime& rt, std::string& p) { g_seen.emplace_back(rt.CurrentLine, p); }
void recordText(Runtime& rt, std::string& p) { g_seen.emplace_back(rt.CurrentLine, p); }
void throwing(Runtime&, std::string&) { throw std::runtime_error("boom"); }

struct CountingHost : Host {
    int events = 0;
    void processEvents() override { ++events; }
    std::int64_t nowMs() override { return 0; }
};

class RunScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_seen.clear();
        f.rt->commands.add(cmd::Starten, recordStarten);  // substituted by the loop
        f.rt->commands.add(cmd::Text, recordText);        // raw
        f.rt->commands.add(cmd::Tasten, throwing);
    }
    test::RuntimeFixture f;
};

TEST_F(RunScriptTest, SubstitutedAndRawParameters) {
    f.load(
        "\xC2\xB0"
        "1.3\nStarten\ta\xC2\xB6"
        "b\nText\ta\xC2\xB6"
        "b\n");
    f.run();
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].second, "a\r\nb");
    EXPECT_EQ(g_seen[1].second,
              "a\xB6"
              "b");
}

TEST_F(RunScriptTest, DisabledAndCommentLinesDoNothing) {
    f.load("-- Starten\tnot me\nKommentar\tnor me\nStarten\tme\n");
    f.run();
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0], std::make_pair(2, std::string("me")));
}

TEST_F(RunScriptTest, LastLineEndsTheProgramWithReason7) {
    f.load("Starten\ta\nStarten\tb\n");
    f.run();
    EXPECT_TRUE(f.rt->programEnded);
    EXPECT_EQ(f.rt->EndReason, 7);
    EXPECT_EQ(g_seen.size(), 2u);
}

TEST_F(RunScriptTest, StartOutsideTheProgramRunsNothing) {
    f.load("Starten\ta\n");
    f.run(-1);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_TRUE(f.rt->programEnded);
    EXPECT_NE(f.rt->EndReason, 7);
}

TEST_F(RunScriptTest, FailingHandlerDoesNotStopTheLoop) {
    f.load("Tasten\tx\nStarten\tafter\n");
    f.run();
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].second, "after");
}

TEST_F(RunScriptTest, PluginCodeWithoutPluginDoesNothing) {
    f.load("58\tx\nStarten\tafter\n");
    f.run();
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(RunScriptTest, RunStartResetsState) {
    f.load("Starten\ta\n");
    f.rt->LastAnswer = 2;
    f.rt->vars.SetVar("x", "1");
    f.rt->StopRequested = true;
    f.run();
    EXPECT_EQ(f.rt->LastAnswer, 6);
    EXPECT_EQ(f.rt->vars.GetVar("x"), "");
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(RunScriptTest, WildcardAndCollisionLabelsAreFound) {
    f.load("Marke\tAnzeige_*|x\nMarke\tBall_AnimationsKollision\nStarten\ta\n");
    f.run();
    EXPECT_TRUE(f.rt->WildcardLabels);
    EXPECT_TRUE(f.rt->CollisionLabels);
}

TEST(RunScriptEvents, EventsRunBetweenLinesUnlessSwitchedOff) {
    test::RecordingDialogs d;
    CountingHost host;
    Runtime rt(d, host);
    rt.commands.add(cmd::Starten, recordStarten);  // a line that does nothing else
    rt.program.lines = {{cmd::Starten, "a", 0}, {cmd::Starten, "b", 0}};
    RunScript(rt, 0, 1);
    EXPECT_EQ(host.events, 2);
}

}  // namespace
}  // namespace orbek
