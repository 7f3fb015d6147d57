// The one QApplication of the Qt test program, on the offscreen platform.
#pragma once

#include <QApplication>

namespace orbek::test {

// Made on first use; deleted before the static destructors run (Qt's per-thread font caches
// are freed with it, and are lost, and reported as leaks, when it goes after Qt's own statics).
QApplication& qtTestApp();

}  // namespace orbek::test
