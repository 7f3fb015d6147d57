// The send-keys notation of `Tasten` ("Hallo{ENTER}", "^c", "+(ab)", "{TAB 3}") turned into
// keystrokes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/foreign_windows.h"

namespace orbek {

// Windows virtual-key codes of the named keys that the notation knows.
namespace vk {
inline constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Pause = 0x13, Capital = 0x14,
                     Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23,
                     Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                     Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Help = 0x2F, Multiply = 0x6A,
                     Add = 0x6B, Subtract = 0x6D, Divide = 0x6F, F1 = 0x70, NumLock = 0x90,
                     Scroll = 0x91, Cancel = 0x03;
}

// Parses the notation (cp1252): "+" Shift, "^" Ctrl, "%" Alt for the next key or the group in
// parentheses, "~" Enter, braces for named keys ({ENTER}, {F5}), for characters that are
// otherwise special ({+}, {%}, {{}) and for repeats ({a 3}, {LEFT 2}). An unknown name in
// braces is dropped. Never fails.
std::vector<ForeignKeyStroke> parseKeySequence(std::string_view keys);

}  // namespace orbek
