// Mapping Qt keys to virtual key codes and back.
#include "ui/qt/key_map.h"

#include <array>

#include "base/cp1252.h"
#include "ui/virtual_keys.h"

namespace orbek {

namespace {

struct Pair {
    int vk;
    int qt;
};

// Keys that have a code of their own, in both directions.
constexpr std::array kSpecial{
    Pair{vk::Back, Qt::Key_Backspace},  Pair{vk::Tab, Qt::Key_Tab},
    Pair{vk::Return, Qt::Key_Return},   Pair{vk::Shift, Qt::Key_Shift},
    Pair{vk::Control, Qt::Key_Control}, Pair{vk::Menu, Qt::Key_Alt},
    Pair{vk::Pause, Qt::Key_Pause},     Pair{vk::Capital, Qt::Key_CapsLock},
    Pair{vk::Escape, Qt::Key_Escape},   Pair{vk::Space, Qt::Key_Space},
    Pair{vk::Prior, Qt::Key_PageUp},    Pair{vk::Next, Qt::Key_PageDown},
    Pair{vk::End, Qt::Key_End},         Pair{vk::Home, Qt::Key_Home},
    Pair{vk::Left, Qt::Key_Left},       Pair{vk::Up, Qt::Key_Up},
    Pair{vk::Right, Qt::Key_Right},     Pair{vk::Down, Qt::Key_Down},
    Pair{vk::Snapshot, Qt::Key_Print},  Pair{vk::Insert, Qt::Key_Insert},
    Pair{vk::Delete, Qt::Key_Delete},   Pair{vk::Help, Qt::Key_Help},
    Pair{vk::NumLock, Qt::Key_NumLock}, Pair{vk::Scroll, Qt::Key_ScrollLock},
    Pair{vk::Cancel, Qt::Key_Cancel},
};

// The number block: digits 96 … 105 and the operators.
constexpr int kNumpad0 = 96;
constexpr std::array kKeypadOperators{
    Pair{vk::Multiply, Qt::Key_Asterisk}, Pair{vk::Add, Qt::Key_Plus},
    Pair{vk::Subtract, Qt::Key_Minus},    Pair{vk::Decimal, Qt::Key_Comma},
    Pair{vk::Divide, Qt::Key_Slash},
};

}  // namespace

int virtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey == Qt::Key_Enter) return vk::Return;
    if (qtKey == Qt::Key_AltGr) return vk::Menu;
    if (qtKey == Qt::Key_Backtab) return vk::Tab;
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kNumpad0 + (qtKey - Qt::Key_0);
        if (qtKey == Qt::Key_Period) return vk::Decimal;
        for (const Pair& p : kKeypadOperators)
            if (p.qt == qtKey) return p.vk;
    }
    for (const Pair& p : kSpecial)
        if (p.qt == qtKey) return p.vk;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16) return vk::F1 + (qtKey - Qt::Key_F1);
    // Character keys: Qt names them by the Latin-1 character (upper case for letters), which
    // the German layout turns into its key.
    if (qtKey > 0x20 && qtKey < 0x01000000) {
        const int byte = codePointToCp1252(static_cast<char32_t>(qtKey));
        if (byte > 0) {
            // Umlauts arrive as their capital; the key is the same for both.
            return keyOfChar(static_cast<unsigned char>(byte)).key;
        }
    }
    return 0;
}

int qtKeyOf(int virtualKey, bool& keypad) {
    keypad = false;
    if (virtualKey >= 'A' && virtualKey <= 'Z') return Qt::Key_A + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return Qt::Key_0 + (virtualKey - '0');
    if (virtualKey >= kNumpad0 && virtualKey <= kNumpad0 + 9) {
        keypad = true;
        return Qt::Key_0 + (virtualKey - kNumpad0);
    }
    for (const Pair& p : kKeypadOperators) {
        if (p.vk == virtualKey) {
            keypad = true;
            return p.qt;
        }
    }
    for (const Pair& p : kSpecial)
        if (p.vk == virtualKey) return p.qt;
    if (virtualKey >= vk::F1 && virtualKey <= vk::F16) return Qt::Key_F1 + (virtualKey - vk::F1);
    // The punctuation keys of the German layout, named by their unshifted character.
    switch (virtualKey) {
        case vk::OemPlus:
            return Qt::Key_Plus;
        case vk::OemComma:
            return Qt::Key_Comma;
        case vk::OemMinus:
            return Qt::Key_Minus;
        case vk::OemPeriod:
            return Qt::Key_Period;
        case vk::OemHash:
            return Qt::Key_NumberSign;
        case vk::OemLess:
            return Qt::Key_Less;
        case vk::OemCaret:
            return Qt::Key_AsciiCircum;
        case vk::OemAcute:
            return Qt::Key_acute;
        case vk::OemSz:
            return Qt::Key_ssharp;
        case vk::OemAe:
            return Qt::Key_Adiaeresis;
        case vk::OemOe:
            return Qt::Key_Odiaeresis;
        case vk::OemUe:
            return Qt::Key_Udiaeresis;
        default:
            return 0;
    }
}

}  // namespace orbek
