// Power notices from logind and the inhibitor lock of the no-standby switch.
#include "ui/qt/logind_power.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <cctype>
#include <memory>
#include <string>

#include "interp/label_lookup.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "script/script_program.h"
#include "sys/power_events.h"
#include "sys/sys_state.h"
#include "ui/qt/logind_bus.h"

namespace orbek {

namespace {
// What `systemd-inhibit --list` shows for the lock.
constexpr const char* kWho = "orbek";
constexpr const char* kWhy = "Das Skript verhindert den Standby";
// Sleep covers suspend and hibernate, idle the session's own idle action; "block" refuses
// them for as long as the lock is held, where "delay" would only postpone them.
constexpr const char* kWhat = "sleep:idle";
constexpr const char* kMode = "block";
}  // namespace

bool LogindPower::listen() {
    if (listening_) return true;
    // Bound to logind's name: a signal of the same name from any other sender is not heard.
    listening_ = logind::bus().connect(logind::kService, logind::kManagerPath, logind::kManager,
                                       "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
    return listening_;
}

void LogindPower::inhibit(bool on) {
    if (!on) {
        lock_ = QDBusUnixFileDescriptor();  // closing our descriptor releases the lock
        return;
    }
    if (lock_.isValid()) return;
    QDBusInterface m(logind::kService, logind::kManagerPath, logind::kManager, logind::bus());
    if (!m.isValid()) return;
    m.setTimeout(logind::kTimeoutMs);
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        m.call("Inhibit", QString::fromLatin1(kWhat), QString::fromLatin1(kWho),
               QString::fromUtf8(kWhy), QString::fromLatin1(kMode));
    if (reply.isValid()) lock_ = reply.value();
}

void LogindPower::prepareForSleep(bool start) {
    guarded(
        [&] { deliverPowerEvent(rt_, start ? powerevent::Suspend : powerevent::ResumeSuspend); });
}

void connectLogindPower(Runtime& rt) {
    auto power = std::make_shared<LogindPower>(rt);
    rt.sys->session.inhibitSleep = [power](bool on) { power->inhibit(on); };
    // Only scripts that hear power notices or read the last one reach the system bus for them.
    rt.runStartSteps.push_back([power](Runtime& r) {
        if (SucheLabel(r, kPowerEventLabel) >= 0 || programReadsLastPowerEvent(r.program))
            power->listen();
    });
}

}  // namespace orbek
