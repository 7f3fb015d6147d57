// The one QApplication of the Qt test program.
#include "qt/qt_test_app.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

namespace orbek::test {

namespace {

// This file owns the application, so the environment below can delete it.
std::unique_ptr<QApplication> theApp;

struct DeleteApp : ::testing::Environment {
    // Runs after the last test, so the application goes before the static destructors.
    void TearDown() override { theApp.reset(); }
};
// Registered during static initialisation; gtest takes ownership of the environment.
const ::testing::Environment* const deleteApp =
    ::testing::AddGlobalTestEnvironment(new DeleteApp);

}  // namespace

QApplication& qtTestApp() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Only the first call creates the application; later calls return the same one.
    if (!theApp) theApp = std::make_unique<QApplication>(argc, argv);
    return *theApp;
}

}  // namespace orbek::test
