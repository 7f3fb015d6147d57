// The host that runs without Qt until the Qt host takes over.
#include "app/hand_over_host.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "platform/held_output.h"

namespace orbek {

void HandOverHost::processEvents() {
    if (next_) {
        next_->processEvents();
        return;
    }
    fireDueTimers();
}

std::int64_t HandOverHost::nowMs() {
    if (next_) return next_->nowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void HandOverHost::startTimer(int id, int intervalMs, bool repeating, TimerCallback callback) {
    if (next_) {
        next_->startTimer(id, intervalMs, repeating, std::move(callback));
        return;
    }
    Host::startTimer(id, intervalMs, repeating, std::move(callback));
}

void HandOverHost::stopTimer(int id) {
    if (next_) {
        next_->stopTimer(id);
        return;
    }
    Host::stopTimer(id);
}

bool HandOverHost::timerActive(int id) const {
    return next_ ? next_->timerActive(id) : Host::timerActive(id);
}

void HandOverHost::runLoop(const std::function<bool()>& done) {
    if (next_) {
        next_->runLoop(done);
        return;
    }
    flushHeldOutput();
    ++loopDepth_;
    for (;;) {
        processEvents();
        if (quitRequested_ || done()) break;
        if (next_) {
            // A timer's routine brought the Qt side: its loop serves the rest of the wait.
            next_->runLoop(done);
            break;
        }
        const std::int64_t due = nextDue();
        if (due < 0) {
            // Only a signal can change anything now.
            ::pause();
            continue;
        }
        const std::int64_t wait = due - nowMs();
        if (wait > 0) sleepMs(static_cast<int>(wait));
    }
    if (--loopDepth_ == 0) quitRequested_ = false;
}

void HandOverHost::quit() {
    Host::quit();
    if (next_) next_->quit();
}

void HandOverHost::sleepMs(int ms) {
    if (next_) {
        next_->sleepMs(ms);
        return;
    }
    Host::sleepMs(ms);
}

void HandOverHost::handOver(Host& next) {
    if (next_) return;
    // Taken while this host's own clock still answers: the due times are on it.
    std::vector<PendingTimer> timers = takeTimers();
    next_ = &next;
    for (PendingTimer& t : timers) {
        TimerCallback callback = std::move(t.callback);
        if (t.busy)
            callback = [busy = t.busy, inner = std::move(callback)] {
                if (!*busy) inner();
            };
        if (!t.repeating) {
            next.startTimer(t.id, static_cast<int>(t.dueInMs), false, std::move(callback));
            continue;
        }
        // The first tick comes when it was due here, the later ones at the interval.
        Host* host = &next;
        const int id = t.id, interval = t.intervalMs;
        next.startTimer(t.id, static_cast<int>(t.dueInMs), false,
                        [host, id, interval, callback = std::move(callback)] {
                            TimerCallback again = callback;
                            host->startTimer(id, interval, true, again);
                            again();
                        });
    }
}

}  // namespace orbek
