// The message endpoint of a running script on the session bus: other scripts' external
// messages and numbered messages from other programs of the same user arrive here.
//   bus name   org.orbek.Messages.P<process id>
//   path       /org/orbek/Messages
//   interface  org.orbek.Messages1, method Deliver(u message, x wParam, x lParam)
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <cstdint>

namespace orbek {

class Runtime;

class MessageEndpoint : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orbek.Messages1")

  public:
    MessageEndpoint(Runtime& rt, const QDBusConnection& bus, QObject* parent);
    // Takes the bus name of this process. False when the bus refused it.
    bool publish();

  public Q_SLOTS:
    // Refused (an error reply) for a caller that runs as another user.
    void Deliver(uint number, qlonglong wParam, qlonglong lParam);

  private:
    Runtime& rt_;
    QDBusConnection bus_;
};

// Sends the external message to every published endpoint but this process's own; with `wait`
// each call waits for its answer (the runtime's events keep running meanwhile).
bool sendExternalMessage(const QDBusConnection& bus, std::int64_t value, bool wait);

// Sends one message to the endpoint of the script in process `pid` and waits for it to be
// taken; false when that process has no endpoint or does not answer.
bool sendMessageToProcess(const QDBusConnection& bus, std::int64_t pid, std::uint32_t number,
                          std::int64_t wParam, std::int64_t lParam);

}  // namespace orbek
