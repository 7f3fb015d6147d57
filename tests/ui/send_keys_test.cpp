// Send-keys strings: shift signs, groups, braced names and repeats, and malformed strings.
#include "ui/send_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/virtual_keys.h"

namespace orbek {
namespace {

using S = std::vector<KeyStroke>;
// Short names for the shift bits so each expected stroke fits on one line.
constexpr int Sh = shiftstate::Shift, Ct = shiftstate::Ctrl, Al = shiftstate::Alt;

TEST(SendKeys, ParsesToStrokes) {
    struct Case {
        const char* text;
        S strokes;
    };
    // Each stroke is key, shift state and character: a capital or a leading + adds Shift and
    // upper-cases a letter, a digit under + stays '1', a sign before a group applies to every
    // member, and a nested sign only within its own group.
    const Case cases[] = {
        {"ab", {{'A', 0, 'a'}, {'B', 0, 'b'}}},
        {"A", {{'A', Sh, 'A'}}},
        {"+a", {{'A', Sh, 'A'}}},
        {"^c", {{'C', Ct, 'c'}}},
        {"%f", {{'F', Al, 'f'}}},
        {"+^%x", {{'X', Sh | Ct | Al, 'X'}}},
        {"~", {{vk::Return, 0, '\r'}}},
        {"{ENTER}", {{vk::Return, 0, '\r'}}},
        {"{enter}", {{vk::Return, 0, '\r'}}},
        {"{TAB}", {{vk::Tab, 0, '\t'}}},
        {"{BS}{BKSP}{BACKSPACE}", {{vk::Back, 0, '\b'}, {vk::Back, 0, '\b'}, {vk::Back, 0, '\b'}}},
        {"{F1}", {{vk::F1, 0, 0}}},
        {"{F16}", {{vk::F16, 0, 0}}},
        {"{LEFT}", {{vk::Left, 0, 0}}},
        {"{LEFT 2}", {{vk::Left, 0, 0}, {vk::Left, 0, 0}}},
        {"{a 3}", {{'A', 0, 'a'}, {'A', 0, 'a'}, {'A', 0, 'a'}}},
        {"{a 0}", {}},
        {"+(ab)c", {{'A', Sh, 'A'}, {'B', Sh, 'B'}, {'C', 0, 'c'}}},
        {"^(+(a)b)", {{'A', Ct | Sh, 'A'}, {'B', Ct, 'b'}}},
        {"+1", {{'1', Sh, '1'}}},
        {"(ab)", {{'A', 0, 'a'}, {'B', 0, 'b'}}},
        {"{+}{^}{%}{~}{(}{)}{{}",
         {{vk::OemPlus, 0, '+'},
          {vk::OemCaret, 0, '^'},
          {'5', Sh, '%'},
          {vk::OemPlus, 0, '~'},
          {'8', Sh, '('},
          {'9', Sh, ')'},
          {'7', 0, '{'}}},
        {"{}}", {{'0', 0, '}'}}},
        {"{} 2}", {{'0', 0, '}'}, {'0', 0, '}'}}},
        {"{ }", {{vk::Space, 0, ' '}}},
        {"1,5", {{'1', 0, '1'}, {vk::OemComma, 0, ','}, {'5', 0, '5'}}},
        {"", {}},
    };
    // Inside braces a sign stands for its own character as typed on the German layout, so % is
    // Shift+5 and { is key 7 with no shift bit; a bare ~ is Return, but {~} is the tilde.
    for (const Case& c : cases) {
        const auto got = parseSendKeys(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.strokes) << c.text;
    }
}

TEST(SendKeys, RefusesMalformedStrings) {
    // Function keys exist only as F1 to F16 without a leading zero, and repeat counts must be
    // numbers within the stroke limit.
    const char* cases[] = {
        "{ENTER",   // brace not closed
        "{}",       // empty braces
        "{NOKEY}",  // unknown name
        "{F0}",
        "{F17}",
        "{F01}",
        "{a x}",  // repeat count not a number
        "{a 1234567890}",
        "(ab",  // group not closed
        "ab)",  // group not opened
        "+",    // shift sign with nothing after it
        "^(",
        "}",
        "{a 100001}",  // more strokes than allowed
    };
    for (const char* c : cases) EXPECT_FALSE(parseSendKeys(c).has_value()) << c;
}

TEST(SendKeys, DeepGroupsAreRefusedNotOverflowed) {
    // Sixty levels of groups still parse; a hundred thousand open parentheses are refused rather
    // than overflowing.
    EXPECT_TRUE(parseSendKeys(std::string(60, '(') + "a" + std::string(60, ')')).has_value());
    EXPECT_FALSE(parseSendKeys(std::string(100000, '(')).has_value());
}

TEST(SendKeys, StrokeLimitCountsAcrossPieces) {
    // The limit covers the whole string: 50000 + 50000 = 100000 strokes pass, one stroke more is
    // refused.
    EXPECT_TRUE(parseSendKeys("{a 50000}{b 50000}").has_value());
    EXPECT_FALSE(parseSendKeys("{a 50000}{b 50000}c").has_value());
}

TEST(VirtualKeys, NamesAndGermanLayout) {
    // Lower-case names such as "pgdn" are found, and "F1x" is no key.
    EXPECT_EQ(keyOfName("pgdn"), vk::Next);
    EXPECT_EQ(keyOfName("F12"), vk::F1 + 11);
    EXPECT_FALSE(keyOfName("F1x"));
    struct Case {
        unsigned char c;
        int key, shift;
    };
    // On the German layout z needs no shift, / is Shift+7, upper-case forms differ from lower only
    // by Shift, '@' maps to Q with no shift bit, and a control byte gives key 0.
    const Case cases[] = {{'z', 'Z', 0},
                          {'Z', 'Z', Sh},
                          {'7', '7', 0},
                          {'/', '7', Sh},
                          {'-', vk::OemMinus, 0},
                          {'_', vk::OemMinus, Sh},
                          {0xE4, vk::OemAe, 0},
                          {0xC4, vk::OemAe, Sh},
                          {0xDF, vk::OemSz, 0},
                          {'@', 'Q', 0},
                          {0x01, 0, 0}};
    for (const Case& c : cases) {
        const TypedKey k = keyOfChar(c.c);
        EXPECT_EQ(k.key, c.key) << int(c.c);
        EXPECT_EQ(k.shift, c.shift) << int(c.c);
    }
}

}  // namespace
}  // namespace orbek
