// The keyed list `clVariablen` and its serial form.
#include "vars/keyed_list.h"

#include <gtest/gtest.h>

namespace orbek {
namespace {

clVariablen threeEntries() {
    clVariablen l;
    l.SetValue("eins", "1");
    l.SetValue("zwei", "2");
    l.SetValue("drei", "3");
    return l;
}

TEST(KeyedList, KeysAndPositions) {
    clVariablen l = threeEntries();
    EXPECT_EQ(l.GetValue("ZWEI"), "2");
    EXPECT_EQ(l.GetValue("3"), "3");    // a numeric key is a position
    EXPECT_EQ(l.GetValue("2.5"), "2");  // rounded half to even
    EXPECT_EQ(l.GetValue("4"), "");
    EXPECT_EQ(l.GetValue("0"), "");
    l.SetValue("2", "neu");  // renames position 2 instead of adding
    EXPECT_EQ(l.ArrayCount(), 3);
    EXPECT_EQ(l.GetValue("2"), "neu");
    EXPECT_FALSE(l.KeyExists("zwei"));
    l.CaseSensitiveKeys = true;
    EXPECT_FALSE(l.KeyExists("EINS"));
    EXPECT_TRUE(l.KeyExists("eins"));
}

TEST(KeyedList, DeleteSwapAndItems) {
    clVariablen l = threeEntries();
    l.SwapValues("1", "3");
    EXPECT_EQ(l.GetValue("1"), "3");
    EXPECT_EQ(l.GetValue("eins"), "1");
    l.DeleteValue("eins");
    EXPECT_EQ(l.ArrayCount(), 2);
    EXPECT_EQ(l.GetValue("2"), "2");
    l.SetItemKey(9, "x");  // out of range: nothing
    l.SetItemValue(1, "v");
    EXPECT_EQ(l.GetValue("drei"), "v");
    EXPECT_EQ(l.ArrayLowerBound(), 1);
    EXPECT_EQ(l.ArrayUpperBound(), 2);
}

TEST(KeyedList, SerialForm) {
    clVariablen l = threeEntries();
    const std::string serial = l.GetSerial();
    const char expected[] =
        "obv1\x01"
        "3\x01"
        "eins\0zwei\0drei\x01"
        "1\0"
        "1\0"
        "1\x01"
        "1\0"
        "2\0"
        "3\x01";
    EXPECT_EQ(serial, std::string(expected, sizeof expected - 1));
    clVariablen m;
    ASSERT_TRUE(m.SetSerial(serial));
    EXPECT_EQ(m.GetSerial(), serial);

    clVariablen empty;
    ASSERT_TRUE(m.SetSerial(empty.GetSerial()));
    EXPECT_EQ(m.ArrayCount(), 0);

    struct Bad {
        std::string text;
    };
    const Bad bad[] = {
        {serial.substr(0, serial.size() - 1)},  // no final SOH
        {"obv2" + serial.substr(4)},            // wrong tag
        {std::string("obv1\x01"
                     "2\x01"
                     "a\0b\x01"
                     "1\x01"
                     "x\x01",
                     16)},  // 2 keys, 1 value
    };
    for (const Bad& b : bad) {
        clVariablen k = threeEntries();
        EXPECT_FALSE(k.SetSerial(b.text));
        EXPECT_EQ(k.GetSerial(), serial);  // unchanged
    }
}

TEST(KeyedList, ANulInsideAValueDoesNotSurvive) {
    clVariablen l;
    l.SetValue("k", std::string("a\0b", 3));
    clVariablen m;
    EXPECT_FALSE(m.SetSerial(l.GetSerial()));  // two values for one key
}

}  // namespace
}  // namespace orbek
