// A stand-in for logind on the session bus, for the tests of ending the session: it answers
// the Manager and Session methods the runtime calls, appends each call's name to LOG, runs
// the given program, and ends with that program's exit code. CANSUSPEND is what CanSuspend
// and CanHibernate answer ("yes", "no" …).
// Inhibit hands out one end of a pipe and records "Inhibit WHAT MODE"; when the caller closes
// it, "Released" is recorded. When the file LOG.sleep appears, it is removed, "Sleep" is
// recorded, and PrepareForSleep(true) is sent, then PrepareForSleep(false) 300 ms later.
//   orbek_logind_standin LOG CANSUSPEND PROGRAM [ARGUMENTS…]
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>

namespace {

QString g_log;
QString g_can;

void record(const QString& what) {
    QFile f(g_log);
    if (f.open(QIODevice::Append)) f.write((what + "\n").toUtf8());
}

class Manager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
  public slots:
    void PowerOff(bool) { record("PowerOff"); }
    void Reboot(bool) { record("Reboot"); }
    void Suspend(bool) { record("Suspend"); }
    void Hibernate(bool) { record("Hibernate"); }
    QString CanSuspend() { return g_can; }
    QString CanHibernate() { return g_can; }
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString&, const QString&,
                                    const QString& mode) {
        record("Inhibit " + what + " " + mode);
        int fds[2];
        if (::pipe(fds) != 0) return {};
        QDBusUnixFileDescriptor caller(fds[1]);  // holds its own copy
        ::close(fds[1]);
        // The read end sees the end of the file once the caller's copy is closed.
        auto* watch = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
        QObject::connect(watch, &QSocketNotifier::activated, this, [watch, fd = fds[0]] {
            char c;
            if (::read(fd, &c, 1) > 0) return;
            record("Released");
            watch->setEnabled(false);
            ::close(fd);
        });
        return caller;
    }
};

void sendPrepareForSleep(bool start) {
    QDBusMessage m = QDBusMessage::createSignal(
        "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    m << start;
    QDBusConnection::sessionBus().send(m);
}

class Session : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
  public slots:
    void Terminate() { record("Terminate"); }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    g_log = QString::fromLocal8Bit(argv[1]);
    g_can = QString::fromLocal8Bit(argv[2]);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Manager manager;
    Session session;
    if (!bus.registerObject("/org/freedesktop/login1", &manager, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject("/org/freedesktop/login1/session/auto", &session,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.login1")) {
        std::fprintf(stderr, "logind stand-in: cannot register on the session bus\n");
        return 2;
    }
    QTimer sleepTrigger;
    QObject::connect(&sleepTrigger, &QTimer::timeout, [] {
        if (!QFile::exists(g_log + ".sleep")) return;
        QFile::remove(g_log + ".sleep");
        record("Sleep");
        sendPrepareForSleep(true);
        QTimer::singleShot(300, [] { sendPrepareForSleep(false); });
    });
    sleepTrigger.start(20);
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList args;
    for (int i = 4; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QObject::connect(&program, &QProcess::finished, &app,
                     [&](int code, QProcess::ExitStatus) { app.exit(code); });
    QObject::connect(&program, &QProcess::errorOccurred, &app, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) app.exit(2);
    });
    program.start(QString::fromLocal8Bit(argv[3]), args);
    return app.exec();
}

#include "logind_standin.moc"
