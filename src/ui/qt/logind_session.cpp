// logind's Manager interface: PowerOff, Reboot, Suspend and Hibernate (after asking the
// matching Can… method), and Terminate on the caller's own session for logging off.
#include "ui/qt/logind_session.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <cstdlib>
#include <cstring>

#include "interp/runtime.h"
#include "sys/sys_state.h"
#include "ui/qt/logind_bus.h"
#include "ui/qt/logind_power.h"

namespace orbek {

QDBusConnection logind::bus() {
    const char* which = std::getenv("ORBEK_LOGIND_BUS");
    if (which && std::strcmp(which, "session") == 0) return QDBusConnection::sessionBus();
    return QDBusConnection::systemBus();
}

namespace {

using logind::bus;
using logind::kManager;
using logind::kManagerPath;
using logind::kService;
using logind::kTimeoutMs;

constexpr const char* kSessionPath = "/org/freedesktop/login1/session/auto";
constexpr const char* kSession = "org.freedesktop.login1.Session";

// Calls a method whose answer we only check for an error. "interactive" is false: the runtime
// never asks for a password in the middle of a script.
bool callManager(const char* method) {
    QDBusInterface m(kService, kManagerPath, kManager, bus());
    if (!m.isValid()) return false;
    m.setTimeout(kTimeoutMs);
    const QDBusMessage reply = m.call(method, false);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Suspend and hibernate first ask whether they are allowed ("yes" or "challenge").
bool allowedThenCall(const char* canMethod, const char* method) {
    QDBusInterface m(kService, kManagerPath, kManager, bus());
    if (!m.isValid()) return false;
    m.setTimeout(kTimeoutMs);
    const QDBusReply<QString> can = m.call(canMethod);
    if (!can.isValid() || (can.value() != "yes" && can.value() != "challenge")) return false;
    return callManager(method);
}

bool terminateSession() {
    QDBusInterface s(kService, kSessionPath, kSession, bus());
    if (!s.isValid()) return false;
    s.setTimeout(kTimeoutMs);
    return s.call("Terminate").type() == QDBusMessage::ReplyMessage;
}

}  // namespace

void connectLogind(Runtime& rt) {
    SessionControl& c = rt.sys->session;
    c.logOff = terminateSession;
    c.powerOff = [] { return callManager("PowerOff"); };
    c.reboot = [] { return callManager("Reboot"); };
    c.suspend = [] { return allowedThenCall("CanSuspend", "Suspend"); };
    c.hibernate = [] { return allowedThenCall("CanHibernate", "Hibernate"); };
    connectLogindPower(rt);
}

}  // namespace orbek
