// The window style bits that FENSTER.FLAGS and FLAGSX read and change, for the windows of other
// programs: taken from what the window and the window manager say, and changed through them.
#pragma once

#include <cstdint>

#include "platform/foreign_windows.h"

namespace orbek {

namespace wstyle_bits {
inline constexpr std::uint32_t Popup = 0x80000000, Child = 0x40000000, Minimize = 0x20000000,
                               Visible = 0x10000000, Disabled = 0x08000000, Maximize = 0x01000000,
                               Border = 0x00800000, DlgFrame = 0x00400000,
                               Caption = Border | DlgFrame, SysMenu = 0x00080000,
                               ThickFrame = 0x00040000, MinimizeBox = 0x00020000,
                               MaximizeBox = 0x00010000;
inline constexpr std::uint32_t ExDlgModalFrame = 0x1, ExTopmost = 0x8, ExToolWindow = 0x80,
                               ExAppWindow = 0x40000, ExLayered = 0x80000;
}  // namespace wstyle_bits

struct WindowStyle {
    std::uint32_t style = 0, extended = 0;
};

// The style of a window with these facts; `disabled` when it takes no input.
WindowStyle windowStyleOf(const WindowFacts& f, bool disabled);

// FLAGS (extended: FLAGSX) = value: a positive value adds the bits, a negative one (−b) removes
// the bits b. Each bit is carried out by what stands for it on the desktop (shown, iconified,
// maximised, disabled, the frame parts, always on top, no taskbar button, translucency);
// bits without such a counterpart change nothing.
void changeWindowStyle(ForeignWindows& w, WindowHandle h, std::int64_t value, bool extended);

}  // namespace orbek
