// The Qt host.
#include "ui/qt/qt_host.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

#include "platform/held_output.h"

namespace orbek {

QtHost::QtHost() = default;
QtHost::~QtHost() = default;

// Called after every executed line. Counted lines return at once; lines inside the poll interval
// return after a single clock read; only after that does Qt dispatch events.
void QtHost::processEvents() {
    // Skipped lines do not read the clock at all.
    if (linesToSkip_ > 0) {
        --linesToSkip_;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Two looks less than a quarter interval apart (500 µs) mean lines are running fast.
    const bool fast = now - lastLook_ < kEventPollInterval / 4;
    lastLook_ = now;
    if (now < nextPoll_) {
        // When lines are fast, the next 15 calls return without reading the clock; otherwise the
        // clock is read again on the next call.
        linesToSkip_ = fast ? kLinesPerLook - 1 : 0;
        return;
    }
    linesToSkip_ = 0;
    nextPoll_ = now + kEventPollInterval;
    // Events may answer other programs (DDE) or run routines: held output goes first.
    flushHeldOutput();
    // Posted events are delivered first, and then the dispatcher handles window-system events and
    // timers without blocking.
    QCoreApplication::sendPostedEvents();
    if (auto* d = QAbstractEventDispatcher::instance()) d->processEvents(QEventLoop::AllEvents);
}

std::int64_t QtHost::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void QtHost::startTimer(int id, int intervalMs, bool repeating, TimerCallback callback) {
    // The slot is made on first use. The QTimer and its connection are created only once; later
    // starts reuse them and just replace the callback.
    Slot& s = slots_[id];
    if (!s.timer) {
        s.timer = std::make_unique<QTimer>();
        s.timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(s.timer.get(), &QTimer::timeout, [this, id] { fire(id); });
    }
    s.callback = std::move(callback);
    s.timer->setSingleShot(!repeating);
    // An interval of 0 fires a single-shot timer on the next loop pass. A repeating timer gets 1
    // ms instead, so it does not fire on every pass.
    s.timer->start(intervalMs > 0 ? intervalMs : (repeating ? 1 : 0));
}

void QtHost::stopTimer(int id) {
    auto it = slots_.find(id);
    if (it != slots_.end() && it->second.timer) it->second.timer->stop();
}

bool QtHost::timerActive(int id) const {
    auto it = slots_.find(id);
    return it != slots_.end() && it->second.timer && it->second.timer->isActive();
}

void QtHost::fire(int id) {
    auto it = slots_.find(id);
    // The running flag stops re-entry when a nested event loop inside the callback lets the timer
    // fire again.
    if (it == slots_.end() || it->second.running) return;  // a nested loop inside the callback
    // The callback is copied because it may call startTimer for its own id, which replaces the
    // stored callback while it runs.
    TimerCallback callback = it->second.callback;
    it->second.running = true;
    callback();
    slots_[id].running = false;
}

void QtHost::runLoop(const std::function<bool()>& done) {
    flushHeldOutput();
    ++loopDepth_;
    QEventLoop loop;
    while (!quitRequested_ && !done()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    // quitRequested_ is cleared only when the outermost loop ends, so one quit unwinds every
    // nested loop.
    if (--loopDepth_ == 0) quitRequested_ = false;
}

void QtHost::quit() {
    if (loopDepth_ == 0) return;
    quitRequested_ = true;
    // The wake-up ends a wait in WaitForMoreEvents so the loop sees the quit flag.
    if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

}  // namespace orbek
