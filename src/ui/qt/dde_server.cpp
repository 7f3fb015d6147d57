// The DDE server object on the session bus.
#include "ui/qt/dde_server.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>

#include "base/cp1252.h"
#include "interp/runtime.h"
#include "platform/dde_names.h"
#include "sys/dde.h"
#include "sys/ipc_state.h"

namespace orbek {

namespace {

// Bus strings are UTF-8 and the runtime keeps CP1252 text. Every command, item and data text that
// crosses the bus goes through one of these two conversions.
std::string fromBus(const QString& s) { return utf8ToCp1252(s.toStdString()); }
QString toBus(const std::string& s) { return QString::fromStdString(cp1252ToUtf8(s)); }

}  // namespace

DdeServer::DdeServer(Runtime& rt, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), rt_(rt), bus_(bus) {
    // The watcher reports when a client's bus connection goes away. A client that disappears
    // without calling Terminate still has its conversation closed, through clientGone.
    watcher_.setConnection(bus_);
    watcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &DdeServer::clientGone);
}

bool DdeServer::publish() {
    DdeState& d = rt_.ipc->dde;
    // The application name is filled in only on the first publish that finds it empty. Later
    // publishes keep whatever name the runtime set.
    if (d.appName.empty()) d.appName = ddeApplicationName(rt_);
    const QString name = QString::fromStdString(ddeBusName(d.appName, d.linkTopic));
    const QString path = QString::fromStdString(ddeObjectPath(d.appName, d.linkTopic));
    // Already holding this exact name means there is nothing to redo. An empty name never counts
    // as held.
    if (name == busName_ && !name.isEmpty()) return true;
    // A changed name or topic first gives up the old object and bus name, so the server holds at
    // most one name at a time.
    if (!busName_.isEmpty()) {
        bus_.unregisterObject(path_);
        bus_.interface()->unregisterService(busName_);
        busName_.clear();
    }
    if (name.isEmpty()) return false;
    if (!bus_.registerObject(path, this, QDBusConnection::ExportAllSlots)) return false;
    // A second script serving the same names waits in the queue and takes over when the first
    // one ends, as the second DDE server of one name answers once the first is gone.
    const auto reply =
        bus_.interface()->registerService(name, QDBusConnectionInterface::QueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        // The object is unregistered again when the name request fails. A later publish then
        // starts from nothing, and busName_ stays empty.
        bus_.unregisterObject(path);
        return false;
    }
    busName_ = name;
    path_ = path;
    return true;
}

void DdeServer::track() {
    // Only calls arriving over the bus count. The sender's connection name is recorded and watched
    // once, however many calls it makes.
    if (!calledFromDBus()) return;
    const QString client = message().service();
    if (client.isEmpty() || clients_.contains(client)) return;
    clients_.insert(client);
    watcher_.addWatchedService(client);
}

void DdeServer::Initiate() { track(); }

void DdeServer::Execute(const QString& command) {
    track();
    bool end = false;
    const DdeAnswer a = ddeServeExecute(rt_, fromBus(command), end);
    if (a == DdeAnswer::Refused) {
        sendErrorReply(QDBusError::AccessDenied,
                       QStringLiteral("VARIABLE takes a plain variable name only"));
        return;
    }
    // `end` is set by ddeServeExecute when the command asks the program to end.
    if (end) {
        // Answer first: the program ends on the next turn of the event loop.
        Runtime* rt = &rt_;
        // The server is the timer's context object, so the lambda does not run if the server is
        // destroyed first.
        QTimer::singleShot(0, this, [rt] { ddeEndProgram(*rt); });
    }
}

QString DdeServer::Request(const QString& item) {
    track();
    std::string data;
    // After sendErrorReply the client receives the error, and the empty return value is not
    // delivered.
    if (!ddeServeRequest(rt_, fromBus(item), data)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such item"));
        return {};
    }
    return toBus(data);
}

void DdeServer::Poke(const QString& item, const QString& data) {
    track();
    if (!ddeServePoke(rt_, fromBus(item), fromBus(data)))
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such item"));
}

void DdeServer::Terminate() {
    if (!calledFromDBus()) return;
    const QString client = message().service();
    // A Terminate from a client that was never tracked, or was already removed, is ignored.
    // Removing the client first means ddeServeClosed runs once per client, whether Terminate or
    // the disconnect arrives first.
    if (!clients_.remove(client)) return;
    watcher_.removeWatchedService(client);
    ddeServeClosed(rt_);
}

void DdeServer::clientGone(const QString& name) {
    if (!clients_.remove(name)) return;
    watcher_.removeWatchedService(name);
    ddeServeClosed(rt_);
}

}  // namespace orbek
