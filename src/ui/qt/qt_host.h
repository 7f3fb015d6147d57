// The Qt host: the interpreter runs on Qt's event loop; timers are QTimers.
#pragma once

#include <chrono>
#include <map>
#include <memory>

#include "interp/host.h"

class QTimer;

namespace orbek {

class QtHost : public Host {
  public:
    QtHost();
    ~QtHost() override;
    void processEvents() override;
    std::int64_t nowMs() override;
    void startTimer(int id, int intervalMs, bool repeating, TimerCallback callback) override;
    void stopTimer(int id) override;
    bool timerActive(int id) const override;
    void runLoop(const std::function<bool()>& done) override;
    void quit() override;

  private:
    struct Slot {
        std::unique_ptr<QTimer> timer;
        TimerCallback callback;
        bool running = false;
    };
    void fire(int id);
    // Timers are kept once made: a timer may be stopped from inside its own callback, where
    // deleting it would pull the object from under Qt.
    std::map<int, Slot> slots_;
    // The execution loop asks for events after every line. Asking the system costs a poll()
    // each time, so between lines the host looks at most once per kEventPollInterval: a click
    // or timer then runs at most that much later, which nobody can see, and a tight loop runs
    // at full speed.
    static constexpr std::chrono::microseconds kEventPollInterval{2000};
    std::chrono::steady_clock::time_point nextPoll_{};
    // Reading the clock itself is a visible share of a tight loop's time. While lines run fast
    // (16 of them took less than a quarter of the interval) the clock is read every 16th line
    // only, which delays an event by well under the interval.
    static constexpr int kLinesPerLook = 16;
    std::chrono::steady_clock::time_point lastLook_{};
    int linesToSkip_ = 0;
};

}  // namespace orbek
