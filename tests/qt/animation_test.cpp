// Animations on the offscreen platform with a fake clock: a script opens a window with elements
// and waits; the test moves the clock and reads positions, variables and the events that ran.
#include "ui/animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interp/run_script.h"
#include "qt/qt_test_app.h"
#include "script/script_reader.h"
#include "support/test_support.h"
#include "ui/qt/qt_window_system.h"
#include "ui/ui_state.h"
#include "ui/window_core.h"
#include "vars/variables.h"

namespace orbek {
namespace {

// A window 150 x 100 mm with a 5 mm ball at (0;10); `more` adds lines before the wait and
// labels after it. Every end and collision routine appends to the variable `log`.
struct Fixture {
    test::RecordingDialogs dialogs;
    FakeClockHost host;
    QtWindowSystem ws;
    std::unique_ptr<Runtime> rt;

    explicit Fixture(const std::string& before, const std::string& labels = {}) {
        test::qtTestApp();
        rt = std::make_unique<Runtime>(dialogs, host);
        rt->windows = &ws;
        installWindowHandling(*rt);
        const std::string listing =
            "^Test\nVariable\tlog=\nFenster\t|G'Haupt' W'150' H'100' E\n"
            "Element\t|I'Ball' X'0' Y'10' W'5' H'5'\n" +
            before + "Warten\tE\n" + labels;
        ScriptHeader h;
        ScriptReadResult r = parseScriptText(test::compiled(listing), 0, h, rt->decoders);
        rt->program.lines = std::move(r.lines);
        RunScript(*rt, 0, runmode::Main);
    }
    ~Fixture() { ws.closeAll(); }

