// Hotkey keys and modifiers as the X11 key grab needs them.
#include "ui/hotkey_keys.h"

#include <gtest/gtest.h>

#include "ui/virtual_keys.h"

namespace orbek {
namespace {

TEST(HotkeyKeys, KeySymbols) {
    struct Case {
        int key;
        unsigned long sym;
    };
    // Letters map to lowercase keysyms, and F1 + 11 shows the function keys run on consecutively.
    // Keys 96 to 105 map onto the run 0xffb0 to 0xffb9.
    const Case cases[] = {{'A', 0x61},       {'Z', 0x7a},           {'0', 0x30},
                          {vk::F1, 0xffbe},  {vk::F1 + 11, 0xffc9}, {96, 0xffb0},
                          {105, 0xffb9},     {vk::Return, 0xff0d},  {vk::Delete, 0xffff},
                          {vk::Space, 0x20}, {vk::Left, 0xff51}};
    for (const Case& c : cases) {
        const auto sym = x11KeysymOf(c.key);
        ASSERT_TRUE(sym) << c.key;
        EXPECT_EQ(*sym, c.sym) << c.key;
    }
    // No keysym comes back for 0, for the bare Shift key or for a value past the table.
    EXPECT_FALSE(x11KeysymOf(0));
    EXPECT_FALSE(x11KeysymOf(vk::Shift));
    EXPECT_FALSE(x11KeysymOf(300));
}

TEST(HotkeyKeys, Modifiers) {
    // The flags become X11 modifier mask bits; Ctrl and Shift combine into 4 | 1 = 5.
    EXPECT_EQ(x11ModifiersOf(0), 0u);
    EXPECT_EQ(x11ModifiersOf(hotkeymod::Alt), 8u);
    EXPECT_EQ(x11ModifiersOf(hotkeymod::Ctrl | hotkeymod::Shift), 5u);
    EXPECT_EQ(x11ModifiersOf(hotkeymod::Win), 64u);
}

}  // namespace
}  // namespace orbek
