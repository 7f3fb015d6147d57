// FENSTER.MESSAGE and SYSTEMBEFEHL: window messages sent to a window, carried out by what stands
// for them on Linux. The runtime's own windows take them directly; another program's window on
// X11 gets the matching request or input event; a window of another running script gets the
// message itself (its routine "Message_Empfang_<number>" runs).
#pragma once

#include <cstdint>

#include "platform/foreign_windows.h"

namespace orbek {

class Runtime;

// The messages that have a counterpart here.
namespace wm {
inline constexpr std::uint32_t Destroy = 0x0002, Activate = 0x0006, SetFocus = 0x0007,
                               Enable = 0x000A, Paint = 0x000F, Close = 0x0010, ShowWindow = 0x0018,
                               KeyDown = 0x0100, KeyUp = 0x0101, Char = 0x0102, SysKeyDown = 0x0104,
                               SysKeyUp = 0x0105, SysCommand = 0x0112, MouseMove = 0x0200,
                               LButtonDown = 0x0201, LButtonUp = 0x0202, LButtonDblClk = 0x0203,
                               RButtonDown = 0x0204, RButtonUp = 0x0205, RButtonDblClk = 0x0206,
                               MButtonDown = 0x0207, MButtonUp = 0x0208, MButtonDblClk = 0x0209,
                               User = 0x0400;
inline constexpr std::int64_t ScClose = 0xF060, ScMinimize = 0xF020, ScMaximize = 0xF030,
                              ScRestore = 0xF120;
}  // namespace wm

// Sends `message` with its two parameters to the window `handle`. Messages without a
// counterpart are dropped, as a window drops messages it does not know.
void sendWindowMessage(Runtime& rt, WindowHandle handle, std::uint32_t message, std::int64_t wParam,
                       std::int64_t lParam);

// The system command `code` (close, minimise, maximise, restore) for the window.
void sendSystemCommand(Runtime& rt, WindowHandle handle, std::int64_t code);

}  // namespace orbek
