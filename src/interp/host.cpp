// The timer list shared by the hosts without an event system of their own, the quiet host and
// the fake-clock host.
#include "interp/host.h"

#include <chrono>
#include <thread>
#include <vector>

#include "platform/held_output.h"

namespace orbek {

namespace {
bool isRunning(const auto& timer) { return timer.running && *timer.running; }
}  // namespace

std::vector<Host::PendingTimer> Host::takeTimers() {
    std::vector<PendingTimer> out;
    const std::int64_t now = timers_.empty() ? 0 : nowMs();
    for (auto& [id, t] : timers_)
        out.push_back({id, t.due > now ? t.due - now : 0, t.interval, t.repeating, t.running,
                       std::move(t.callback)});
    timers_.clear();
    return out;
}

void Host::startTimer(int id, int intervalMs, bool repeating, TimerCallback callback) {
    Timer& t = timers_[id];
    // A callback that restarts its own timer keeps its running mark, so it is still not
    // re-entered.
    t.due = nowMs() + (intervalMs > 0 ? intervalMs : 0);
    t.interval = intervalMs > 0 ? intervalMs : 0;
    t.repeating = repeating;
    t.generation = ++generation_;
    t.callback = std::move(callback);
}

void Host::stopTimer(int id) { timers_.erase(id); }

bool Host::timerActive(int id) const { return timers_.count(id) != 0; }

std::int64_t Host::nextDue() const {
    std::int64_t best = -1;
    for (const auto& [id, t] : timers_)
        if (!isRunning(t) && (best < 0 || t.due < best)) best = t.due;
    return best;
}

void Host::fireDueTimers() {
    if (timers_.empty()) return;
    const std::int64_t now = nowMs();
    std::vector<std::pair<int, std::uint64_t>> due;
    for (const auto& [id, t] : timers_)
        if (!isRunning(t) && t.due <= now) due.emplace_back(id, t.generation);
    for (const auto& [id, generation] : due) {
        auto it = timers_.find(id);
        // Stopped or restarted by an earlier callback of this round: not due any more.
        if (it == timers_.end() || it->second.generation != generation || isRunning(it->second))
            continue;
        TimerCallback callback = it->second.callback;
        std::shared_ptr<bool> running;
        if (it->second.repeating) {
            // A zero interval would fire at every event pass; one millisecond is the least.
            it->second.due = now + (it->second.interval > 0 ? it->second.interval : 1);
            running = std::make_shared<bool>(true);
            it->second.running = running;
        } else {
            timers_.erase(it);
        }
        // What the timer's routine or a program watching us observes includes held output.
        flushHeldOutput();
        callback();
        if (running) *running = false;
    }
}

void Host::runLoop(const std::function<bool()>& done) {
    flushHeldOutput();  // a wait: others may look at the files meanwhile
    ++loopDepth_;
    for (;;) {
        processEvents();
        if (quitRequested_ || done()) break;
        const std::int64_t due = nextDue();
        if (due < 0) break;  // nothing can happen any more
        const std::int64_t wait = due - nowMs();
        if (wait > 0) sleepMs(static_cast<int>(wait));
    }
    if (--loopDepth_ == 0) quitRequested_ = false;
}

// Outside a loop there is nothing to end; a later loop must not stop at once.
void Host::quit() {
    if (loopDepth_ > 0) quitRequested_ = true;
}

void Host::sleepMs(int ms) {
    flushHeldOutput();
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::int64_t QuietHost::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void FakeClockHost::advance(std::int64_t ms) {
    const std::int64_t target = now_ + (ms > 0 ? ms : 0);
    for (;;) {
        const std::int64_t due = nextDue();
        if (due < 0 || due > target) break;
        if (due > now_) now_ = due;
        fireDueTimers();
    }
    if (now_ < target) now_ = target;
}

}  // namespace orbek
