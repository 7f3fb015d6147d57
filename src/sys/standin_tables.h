// The stand-in functions of each Windows system library, one file per library or group.
#pragma once

#include <vector>

#include "sys/standin_call.h"

namespace orbek {

const std::vector<StandIn>& kernel32StandIns();  // standins_kernel32.cpp
const std::vector<StandIn>& user32StandIns();    // standins_user32.cpp
const std::vector<StandIn>& gdi32StandIns();     // standins_gdi32.cpp
// The parts of user32 kept with their layer, joined into user32's table.
const std::vector<StandIn>& user32WindowStandIns();         // standins_user32_windows.cpp
const std::vector<StandIn>& user32DeviceContextStandIns();  // standins_gdi32.cpp
const std::vector<StandIn>& shell32StandIns();              // standins_shell.cpp
const std::vector<StandIn>& advapi32StandIns();             // standins_shell.cpp
const std::vector<StandIn>& shlwapiStandIns();              // standins_shell.cpp
const std::vector<StandIn>& versionStandIns();              // standins_shell.cpp
const std::vector<StandIn>& winmmStandIns();                // standins_winmm.cpp

}  // namespace orbek
