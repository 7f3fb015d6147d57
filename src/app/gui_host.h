// The Qt application behind the runtime: a core application for scripts without windows, a
// widget application (on the offscreen platform when headless) for scripts that open them.
#pragma once

#include <memory>

#include "script/script_program.h"

class QCoreApplication;

namespace orbek {

// True when the program holds a command that needs widgets (windows, elements, drawing,
// menus, printing, plugins, or external function files that may hold any of these).
bool programNeedsWidgets(const ScriptProgram& program);

// The offscreen screen of headless runs: ORBEK_SCREEN=WIDTHxHEIGHT, else 1024 x 768, 96 dpi.
struct ScreenSize {
    int width = 1024;
    int height = 768;
};
ScreenSize headlessScreen(const char* setting);

// Makes the application once: a QApplication when `widgets`, else a QCoreApplication. With
// `offscreen` the widget application runs on the offscreen platform with the headless screen.
void makeApplication(std::unique_ptr<QCoreApplication>& app, int& argc, char** argv,
                     bool widgets, bool offscreen);

}  // namespace orbek
