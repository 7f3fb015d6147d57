// The DDE server of a running script on the session bus: one object under the bus name and path
// that its application name and link topic give (platform/dde_names.h).
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QSet>
#include <QString>

namespace orbek {

class Runtime;

class DdeServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orbek.Dde1")

  public:
    DdeServer(Runtime& rt, const QDBusConnection& bus, QObject* parent);
    // Takes the bus name of the current application name and topic (giving up the previous
    // one). False when the bus refused it.
    bool publish();

  public Q_SLOTS:
    // A client opens a conversation (optional: any other call opens it too).
    void Initiate();
    // The command text; refused (an error reply) for a VARIABLE that names no plain variable.
    void Execute(const QString& command);
    // The data item's text; an error reply for an item the runtime does not have.
    QString Request(const QString& item);
    void Poke(const QString& item, const QString& data);
    // The client closes its conversation.
    void Terminate();

  private Q_SLOTS:
    void clientGone(const QString& name);

  private:
    void track();
    Runtime& rt_;
    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    QSet<QString> clients_;
    QString busName_, path_;
};

}  // namespace orbek
