// The hand-over of the timers from the host without Qt to the Qt side's host: ids, remaining
// times, intervals and the guard of a running callback must survive it.
#include "app/hand_over_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbek {
namespace {

TEST(HandOverHost, TimersKeepTheirTimeAndIntervalAcrossTheHandOver) {
    HandOverHost host;
    FakeClockHost next;
    std::vector<std::int64_t> fired;  // next's clock at each tick
    host.startTimer(7, 100, true, [&] { fired.push_back(next.nowMs()); });
    int once = 0;
    host.startTimer(8, 50, false, [&] { ++once; });
    host.handOver(next);
    EXPECT_TRUE(host.handedOver());
    EXPECT_TRUE(host.timerActive(7));
    EXPECT_TRUE(next.timerActive(8));
    const std::int64_t start = next.nowMs();
    next.advance(349);
    EXPECT_EQ(once, 1);
    // Due at about 100 ms (a millisecond may pass between start and hand-over), then every 100.
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_NEAR(double(fired[0] - start), 100.0, 2.0);
    EXPECT_EQ(fired[1] - fired[0], 100);
    EXPECT_EQ(fired[2] - fired[1], 100);
    host.stopTimer(7);
    next.advance(500);
    EXPECT_EQ(fired.size(), 3u);
}

// The Qt side is loaded from inside a timer's routine (its first dialog, say): the timer does
// not run again inside that routine's nested loops, and runs on after it.
TEST(HandOverHost, RunningTimerSkipsTicksUntilItsCallReturns) {
    HandOverHost host;
    FakeClockHost next;
    int calls = 0, nested = 0;
    bool inside = false;
    host.startTimer(2, 10, true, [&] {
        if (inside) ++nested;
        ++calls;
        if (calls > 1) return;
        inside = true;
        host.handOver(next);
        next.advance(50);  // a nested loop while the routine waits
        inside = false;
    });
    host.runLoop([&] { return calls >= 1 && !inside; });
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(calls, 1);
    next.advance(10);
    EXPECT_EQ(calls, 2);
}

TEST(HandOverHost, TimersStartedAfterTheHandOverGoToTheNextHost) {
    HandOverHost host;
    FakeClockHost next;
    host.handOver(next);
    int calls = 0;
    host.startTimer(3, 20, false, [&] { ++calls; });
    EXPECT_TRUE(next.timerActive(3));
    next.advance(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host.nowMs(), next.nowMs());
}

}  // namespace
}  // namespace orbek
