// The special-name groups of programs, processes, windows and the machine: SYSTEM, PROZESS,
// FENSTER, DISK, BILDSCHIRM and JOYSTICK, the built-ins that read them, and their targets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sys/sys_state.h"

namespace orbek {

struct SpecialRegistry;
class Runtime;

void registerSysSpecialNames(SpecialRegistry& r);

// One registration per file.
void registerSystemGroup(SpecialRegistry& r);     // system_group.cpp
void registerProcessGroup(SpecialRegistry& r);    // process_group.cpp
void registerDiskGroup(SpecialRegistry& r);       // disk_group.cpp
void registerWindowGroup(SpecialRegistry& r);     // window_group.cpp
void registerScreenGroup(SpecialRegistry& r);     // screen_group.cpp
void registerJoystickGroup(SpecialRegistry& r);   // joystick_group.cpp
void registerClipboardNames(SpecialRegistry& r);  // clipboard_items.cpp

// The clipboard services for registered format names (platform/clipboard_formats.h).
void PutClipboardFormat(Runtime& rt, std::string_view name, std::string_view text);
bool GetClipboardFormat(Runtime& rt, std::string_view name, std::string& text);
bool HasClipboardFormat(Runtime& rt, std::string_view name);

// Values as the groups write them: whole numbers plainly, others rounded half to even to
// `decimals` places, with the locale's decimal separator.
std::string roundedNumber(double v, int decimals);

// The monitors of the screen layer, primary first; the headless screen (ORBEK_SCREEN=WxH,
// else 1024 x 768) when there is no screen layer.
std::vector<MonitorInfo> screenMonitors(Runtime& rt);

}  // namespace orbek
