// Virtual keys and hotkey modifiers as X11 key symbols and masks.
#include "ui/hotkey_keys.h"

#include <array>

#include "ui/virtual_keys.h"

namespace orbek {

namespace {

struct Pair {
    int vk;
    unsigned long sym;
};

// X11 key symbols of the keys that are no letter, digit or function key.
constexpr std::array kSymbols{
    Pair{vk::Back, 0xff08},   Pair{vk::Tab, 0xff09},      Pair{vk::Return, 0xff0d},
    Pair{vk::Pause, 0xff13},  Pair{vk::Escape, 0xff1b},   Pair{vk::Space, 0x20},
    Pair{vk::Prior, 0xff55},  Pair{vk::Next, 0xff56},     Pair{vk::End, 0xff57},
    Pair{vk::Home, 0xff50},   Pair{vk::Left, 0xff51},     Pair{vk::Up, 0xff52},
    Pair{vk::Right, 0xff53},  Pair{vk::Down, 0xff54},     Pair{vk::Snapshot, 0xff61},
    Pair{vk::Insert, 0xff63}, Pair{vk::Delete, 0xffff},   Pair{vk::Multiply, 0xffaa},
    Pair{vk::Add, 0xffab},    Pair{vk::Subtract, 0xffad}, Pair{vk::Decimal, 0xffae},
    Pair{vk::Divide, 0xffaf},
};
constexpr unsigned long kSymA = 0x61, kSym0 = 0x30, kSymF1 = 0xffbe, kSymKp0 = 0xffb0;
constexpr int kNumpad0 = 96, kF24 = vk::F1 + 23;

}  // namespace

std::optional<unsigned long> x11KeysymOf(int key) {
    // Each range maps by offset; for example 'C' gives kSymA + 2. These ranges do not overlap each
    // other, so their order does not matter.
    if (key >= 'A' && key <= 'Z') return kSymA + static_cast<unsigned long>(key - 'A');
    if (key >= '0' && key <= '9') return kSym0 + static_cast<unsigned long>(key - '0');
    // Covers the 24 function keys from F1 to F24.
    if (key >= vk::F1 && key <= kF24) return kSymF1 + static_cast<unsigned long>(key - vk::F1);
    // The ten keypad digits start at kNumpad0 and map in order onto the keypad symbols.
    if (key >= kNumpad0 && key <= kNumpad0 + 9)
        return kSymKp0 + static_cast<unsigned long>(key - kNumpad0);
    // Any other key is looked up in the table; a key found nowhere has no symbol.
    for (const Pair& p : kSymbols)
        if (p.vk == key) return p.sym;
    return std::nullopt;
}

unsigned x11ModifiersOf(int flags) {
    // Each flag adds its own X11 bit; for example Ctrl|Shift (2|4) gives 4|1 = 5.
    unsigned mask = 0;
    if (flags & hotkeymod::Shift) mask |= 1u;
    if (flags & hotkeymod::Ctrl) mask |= 4u;
    if (flags & hotkeymod::Alt) mask |= 8u;
    if (flags & hotkeymod::Win) mask |= 64u;
    return mask;
}

}  // namespace orbek
