// Text conditions: both sides trimmed, unquoted and compared without regard to letter case
// (German letters included), ordered by the codes of their upper-case forms.
#include <gtest/gtest.h>

#include "interp/conditions.h"
#include "support/test_support.h"

namespace orbek {
namespace {

TEST(CompareTexts, OperatorsLetterCaseQuotesAndBlanks) {
    struct Row {
        const char* text;  // UTF-8
        bool holds;
    } rows[] = {
        {"abc=ABC", true},     {"Äpfel=äPFEL", true},  {"Straße=STRASSE", false},
        {" a = \"A\" ", true}, {"\"a\"=\"b\"", false}, {"\"=\"", true},
        {"a<>b", true},        {"a<>A", false},        {"a<> \"A\"", false},
        {"a<b", true},         {"B<a", false},         {"ab<abc", true},
        {"abc<ab", false},     {"a<=A", true},         {"b<=a", false},
        {"a>=A", true},        {"a>=b", false},        {"b>A", true},
        {"a>a", false},        {"z<ä", true},          {"Ä<z", false},  // by the codes
        {"ÿ=Ÿ", true},         {"š>Z", true},          {"=", true},
        {"a=", false},         {"abc", false},         {"ab#A?", true},
        {"ab#[!a]*", false},   {"Äx#ä*", true},        {"a<>", true},
        {"<>a", true},         {"a>", true},           {"<a", true},
    };
    for (const Row& r : rows) EXPECT_EQ(CompareTexts(test::cp(r.text)), r.holds) << r.text;
}

}  // namespace
}  // namespace orbek
