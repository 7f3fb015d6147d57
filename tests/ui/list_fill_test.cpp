// Where the list command's new entries go: sorted, unique and positioned insertion worked out
// on plain texts, and the texts of popup menus and menu places.
#include "ui/list_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbers.h"
#include "ui/menu_entries.h"

namespace orbek {
namespace {

using Texts = std::vector<std::string>;

// The list's texts after the plan.
Texts filled(const Texts& existing, const Texts& added, const ListFillOptions& o) {
    // The plan lists the entries of the final list in order. A non-negative v is an index into
    // `existing`, and a negative one stands for added[-v - 1], so -1 is the first new text. The
    // lambda gives the numeric sort key of a text.
    const std::vector<int> plan = planListFill(existing, added, o, [](std::string_view s) {
        return static_cast<double>(leadingInteger(s));
    });
    Texts out;
    for (int v : plan)
        out.push_back(v >= 0 ? existing[static_cast<std::size_t>(v)]
                             : added[static_cast<std::size_t>(-v - 1)]);
    return out;
}

TEST(ListFill, InsertsAsTheListCommandDoes) {
    struct Case {
        const char* what;
        Texts existing, added;
        ListFillOptions options;
        Texts expected;
    };
    // Default options just append. Each variant below sets one or two flags.
    ListFillOptions sorted, desc, numeric, numericDesc, unique, atOne, atThree;
    sorted.alphabetic = true;
    desc.alphabetic = desc.descending = true;
    numeric.numeric = true;
    numericDesc.numeric = numericDesc.descending = true;
    unique.unique = true;
    atOne.insertAt = 1;
    atThree.insertAt = 3;
    // The position cases: with B 1, x goes in at 1 and then y at 1, giving y, x, a. With B 3, x
    // and y are appended until the list has three entries, and z then goes in at position 3,
    // giving a, x, z, y. On an empty list the first new text is appended before the rest go in at
    // 1.
    const Case cases[] = {
        {"append", {"a"}, {"c", "b"}, {}, {"a", "c", "b"}},
        {"sorted, case ignored", {}, {"b", "A", "c"}, sorted, {"A", "b", "c"}},
        {"sorted descending", {}, {"b", "A", "c"}, desc, {"c", "b", "A"}},
        {"sorted into a sorted list; equal ones after the old",
         {"a", "m", "z"},
         {"M", "b"},
         sorted,
         {"a", "b", "m", "M", "z"}},
        {"sorted into an unsorted list: before the first that sorts after",
         {"z", "a"},
         {"m"},
         sorted,
         {"m", "z", "a"}},
        {"umlauts sort with their letter, after the plain one",
         {},
         {"Bo", "\xC4pfel", "Apfel"},
         sorted,
         {"Apfel", "\xC4pfel", "Bo"}},
        {"numbers", {}, {"10", "9", "100"}, numeric, {"9", "10", "100"}},
        {"numbers descending", {}, {"10", "9", "100"}, numericDesc, {"100", "10", "9"}},
        {"unique: case ignored, also among the new ones",
         {"Apfel"},
         {"APFEL", "Birne", "birne"},
         unique,
         {"Apfel", "Birne"}},
        {"B 1 reverses several new entries at the top", {"a"}, {"x", "y"}, atOne, {"y", "x", "a"}},
        {"B 3 appends until the list is that long",
         {"a"},
         {"x", "y", "z"},
         atThree,
         {"a", "x", "z", "y"}},
        {"B 1 on an empty list appends the first", {}, {"x", "y"}, atOne, {"y", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filled(c.existing, c.added, c.options), c.expected) << c.what;
}

// An empty text is one empty line. Both CRLF and LF split lines, and a trailing CRLF leaves a
// final empty line.
TEST(ListFill, LinesOfTheText) {
    EXPECT_EQ(listLines(""), Texts{""});
    EXPECT_EQ(listLines("a\r\nb\nc"), (Texts{"a", "b", "c"}));
    EXPECT_EQ(listLines("a\r\n"), (Texts{"a", ""}));
}

// The prefixes ">" and "@", in either order, mark an entry both checked and greyed, and an empty
// line becomes a separator.
TEST(PopupEntries, PrefixesAndSeparators) {
    const std::vector<PopupEntry> e = popupEntries("Neu\r\n>@Fett\r\n\r\n@>Ende");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].caption, "Neu");
    EXPECT_FALSE(e[0].checked || e[0].greyed || e[0].separator);
    EXPECT_EQ(e[1].caption, "Fett");
    EXPECT_TRUE(e[1].checked && e[1].greyed);
    EXPECT_TRUE(e[2].separator);
    EXPECT_EQ(e[3].caption, "Ende");
    EXPECT_TRUE(e[3].checked && e[3].greyed);
}

// Numbers count drop-downs from 1. Names match ignoring letter case, "&" included, and a sub-menu
// name gives its stored number. An unknown name gives the next new drop-down, 2 + 1 = 3. An empty
// text gives 0. "123" is taken as a name because of its three characters, so it also gives 3.
TEST(MenuPlace, NumbersNamesAndSubMenus) {
    MenuTable t;
    t.dropDowns = {"&Datei", "Hilfe"};
    t.subMenus = {{"Zuletzt", 7}};
    EXPECT_EQ(menuPlace(t, "2").dropDown, 2);
    EXPECT_EQ(menuPlace(t, "hilfe").dropDown, 2);
    EXPECT_EQ(menuPlace(t, "&DATEI").dropDown, 1);
    EXPECT_EQ(menuPlace(t, "zuletzt").subMenu, 7);
    EXPECT_EQ(menuPlace(t, "Neu").dropDown, 3);  // the next new drop-down menu
    EXPECT_EQ(menuPlace(t, "").dropDown, 0);
    EXPECT_EQ(menuPlace(t, "123").dropDown, 3);  // three characters are a name
}

// With a name, the bracketed form comes first and the underscore form second. Without one, only
// the number form is produced.
TEST(PopupEventNames, NamedAndPlain) {
    EXPECT_EQ(popupEventNames("", 0), std::vector<std::string>{"PopupMen\xFC_0"});
    EXPECT_EQ(popupEventNames("Ablage", 2),
              (std::vector<std::string>{"PopupMen\xFC(Ablage)_2", "PopupMen\xFC_Ablage_2"}));
}

}  // namespace
}  // namespace orbek
