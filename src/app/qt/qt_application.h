// The Qt application behind the runtime: a core application for scripts without windows, a
// widget application (on the offscreen platform when headless) for scripts that open them.
#pragma once

#include <memory>

class QCoreApplication;

namespace orbek {

// Makes the application once: a QApplication when `widgets`, else a QCoreApplication. With
// `offscreen` the widget application runs on the offscreen platform with the headless screen.
void makeApplication(std::unique_ptr<QCoreApplication>& app, int& argc, char** argv, bool widgets,
                     bool offscreen);

}  // namespace orbek
