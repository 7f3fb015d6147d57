// Where logind is reached: its names on D-Bus and the bus it is asked on.
#pragma once

#include <QDBusConnection>

namespace orbek::logind {

inline constexpr const char* kService = "org.freedesktop.login1";
inline constexpr const char* kManagerPath = "/org/freedesktop/login1";
inline constexpr const char* kManager = "org.freedesktop.login1.Manager";
// A request waits this long for an answer, so that a hanging service cannot freeze the script.
inline constexpr int kTimeoutMs = 10000;

// The system bus; ORBEK_LOGIND_BUS=session asks the session bus instead (tests run a stand-in
// service there).
QDBusConnection bus();

}  // namespace orbek::logind