    int element(const char* id) {
        const int w = ws.findWindow("Haupt");
        return w ? findElementById(ws, w, id) : 0;
    }
    MmRect rect(const char* id) { return ws.elementRect(element(id)); }
    std::string var(const char* name) { return GetVar(*rt, name); }
    void animate(const char* id, const char* value) { setAnimation(*rt, element(id), value); }
    bool timerOn() { return host.timerActive(kAnimationTimer); }
};

// Logs "Ende:<id>" from the end routine of the ball.
const std::string kBallEnd =
    "Marke\tAnzeige_Element(Ball)_AnimationsEnde\nVariable\tlog=[log]Ende:[AnimationsEndeID];\n"
    "Zurueck\n";

TEST(Animation, ArrivalTimeDoesNotDependOnTheTimerInterval) {
    for (int interval : {10, 20, 50, 200}) {
        SCOPED_TRACE(interval);
        Fixture f("Variable\tANIMATIONSINTERVALL=" + std::to_string(interval) +
                      "\nVariable\tAnzeige.Element(Ball).ANIMATION=50;10;10\n",
                  kBallEnd);
        int arrivedAt = -1;
        for (int ms = 10; ms <= 6000 && arrivedAt < 0; ms += 10) {
            f.host.advance(10);
            if (!f.var("log").empty()) arrivedAt = ms;
        }
        // 50 mm at 10 mm/s; the last step may end up to one pixel (0,26 mm = 26 ms) early.
        EXPECT_GE(arrivedAt, 4700);
        EXPECT_LE(arrivedAt, 5000);
        EXPECT_EQ(f.var("log"), "Ende:Ball;");
        EXPECT_DOUBLE_EQ(f.rect("Ball").x, 50);  // moved exactly onto the target
        EXPECT_DOUBLE_EQ(f.rect("Ball").y, 10);
        EXPECT_FALSE(f.timerOn());  // the table is empty again
    }
}

TEST(Animation, PositionsAlongTheWayFollowTheSpeed) {
    Fixture f("Variable\tAnzeige.Element(Ball).ANIMATION=30;50;10\n", kBallEnd);
    f.host.advance(1000);
    // 10 mm along the line from (0;10) to (30;50), which is 50 mm long.
    EXPECT_NEAR(f.rect("Ball").x, 6, 1e-9);
    EXPECT_NEAR(f.rect("Ball").y, 18, 1e-9);
    EXPECT_EQ(f.var("log"), "");
}

TEST(Animation, PolarMotionsMeasureTheDirectionClockwiseFromUp) {
    struct Case {
        const char* motion;
        double x, y;
    } const cases[] = {
        {"90°;30", 30, 10},            // to the right
        {"180°;20", 0, 30},            // down
        {"0°;5", 0, 5},                // up
        {"270°;0", -10000, 10},        // no distance: 10 m to the left
        {" 90° , 20 , 500 ", 20, 10},  // commas separate when there is no ";"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        Fixture f("");
        f.animate("Ball", test::cp(c.motion).c_str());
        f.host.advance(1000);
        const AnimationRecord* left =
            f.rt->ui->animation.records.empty() ? nullptr : &f.rt->ui->animation.records[0];
        if (c.x == -10000) {
            ASSERT_NE(left, nullptr);
            EXPECT_NEAR(left->targetX, -10000, 1e-9);
            EXPECT_NEAR(left->targetY, 10, 1e-9);
            EXPECT_NEAR(f.rect("Ball").x, -5, 1e-9);  // 5 mm/s, the default speed
        } else {
            f.host.advance(60000);
            EXPECT_NEAR(f.rect("Ball").x, c.x, 1e-9);
            EXPECT_NEAR(f.rect("Ball").y, c.y, 1e-9);
        }
    }
}

TEST(Animation, SpeedsAreLimitedAndAnEmptySpeedKeepsTheLastOne) {
    struct Case {
        const char* motion;
        int ms;
        double x;  // position after `ms`
    } const cases[] = {
        {"100;10;1000", 100, 50},  // limited to 500 mm/s
        {"100;10;0", 1000, 1},     // raised to 1 mm/s
        {"100;10", 1000, 5},       // no speed before: 5 mm/s
        {"100;10;-3", 1000, 1},    // negative speeds are raised to 1 as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        Fixture f("");
        f.animate("Ball", c.motion);
        f.host.advance(c.ms);
        EXPECT_NEAR(f.rect("Ball").x, c.x, 1e-9);
    }
    // A new motion without a speed goes on at the speed of the one before.
    Fixture f("");
    f.animate("Ball", "100;10;20");
    f.host.advance(500);
    f.animate("Ball", ";60");
    f.host.advance(1000);
    EXPECT_NEAR(f.rect("Ball").x, 10, 1e-9);
    EXPECT_NEAR(f.rect("Ball").y, 30, 1e-9);
}

TEST(Animation, AccelerationChangesTheSpeedAfterEveryStep) {
    Fixture f("Variable\tAnzeige.Element(Ball).ANIMATION=500;10;10;10\n", kBallEnd);
    f.host.advance(1000);
    // 50 steps of 20 ms; the speed grows by 0,2 mm/s after each: 0,02 × (10 + 10,2 + … + 19,8).
    EXPECT_NEAR(f.rect("Ball").x, 14.9, 1e-9);
    EXPECT_NEAR(f.rt->ui->animation.records.at(0).speed, 20, 1e-9);
}

TEST(Animation, BrakingToAStandstillEndsTheMotionWithoutEndEvent) {
    Fixture f("Variable\tAnzeige.Element(Ball).ANIMATION=500;10;10;-10\n", kBallEnd);
    f.host.advance(3000);
    // 0,02 × (10 + 9,8 + … + 0,2) = 5,1 mm, then the speed reaches 0.
    EXPECT_NEAR(f.rect("Ball").x, 5.1, 1e-9);
    EXPECT_TRUE(f.rt->ui->animation.records.empty());
    EXPECT_FALSE(f.timerOn());
    EXPECT_EQ(f.var("log"), "");
}

TEST(Animation, FlagTwoUnloadsTheElementAfterItsEndEvent) {
    Fixture f("Variable\tAnzeige.Element(Ball).ANIMATION=20;10;100;0;2\n",
              "Marke\tAnzeige_Element_Ball_AnimationsEnde\n"
              "Variable\tlog=[Anzeige.Element(Ball).X]\nZurueck\n");
    const int ball = f.element("Ball");
    f.host.advance(1000);
    EXPECT_EQ(f.var("log"), "20");  // the routine still saw the element, at its target
    EXPECT_FALSE(f.ws.elementExists(ball));
}

TEST(Animation, FlagFourEndsTheMotionWhenTheElementHasLeftItsWindow) {
    Fixture f("Variable\tAnzeige.Element(Ball).ANIMATION=400;10;100;0;4\n", kBallEnd);
    f.host.advance(1000);
    EXPECT_EQ(f.var("log"), "");  // 100 mm: still inside the 150 mm wide window
    f.host.advance(600);
    // Past the inner width it ends, and the element is put onto its target.
    EXPECT_EQ(f.var("log"), "Ende:Ball;");
    EXPECT_DOUBLE_EQ(f.rect("Ball").x, 400);
}

// A wall at x 30; the ball runs into it at 10 mm/s and logs every collision.
const std::string kWall = "Element\t|I'Wand' X'30' Y'0' W'5' H'50'\n";
const std::string kBallHits =
    "Marke\tAnzeige_Element_Ball_AnimationsKollision\n"
    "Variable\tlog=[log]K:[AnimationsKollisionen];\nZurueck\n";

TEST(Animation, FlagEightStopsAtTheFirstCollision) {
    Fixture f(kWall + "Variable\tAnzeige.Element(Ball).ANIMATION=100;10;10;0;8\n",
              kBallEnd + kBallHits);
    f.host.advance(10000);
    EXPECT_EQ(f.var("log"), "K:Wand;");  // once, and no end event
    // It touches the wall when its right edge reaches x 25.
    EXPECT_NEAR(f.rect("Ball").x, 25, 0.2);
    EXPECT_TRUE(f.rt->ui->animation.records.empty());
}

TEST(Animation, CollisionsRepeatWhileTheyLastAndOnlyWithCollisionLabels) {
    struct Case {
        const char* name;
        std::string flags;
        std::string labels;
        bool hits;  // collision events ran
    } const cases[] = {
        {"with a collision label", "0", kBallEnd + kBallHits, true},
        {"flag 1: never tested", "1", kBallEnd + kBallHits, false},
        {"flag 8 but no collision label", "8", kBallEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(kWall + "Variable\tAnzeige.Element(Ball).ANIMATION=100;10;10;0;" + c.flags + "\n",
                  c.labels);
        f.host.advance(10000);
        const std::string log = f.var("log");
        // The ball passes through the wall and arrives either way.
        EXPECT_NE(log.find("Ende:Ball;"), std::string::npos) << log;
        EXPECT_DOUBLE_EQ(f.rect("Ball").x, 100);
        // Touching lasts 1 s (x 25 to 35) = 50 steps of 20 ms.
        const std::size_t n = [&] {
            std::size_t count = 0;
            for (std::size_t at = log.find("K:Wand;"); at != std::string::npos;
                 at = log.find("K:Wand;", at + 1))
                ++count;
            return count;
        }();
        if (c.hits) {
            EXPECT_GE(n, 49u);
            EXPECT_LE(n, 51u);
        } else {
            EXPECT_EQ(n, 0u);
        }
    }
}

TEST(Animation, CollisionEventNamesTheMovingElementAndEveryHit) {
    // The parenthesised form wins over the plain one; hits come in control order.
    Fixture f(kWall +
                  "Element\t|I'Stein' X'28' Y'12' W'1' H'1'\n"
                  "Variable\tAnzeige.Element(Ball).ANIMATION=100;10;10;0;8\n",
              "Marke\tAnzeige_Element(Ball)_AnimationsKollision\n"
              "Variable\tlog=[log]P:[AnimationsKollisionen];\nZurueck\n" +
                  kBallHits);
    f.host.advance(10000);
    // Stein (x 28) is hit first, alone; flag 8 stops the ball there.
    EXPECT_EQ(f.var("log"), "P:Stein;");
    const WindowFields* fields = f.ws.fields(f.ws.findWindow("Haupt"));
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->buttonId, "Ball");
}

TEST(Animation, PauseAndContinueOfOneElement) {
    Fixture f("Variable\tAnzeige.Element(Ball).ANIMATION=100;10;10\n");
    f.host.advance(1000);
    EXPECT_NEAR(f.rect("Ball").x, 10, 1e-9);
    f.animate("Ball", "pause");
    f.host.advance(2000);
    EXPECT_NEAR(f.rect("Ball").x, 10, 1e-9);  // frozen
    f.animate("Ball", "Weiter");
    f.host.advance(1000);
    EXPECT_NEAR(f.rect("Ball").x, 20, 1e-9);  // resumed without a jump
    // Pausing twice restarts the motion, and the paused time counts as elapsed.
    f.animate("Ball", "PAUSE");
    f.host.advance(2000);
    f.animate("Ball", "PAUSE");
    f.host.advance(20);
    EXPECT_NEAR(f.rect("Ball").x, 40.2, 1e-9);
}

TEST(Animation, PauseAllContinueAllAndStopAll) {
    Fixture f(
        "Element\t|I'Zwei' X'0' Y'50' W'5' H'5'\n"
        "Variable\tAnzeige.Element(Ball).ANIMATION=100;10;10\n"
        "Variable\tAnzeige.Element(Zwei).ANIMATION=100;50;20\n");
    f.host.advance(1000);
    f.animate("Ball", "ALLESPAUSE");
    EXPECT_FALSE(f.timerOn());
    f.host.advance(5000);
    EXPECT_NEAR(f.rect("Ball").x, 10, 1e-9);
    EXPECT_NEAR(f.rect("Zwei").x, 20, 1e-9);
    f.animate("Zwei", "ALLESWEITER");
    f.host.advance(1000);
    EXPECT_NEAR(f.rect("Ball").x, 20, 1e-9);
    EXPECT_NEAR(f.rect("Zwei").x, 40, 1e-9);
    f.animate("Ball", "allesstop");
    EXPECT_FALSE(f.timerOn());
    EXPECT_TRUE(f.rt->ui->animation.records.empty());
    f.host.advance(1000);
    EXPECT_NEAR(f.rect("Ball").x, 20, 1e-9);
}

TEST(Animation, StopAndAnEmptyValueEndWithoutEndEvent) {
    for (const char* value : {"STOPP", "Stop", "  "}) {
        SCOPED_TRACE(value);
        Fixture f("Variable\tAnzeige.Element(Ball).ANIMATION=100;10;10\n", kBallEnd);
        f.host.advance(500);
        f.animate("Ball", value);
        f.host.advance(5000);
        EXPECT_NEAR(f.rect("Ball").x, 5, 1e-9);
        EXPECT_EQ(f.var("log"), "");
        EXPECT_TRUE(f.rt->ui->animation.records.empty());
        EXPECT_FALSE(f.timerOn());
    }
}

TEST(Animation, AnEndRoutineCanStartTheNextMotion) {
    // Back and forth between x 0 and x 10: the routine gives the record a new target (and a
    // speed: the finished record's speed is already 0 when the routine runs).
    Fixture f("Variable\tn=0\nVariable\tAnzeige.Element(Ball).ANIMATION=10;10;100\n",
              "Marke\tAnzeige_Element(Ball)_AnimationsEnde\nVariable\tn=[n]+1|C\n"
              "Wenn\t[n]<4\nVariable\tAnzeige.Element(Ball).ANIMATION=[Anzeige.Element(Ball).X]"
              "*-1+10;10;100\nEndeWenn\nZurueck\n");
    f.host.advance(2000);
    EXPECT_EQ(f.var("n"), "4");
    EXPECT_NEAR(f.rect("Ball").x, 0, 1e-9);
    EXPECT_FALSE(f.timerOn());
}

TEST(Animation, AnElementDeletedDuringItsMotionLeavesTheTable) {
    Fixture f("Variable\tAnzeige.Element(Ball).ANIMATION=100;10;10\n", kBallEnd);
    f.host.advance(100);
    f.ws.deleteElement(f.element("Ball"));
    f.host.advance(100);
    EXPECT_TRUE(f.rt->ui->animation.records.empty());
    EXPECT_FALSE(f.timerOn());
    EXPECT_EQ(f.var("log"), "");
}

TEST(Animation, AWindowMovesOnTheScreenAndEndsUnderItsName) {
    Fixture f("",
              "Marke\tAnzeige_Element(Haupt)_AnimationsEnde\n"
              "Variable\tlog=[AnimationsEndeID]\nZurueck\n");
    const int w = f.ws.findWindow("Haupt");
    setAnimation(*f.rt, w, "50;20;100");
    f.host.advance(2000);
    EXPECT_EQ(f.var("log"), "Haupt");
    // 50 mm and 20 mm on the 96 dpi screen: 188,98 and 75,59 pixels.
    EXPECT_EQ(f.ws.outerRect(w).x, 189);
    EXPECT_EQ(f.ws.outerRect(w).y, 76);
}

TEST(Animation, MotionTextsSplitIntoFiveTrimmedValues) {
    struct Case {
        const char* text;
        std::array<std::string, 5> values;
    } const cases[] = {
        {"1;2;3;4;5", {"1", "2", "3", "4", "5"}},   {" 1 ; 2 ", {"1", "2", "", "", ""}},
        {"1,5;2", {"1,5", "2", "", "", ""}},  // with a ";" the comma is a decimal comma
        {"1,2,3", {"1", "2", "3", "", ""}},         {";7", {"", "7", "", "", ""}},
        {"1;2;3;4;5;6", {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitMotion(c.text), c.values) << c.text;
}

}  // namespace
}  // namespace orbek
