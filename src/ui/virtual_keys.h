// Virtual key codes as scripts know them (the numbers in `Taste_Unten_13`, `Warten K'13'`,
// SENDETASTENCODE), the key names of send-keys strings, and which key types a character.
#pragma once

#include <optional>
#include <string_view>

namespace orbek {

namespace vk {
inline constexpr int Cancel = 3, Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17,
                     Menu = 18, Pause = 19, Capital = 20, Escape = 27, Space = 32, Prior = 33,
                     Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40,
                     Snapshot = 44, Insert = 45, Delete = 46, Help = 47, Multiply = 106, Add = 107,
                     Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F16 = 127,
                     NumLock = 144, Scroll = 145;
// Keys of the German layout that carry punctuation and umlauts.
inline constexpr int OemUe = 186, OemPlus = 187, OemComma = 188, OemMinus = 189, OemPeriod = 190,
                     OemHash = 191, OemOe = 192, OemSz = 219, OemCaret = 220, OemAcute = 221,
                     OemAe = 222, OemLess = 226;
}  // namespace vk

// The shift state as a sum, as scripts read and test it.
namespace shiftstate {
inline constexpr int Shift = 1, Ctrl = 2, Alt = 4;
}

// The key of a send-keys name in braces ("ENTER", "F12", "BS"; letter case ignored), or nothing.
std::optional<int> keyOfName(std::string_view name);

// The key and shift state that type a cp1252 character on a German keyboard. Characters that
// need AltGr are given their base key without a shift state; characters that no key types get
// key 0.
struct TypedKey {
    int key = 0;
    int shift = 0;
};
TypedKey keyOfChar(unsigned char c);

}  // namespace orbek
