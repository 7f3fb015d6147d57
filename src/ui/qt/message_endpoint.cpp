// The message endpoint on the session bus, and sending the external message to the others.
#include "ui/qt/message_endpoint.h"

#include <unistd.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <vector>

#include "interp/program_end.h"
#include "interp/runtime.h"
#include "sys/window_messages.h"

namespace orbek {

namespace {

constexpr const char* kNamePrefix = "org.orbek.Messages.P";
constexpr const char* kPath = "/org/orbek/Messages";
constexpr const char* kInterface = "org.orbek.Messages1";
// A script that does not answer within this time is left behind, so that one hanging program
// does not stop the sender for good.
constexpr int kDeliverTimeoutMs = 10000;
// How long a posted message waits for its receipt. A receiver takes the message as soon as it
// lets events run (its routine runs later), so this bounds only a receiver that is busy.
constexpr int kPostReceiptTimeoutMs = 1000;

QString ownName() { return QString::fromLatin1(kNamePrefix) + QString::number(::getpid()); }

}  // namespace

MessageEndpoint::MessageEndpoint(Runtime& rt, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), rt_(rt), bus_(bus) {}

bool MessageEndpoint::publish() {
    if (!bus_.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAllSlots))
        return false;
    return bus_.registerService(ownName());
}

void MessageEndpoint::Deliver(uint number, qlonglong wParam, qlonglong lParam) {
    if (calledFromDBus()) {
        // The session bus admits only its user as a rule; a bus set up otherwise must not let
        // another user's program start routines of this script.
        const auto uid = bus_.interface()->serviceUid(message().service());
        if (!uid.isValid() || uid.value() != ::getuid()) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("another user"));
            return;
        }
    }
    guarded([&] {
        receiveWindowMessage(rt_, number, static_cast<std::int64_t>(wParam),
                             static_cast<std::int64_t>(lParam));
    });
}

bool sendExternalMessage(const QDBusConnection& bus, std::int64_t value, bool wait) {
    if (!bus.isConnected()) return false;
    const auto names = bus.interface()->registeredServiceNames();
    if (!names.isValid()) return false;
    const QString own = ownName();
    // A posted message still waits for the receiver to take it (not for its routine): the
    // receiver checks the sender's user while the sender is on the bus, so a script that posts
    // and ends at once would otherwise have its message refused as coming from nobody.
    std::vector<QDBusPendingCall> receipts;
    for (const QString& name : names.value()) {
        if (!name.startsWith(QLatin1String(kNamePrefix)) || name == own) continue;
        QDBusMessage m = QDBusMessage::createMethodCall(name, QString::fromLatin1(kPath),
                                                        QString::fromLatin1(kInterface),
                                                        QStringLiteral("Deliver"));
        m.setArguments({static_cast<uint>(kExternalMessageNumber),
                        static_cast<qlonglong>(::getpid()), static_cast<qlonglong>(value)});
        m.setAutoStartService(false);
        if (wait)
            bus.call(m, QDBus::BlockWithGui, kDeliverTimeoutMs);
        else
            receipts.push_back(bus.asyncCall(m, kPostReceiptTimeoutMs));
    }
    for (QDBusPendingCall& receipt : receipts) receipt.waitForFinished();
    return true;
}

bool sendMessageToProcess(const QDBusConnection& bus, std::int64_t pid, std::uint32_t number,
                          std::int64_t wParam, std::int64_t lParam) {
    if (!bus.isConnected() || pid <= 0) return false;
    QDBusMessage m = QDBusMessage::createMethodCall(
        QString::fromLatin1(kNamePrefix) + QString::number(pid), QString::fromLatin1(kPath),
        QString::fromLatin1(kInterface), QStringLiteral("Deliver"));
    m.setArguments({static_cast<uint>(number), static_cast<qlonglong>(wParam),
                    static_cast<qlonglong>(lParam)});
    m.setAutoStartService(false);
    return bus.call(m, QDBus::BlockWithGui, kDeliverTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace orbek
