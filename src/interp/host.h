// What the interpreter needs of the event loop that hosts it: pending events, a monotonic clock,
// timers, a nested loop. The Qt host runs real events; tests use a host with a fake clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orbek {

// Timer ids of the interpreter core; other subsystems take ids from 100 upwards.
namespace timerid {
inline constexpr int Wait = 1;      // the poll timer of an asynchronous wait
inline constexpr int Interval = 2;  // the interval call of `Aufruf` option I
inline constexpr int Defer = 3;     // the one deferred interrupt request
inline constexpr int SyncWait = 4;  // the poll of a blocking wait
}  // namespace timerid

class Host {
  public:
    using TimerCallback = std::function<void()>;

    virtual ~Host() = default;
    // Lets pending events run (clicks, timers). Must be cheap when nothing is pending: the
    // execution loop calls it after every line.
    virtual void processEvents() = 0;
    // Milliseconds of a monotonic clock.
    virtual std::int64_t nowMs() = 0;

    // Starts (or restarts) the timer `id`: `callback` runs `intervalMs` from now and, when
    // `repeating`, every `intervalMs` after that, until the timer is stopped. A callback never
    // starts again while it is still running (a nested loop inside it skips the tick).
    virtual void startTimer(int id, int intervalMs, bool repeating, TimerCallback callback);
    virtual void stopTimer(int id);
    virtual bool timerActive(int id) const;

    // Runs events until `done()` is true or quit() is called. Returns at once when nothing can
    // ever happen any more (no timer runs and the host has no other source of events).
    virtual void runLoop(const std::function<bool()>& done);
    // Ends every running loop (the program is ending).
    virtual void quit();
    // Sleeps without letting events run.
    virtual void sleepMs(int ms);

  protected:
    // A timer of the list, as handed to another host that takes over the events.
    struct PendingTimer {
        int id = 0;
        std::int64_t dueInMs = 0;  // from now; 0 when already due
        int intervalMs = 0;
        bool repeating = false;
        // True while the timer's callback is on the stack; shared, so that the taker can skip
        // ticks until that call returns.
        std::shared_ptr<bool> busy;
        TimerCallback callback;
    };
    // Empties the list and returns what it held.
    std::vector<PendingTimer> takeTimers();

    // The timer list of hosts without an event system of their own: fires the timers that are
    // due, each at most once per call. Cheap when no timer runs.
    void fireDueTimers();
    // When the next timer is due (nowMs() scale), or -1 when none runs.
    std::int64_t nextDue() const;
    bool quitRequested_ = false;
    int loopDepth_ = 0;

  private:
    struct Timer {
        std::int64_t due = 0;
        int interval = 0;
        bool repeating = false;
        std::shared_ptr<bool> running;  // set while its callback is on the stack
        std::uint64_t generation = 0;
        TimerCallback callback;
    };
    std::map<int, Timer> timers_;
    std::uint64_t generation_ = 0;
};

// A host without windows: real time, its own timer list, and a loop that sleeps until the next
// timer. For tests and for runs that never open a window.
class QuietHost : public Host {
  public:
    void processEvents() override { fireDueTimers(); }
    std::int64_t nowMs() override;
};

// A host whose clock only moves when told: by advance(), by sleepMs(), and by a nested loop,
// which jumps straight to the next due timer. Time-dependent tests run instantly with it.
class FakeClockHost : public Host {
  public:
    void processEvents() override {
        ++processCalls;
        fireDueTimers();
    }
    std::int64_t nowMs() override { return now_; }
    void sleepMs(int ms) override { now_ += ms > 0 ? ms : 0; }
    // Moves the clock forward step by step, firing the timers that fall due on the way.
    void advance(std::int64_t ms);

    int processCalls = 0;

  private:
    std::int64_t now_ = 1000000;
};

}  // namespace orbek
