// Window hotkeys: the value scripts assign ("key;modifiers") and the X11 key symbols and
// modifier masks a global key grab needs.
#pragma once

#include <optional>
#include <string_view>

namespace orbek {

// Modifier flags of a hotkey as scripts give them: 1 Alt, 2 Ctrl, 4 Shift, 8 the Windows key.
namespace hotkeymod {
inline constexpr int Alt = 1, Ctrl = 2, Shift = 4, Win = 8;
}

// The X11 key symbol of a virtual key code, or nothing when the key has none here.
std::optional<unsigned long> x11KeysymOf(int virtualKey);

// The X11 modifier mask (Shift 1, Control 4, Mod1 8, Mod4 64) of hotkey modifier flags.
unsigned x11ModifiersOf(int flags);

}  // namespace orbek
