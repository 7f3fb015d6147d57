// The host of a run that starts without Qt: its own timers and sleeps until the Qt side is
// loaded, then everything goes to the Qt host, which takes the running timers with it.
#pragma once

#include "interp/host.h"

namespace orbek {

class HandOverHost : public Host {
  public:
    void processEvents() override;
    std::int64_t nowMs() override;
    void startTimer(int id, int intervalMs, bool repeating, TimerCallback callback) override;
    void stopTimer(int id) override;
    bool timerActive(int id) const override;
    // Without the Qt side nothing but a timer or a signal can end a wait, so the loop sleeps
    // until the next timer, or until a signal when none runs; a loop that is running when the
    // Qt side arrives goes on in the Qt host's loop.
    void runLoop(const std::function<bool()>& done) override;
    void quit() override;
    void sleepMs(int ms) override;

    // From now on `next` serves every call. The timers keep their ids, their remaining time and
    // their interval; a timer whose callback is running skips its ticks until that call returns.
    void handOver(Host& next);
    bool handedOver() const { return next_ != nullptr; }

  private:
    Host* next_ = nullptr;
};

}  // namespace orbek
