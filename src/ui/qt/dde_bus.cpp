// DDE over the session bus: publishing the server, client conversations, `orbek --dde`.
#include "ui/qt/dde_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/cp1252.h"
#include "interp/runtime.h"
#include "platform/dde_names.h"
#include "platform/session_bus.h"
#include "sys/dde.h"
#include "sys/ipc_state.h"
#include "sys/window_messages.h"
#include "ui/qt/dde_server.h"
#include "ui/qt/message_endpoint.h"
#include "ui/qt/systemd_services.h"

namespace orbek {

namespace {

// A script that runs no longer than this after its start never touches the session bus.
constexpr int kPublishDelayMs = 20;
// How long the shell client waits for an answer (the runtime's link time-out is 10 s as well).
constexpr int kCommandLineTimeoutMs = 10000;

QString toBus(const std::string& s) { return QString::fromStdString(cp1252ToUtf8(s)); }

int errorNumber(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject"))
        return ECONNREFUSED;
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return ETIMEDOUT;
    if (name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied")) return EACCES;
    if (name == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) return ENOTCONN;
    return EPROTO;
}

class BusConversation : public DdeConversation {
  public:
    BusConversation(QDBusConnection bus, QString service, QString path)
        : bus_(std::move(bus)), service_(std::move(service)), path_(std::move(path)) {}

    // Calls `method`; the events of the runtime keep running while it waits, so a script can
    // talk to itself and its windows stay alive.
    bool call(const char* method, const QList<QVariant>& args, int timeoutMs, int& error,
              QDBusMessage* answer = nullptr) {
        QDBusMessage m = QDBusMessage::createMethodCall(
            service_, path_,
            QString::fromLatin1(kDdeInterface.data(), static_cast<int>(kDdeInterface.size())),
            QString::fromLatin1(method));
        m.setArguments(args);
        const QDBusMessage reply = bus_.call(m, QDBus::BlockWithGui, timeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            error = errorNumber(reply);
            return false;
        }
        if (answer) *answer = reply;
        return true;
    }
    bool execute(const std::string& command, int timeoutMs, int& error) override {
        return call("Execute", {toBus(command)}, timeoutMs, error);
    }
    bool request(const std::string& item, std::string& data, int timeoutMs, int& error) override {
        QDBusMessage reply;
        if (!call("Request", {toBus(item)}, timeoutMs, error, &reply)) return false;
        if (reply.arguments().isEmpty()) {
            error = EPROTO;
            return false;
        }
        data = utf8ToCp1252(reply.arguments().first().toString().toStdString());
        return true;
    }
    bool poke(const std::string& item, const std::string& data, int timeoutMs,
              int& error) override {
        return call("Poke", {toBus(item), toBus(data)}, timeoutMs, error);
    }
    void terminate() override {
        QDBusMessage m = QDBusMessage::createMethodCall(
            service_, path_,
            QString::fromLatin1(kDdeInterface.data(), static_cast<int>(kDdeInterface.size())),
            QStringLiteral("Terminate"));
        bus_.send(m);  // no answer awaited: the conversation is over either way
    }

  private:
    QDBusConnection bus_;
    QString service_, path_;
};

// Opens a conversation: the server must be on the bus and answer Initiate.
std::unique_ptr<DdeConversation> openConversation(const QDBusConnection& bus,
                                                  const std::string& app, const std::string& topic,
                                                  int timeoutMs, int& error) {
    if (!bus.isConnected()) {
        error = ENOTCONN;
        return nullptr;
    }
    const std::string name = ddeBusName(app, topic);
    if (name.empty()) {
        error = ENAMETOOLONG;
        return nullptr;
    }
    auto link = std::make_unique<BusConversation>(
        bus, QString::fromStdString(name), QString::fromStdString(ddeObjectPath(app, topic)));
    if (!link->call("Initiate", {}, timeoutMs, error)) return nullptr;
    return link;
}

}  // namespace

void connectBusServices(Runtime& rt) {
    connectServiceManager();
    if (!sessionBusPresent()) {
        rt.ipc->dde.connect = [](Runtime&, const std::string&, const std::string&, int& error) {
            error = ENOTCONN;
            return std::unique_ptr<DdeConversation>();
        };
        return;
    }
    rt.ipc->dde.connect = [](Runtime&, const std::string& app, const std::string& topic,
                             int& error) {
        // The time-out of opening a link: 10 s, the link time-out of the command.
        return openConversation(QDBusConnection::sessionBus(), app, topic, 10000, error);
    };
    rt.ipc->sendExternalMessage = [](Runtime&, std::int64_t value, bool wait) {
        return sendExternalMessage(QDBusConnection::sessionBus(), value, wait);
    };
    rt.ipc->sendMessageToProcess = [](Runtime&, std::int64_t pid, std::uint32_t number,
                                      std::int64_t wParam, std::int64_t lParam) {
        return sendMessageToProcess(QDBusConnection::sessionBus(), pid, number, wParam, lParam);
    };
    // Published shortly after the start: reaching the bus costs a round trip to the bus
    // daemon, which a script that is done within a few lines has no use for. Requests reach a
    // script only while it lets events run anyway.
    // The application is made at the start of the main run, so the timer is set there, once.
    rt.runStartSteps.push_back([scheduled = false](Runtime& rt2) mutable {
        if (scheduled || !QCoreApplication::instance()) return;
        scheduled = true;
        Runtime* r = &rt2;
        QTimer::singleShot(kPublishDelayMs, QCoreApplication::instance(), [r] {
            QDBusConnection bus = QDBusConnection::sessionBus();
            if (!bus.isConnected()) return;
            auto* server = new DdeServer(*r, bus, QCoreApplication::instance());
            server->publish();
            r->ipc->dde.topicChanged = [server](Runtime&) { server->publish(); };
            // Only a script with a routine for messages is reachable for them.
            if (hearsWindowMessages(*r))
                (new MessageEndpoint(*r, bus, QCoreApplication::instance()))->publish();
        });
    });
}

int ddeCommandLine(int argc, char** argv) {
    // argv: orbek --dde APP TOPIC ACTION [TEXT]
    if (argc < 5) {
        std::fputs("Aufruf: orbek --dde ANWENDUNG THEMA execute|request|poke [TEXT]\n", stderr);
        return 2;
    }
    const std::string app = utf8ToCp1252(argv[2]), topic = utf8ToCp1252(argv[3]);
    const std::string action = argv[4];
    const std::string text = argc > 5 ? utf8ToCp1252(argv[5]) : std::string();
    if (action != "execute" && action != "request" && action != "poke") {
        std::fputs("Aufruf: orbek --dde ANWENDUNG THEMA execute|request|poke [TEXT]\n", stderr);
        return 2;
    }
    QCoreApplication app0(argc, argv);
    if (!sessionBusPresent()) {
        std::fputs("orbek: keine Sitzungs-D-Bus-Verbindung\n", stderr);
        return 1;
    }
    int error = 0;
    std::unique_ptr<DdeConversation> link =
        openConversation(QDBusConnection::sessionBus(), app, topic, kCommandLineTimeoutMs, error);
    bool ok = link != nullptr;
    std::string data;
    if (ok && action == "execute") ok = link->execute(text, kCommandLineTimeoutMs, error);
    if (ok && action == "request")
        ok = link->request(std::string(kDdeItem), data, kCommandLineTimeoutMs, error);
    if (ok && action == "poke")
        ok = link->poke(std::string(kDdeItem), text, kCommandLineTimeoutMs, error);
    if (link) link->terminate();
    if (!ok) {
        std::fprintf(stderr, "orbek: DDE-Fehler: %s\n", std::strerror(error));
        return 1;
    }
    if (action == "request") std::printf("%s\n", cp1252ToUtf8(data).c_str());
    return 0;
}

}  // namespace orbek
