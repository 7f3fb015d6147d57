// What decides the Qt application behind the runtime: which programs open windows, and the
// size of the headless screen.
#pragma once

#include "script/command_codes.h"
#include "script/script_program.h"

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

}  // namespace orbek
