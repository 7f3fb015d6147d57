// The service list of the WMI service class, read from systemd over the system bus.
#include "ui/qt/systemd_services.h"

#include <sys/stat.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <cstdlib>

#include "platform/wmi_types.h"

namespace orbek {

namespace {

// Each call in this file is addressed to this bus name; the manager calls also use this object
// path and interface.
const QString kService = QStringLiteral("org.freedesktop.systemd1");
const QString kPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManager = QStringLiteral("org.freedesktop.systemd1.Manager");
// A busy service manager answers within this time or the list stays empty.
constexpr int kTimeoutMs = 5000;

// A non-empty DBUS_SYSTEM_BUS_ADDRESS counts as a bus. Otherwise the standard socket file must
// exist. When neither holds, readSystemd returns an empty list without trying to connect.
bool systemBusPresent() {
    if (const char* a = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); a && *a) return true;
    struct stat st {};
    return ::stat("/run/dbus/system_bus_socket", &st) == 0;
}

// Calls a manager method with no arguments and blocks for at most kTimeoutMs. A timeout or error
// comes back as a message that is not a reply, which callers test with type().
QDBusMessage callManager(const QDBusConnection& bus, const QString& method) {
    return bus.call(QDBusMessage::createMethodCall(kService, kPath, kManager, method), QDBus::Block,
                    kTimeoutMs);
}

// The state words of the service list.
std::string stateOf(const QString& active, const QString& sub) {
    // Only the active state decides. For example, 'reloading' gives 'Start Pending', while
    // 'failed' or 'inactive' fall through to 'Stopped'.
    if (active == QLatin1String("active")) return "Running";
    if (active == QLatin1String("activating") || active == QLatin1String("reloading"))
        return "Start Pending";
    if (active == QLatin1String("deactivating")) return "Stop Pending";
    return "Stopped";
}

// The mode is chosen by prefix: 'enabled-runtime' counts as Auto and 'masked-runtime' as Disabled.
// A name missing from the file map comes in as an empty QString and becomes Manual.
std::string startModeOf(const QString& fileState) {
    if (fileState.startsWith(QLatin1String("enabled"))) return "Auto";
    if (fileState == QLatin1String("disabled") || fileState.startsWith(QLatin1String("masked")))
        return "Disabled";
    return "Manual";
}

// Keeps the text after the last slash, so '/usr/lib/systemd/system/cron.service' gives
// 'cron.service'. With no slash, lastIndexOf is -1 and the whole string is kept.
QString baseName(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// Works in two passes. ListUnitFiles first fills a map from unit file name to its enablement
// state. ListUnits then lists the loaded units, and only the .service ones become records.
std::vector<ServiceRecord> readSystemd() {
    std::vector<ServiceRecord> out;
    if (!systemBusPresent()) return out;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return out;
    QMap<QString, QString> fileStates;
    // A failed ListUnitFiles only leaves the map empty, so every start mode becomes Manual. A
    // failed ListUnits, below, ends with an empty list.
    const QDBusMessage files = callManager(bus, QStringLiteral("ListUnitFiles"));
    if (files.type() == QDBusMessage::ReplyMessage && !files.arguments().isEmpty()) {
        const QDBusArgument arg = files.arguments().first().value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            QString path, state;
            arg.beginStructure();
            arg >> path >> state;
            arg.endStructure();
            // Keyed by base name so that the unit names from ListUnits find it. A base name seen
            // twice keeps the state of the later file.
            fileStates.insert(baseName(path), state);
        }
        arg.endArray();
    }
    const QDBusMessage units = callManager(bus, QStringLiteral("ListUnits"));
    if (units.type() != QDBusMessage::ReplyMessage || units.arguments().isEmpty()) return out;
    const QDBusArgument arg = units.arguments().first().value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QString name, description, load, active, sub, followed, jobType;
        QDBusObjectPath unitPath, jobPath;
        uint jobId = 0;
        arg.beginStructure();
        // The ten fields are extracted in the order the ListUnits structure carries them,
        // including those not used.
        arg >> name >> description >> load >> active >> sub >> followed >> unitPath >> jobId >>
            jobType >> jobPath;
        arg.endStructure();
        if (!name.endsWith(QLatin1String(".service"))) continue;
        ServiceRecord r;
        // chopped(8) drops the eight characters of '.service', so 'cron.service' becomes 'cron'.
        r.name = name.chopped(8).toStdString();
        r.displayName = description.toStdString();
        r.state = stateOf(active, sub);
        // The lookup uses the full unit name with its suffix, which matches the base names stored
        // above.
        r.startMode = startModeOf(fileStates.value(name));
        // Only active units are asked for a main PID: one blocking Properties.Get per unit on the
        // unit's own object path. The other records keep their default processId.
        if (active == QLatin1String("active")) {
            QDBusMessage get = QDBusMessage::createMethodCall(
                kService, unitPath.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Get"));
            get.setArguments(
                {QStringLiteral("org.freedesktop.systemd1.Service"), QStringLiteral("MainPID")});
            const QDBusMessage pid = bus.call(get, QDBus::Block, kTimeoutMs);
            // The reply wraps the value in a variant. A failed or timed-out call leaves processId
            // unchanged.
            if (pid.type() == QDBusMessage::ReplyMessage && !pid.arguments().isEmpty())
                r.processId = pid.arguments().first().value<QDBusVariant>().variant().toLongLong();
        }
        out.push_back(std::move(r));
    }
    arg.endArray();
    return out;
}

}  // namespace

// readSystemd probes the bus on each of its calls, so installing it touches no bus.
void connectServiceManager() { setServiceSource(readSystemd); }

}  // namespace orbek
