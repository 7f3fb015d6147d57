// The one QApplication of a Qt test program, on the offscreen platform. It is made by the first
// test that needs it and deleted before the static destructors run: Qt's per-thread font caches
// are freed with it, and are lost (and reported as leaks) when it outlives Qt's own statics.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

namespace orbek::test {

inline std::unique_ptr<QApplication>& testAppSlot() {
    static std::unique_ptr<QApplication> app;
    return app;
}

struct DeleteTestApp : ::testing::Environment {
    void TearDown() override { testAppSlot().reset(); }
};

inline QApplication& testApp() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    static const ::testing::Environment* const cleanup =
        ::testing::AddGlobalTestEnvironment(new DeleteTestApp);
    (void)cleanup;
    if (!testAppSlot()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        testAppSlot() = std::make_unique<QApplication>(argc, argv);
    }
    return *testAppSlot();
}

}  // namespace orbek::test
