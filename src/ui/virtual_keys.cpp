// Key names of send-keys strings and the German keyboard layout of typed characters.
#include "ui/virtual_keys.h"

#include <array>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"

namespace orbek {

namespace {

struct NamedKey {
    std::string_view name;
    int key;
};

// The names a send-keys string may write in braces, with their spelling variants.
constexpr std::array kNamedKeys{
    NamedKey{"BACKSPACE", vk::Back},    NamedKey{"BS", vk::Back},
    NamedKey{"BKSP", vk::Back},         NamedKey{"BREAK", vk::Cancel},
    NamedKey{"CAPSLOCK", vk::Capital},  NamedKey{"DELETE", vk::Delete},
    NamedKey{"DEL", vk::Delete},        NamedKey{"DOWN", vk::Down},
    NamedKey{"END", vk::End},           NamedKey{"ENTER", vk::Return},
    NamedKey{"ESC", vk::Escape},        NamedKey{"HELP", vk::Help},
    NamedKey{"HOME", vk::Home},         NamedKey{"INSERT", vk::Insert},
    NamedKey{"INS", vk::Insert},        NamedKey{"LEFT", vk::Left},
    NamedKey{"NUMLOCK", vk::NumLock},   NamedKey{"PGDN", vk::Next},
    NamedKey{"PGUP", vk::Prior},        NamedKey{"PRTSC", vk::Snapshot},
    NamedKey{"RIGHT", vk::Right},       NamedKey{"SCROLLLOCK", vk::Scroll},
    NamedKey{"TAB", vk::Tab},           NamedKey{"UP", vk::Up},
    NamedKey{"ADD", vk::Add},           NamedKey{"SUBTRACT", vk::Subtract},
    NamedKey{"MULTIPLY", vk::Multiply}, NamedKey{"DIVIDE", vk::Divide},
};

struct CharKey {
    unsigned char c;
    int key;
    int shift;
};

// The non-ASCII characters of the layout, in the order the table below takes them.
constexpr Cp1252Literal kUmlauts{"äöüÄÖÜß§°"};

// Punctuation of the German layout: the key and whether Shift is needed.
const std::vector<CharKey>& punctuation() {
    static const std::vector<CharKey> table = [] {
        const auto u = [](std::size_t i) { return static_cast<unsigned char>(kUmlauts.view()[i]); };
        return std::vector<CharKey>{
            {' ', vk::Space, 0},     {'!', '1', 1},           {'"', '2', 1},
            {u(7), '3', 1},  // §
            {'$', '4', 1},           {'%', '5', 1},           {'&', '6', 1},
            {'/', '7', 1},           {'(', '8', 1},           {')', '9', 1},
            {'=', '0', 1},           {'?', vk::OemSz, 1},     {u(6), vk::OemSz, 0},  // ß
            {'+', vk::OemPlus, 0},   {'*', vk::OemPlus, 1},   {'#', vk::OemHash, 0},
            {'\'', vk::OemHash, 1},  {',', vk::OemComma, 0},  {';', vk::OemComma, 1},
            {'.', vk::OemPeriod, 0}, {':', vk::OemPeriod, 1}, {'-', vk::OemMinus, 0},
            {'_', vk::OemMinus, 1},  {'<', vk::OemLess, 0},   {'>', vk::OemLess, 1},
            {u(0), vk::OemAe, 0},    {u(3), vk::OemAe, 1},     // ä Ä
            {u(1), vk::OemOe, 0},    {u(4), vk::OemOe, 1},     // ö Ö
            {u(2), vk::OemUe, 0},    {u(5), vk::OemUe, 1},     // ü Ü
            {'^', vk::OemCaret, 0},  {u(8), vk::OemCaret, 1},  // °
        };
    }();
    return table;
}

// Characters typed with AltGr: their base key, the shift state left out.
constexpr std::array<CharKey, 9> kAltGr{{{'@', 'Q', 0},
                                         {'{', '7', 0},
                                         {'[', '8', 0},
                                         {']', '9', 0},
                                         {'}', '0', 0},
                                         {'\\', vk::OemSz, 0},
                                         {'~', vk::OemPlus, 0},
                                         {'|', vk::OemLess, 0},
                                         {0x80, 'E', 0}}};  // the euro sign

}  // namespace

std::optional<int> keyOfName(std::string_view name) {
    const std::string up = upper(name);
    for (const NamedKey& k : kNamedKeys)
        if (k.name == up) return k.key;
    // F1 … F16: no leading zero, nothing after the number.
    if (up.size() >= 2 && up.size() <= 3 && up[0] == 'F' && up[1] >= '1' && up[1] <= '9') {
        int n = up[1] - '0';
        if (up.size() == 3) {
            if (up[2] < '0' || up[2] > '9') return std::nullopt;
            n = n * 10 + (up[2] - '0');
        }
        if (n >= 1 && n <= 16) return vk::F1 + n - 1;
    }
    return std::nullopt;
}

TypedKey keyOfChar(unsigned char c) {
    if (c >= 'a' && c <= 'z') return {c - 'a' + 'A', 0};
    if (c >= 'A' && c <= 'Z') return {c, shiftstate::Shift};
    if (c >= '0' && c <= '9') return {c, 0};
    for (const CharKey& k : punctuation())
        if (k.c == c) return {k.key, k.shift};
    for (const CharKey& k : kAltGr)
        if (k.c == c) return {k.key, 0};
    return {};
}

}  // namespace orbek
