// Power notices from logind (PrepareForSleep) and its inhibitor lock for the no-standby switch.
#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace orbek {

class Runtime;

// Listens for PrepareForSleep while the script hears or reads power notices, and holds a
// "sleep:idle" inhibitor lock while the script refuses standby.
class LogindPower : public QObject {
    Q_OBJECT
  public:
    explicit LogindPower(Runtime& rt) : rt_(rt) {}

    // Subscribes once to the signal; false when logind cannot be reached.
    bool listen();
    // Takes (true) or releases (false) the lock. Only a held lock is released, so switching
    // the lock off never reaches for the bus.
    void inhibit(bool on);
    bool holdsLock() const { return lock_.isValid(); }

  public slots:
    void prepareForSleep(bool start);

  private:
    Runtime& rt_;
    bool listening_ = false;
    QDBusUnixFileDescriptor lock_;  // the lock lasts while this descriptor is open
};

// Makes the power side of the runtime's session hooks: the lock behind [SYSTEM.KEINSTANDBY],
// and, at the start of a run whose script has the label "PowerMeldung" or reads
// [SYSTEM.LETZTEPOWERMELDUNG], the subscription.
void connectLogindPower(Runtime& rt);

}  // namespace orbek
