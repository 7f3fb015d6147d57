// Substitution of texts whose brackets name plain variables: the cut-once path must give what
// the full scan gives, every time the text comes again.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {
namespace {

TEST(SubstTemplate, SameResultsAsTheFullScanOnRepeat) {
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"[s]+[i]", "10+3"},    {"x[s]y[unbekannt]z", "x10yz"},
        {"[ref]", "3"},          // a value holding a bracket is scanned again
        {"[ANTWORT]", "6"},      // a built-in name, not the variable of that name
        {"[hex2]", "00"},        // a numbered built-in, not a variable
        {"[s] ]", "10 ]"},       // a stray "]" goes the long way and stays
        {"[[name]]", "3"},       // nested: the long way
        {"[MEINWERT]", "groß"},  // names ignore case
    };
    test::RuntimeFixture f;
    f.rt->LastAnswer = 6;
    SetVar(*f.rt, "s", "10");
    SetVar(*f.rt, "i", "3");
    SetVar(*f.rt, "ref", "[i]");
    SetVar(*f.rt, "name", "i");
    SetVar(*f.rt, "hex2", "keine");
    SetVar(*f.rt, "meinWert", test::cp("groß"));
    for (int round = 0; round < 2; ++round) {
        for (const Row& r : rows)
            EXPECT_EQ(DoSubst(*f.rt, r.text), test::cp(r.expected)) << r.text << " round " << round;
    }
    // A value that changes between two uses of the same text is read anew.
    SetVar(*f.rt, "i", "4");
    EXPECT_EQ(DoSubst(*f.rt, "[s]+[i]"), "10+4");
    SetVar(*f.rt, "i", "[s]");
    EXPECT_EQ(DoSubst(*f.rt, "[s]+[i]"), "10+10");
}

}  // namespace
}  // namespace orbek
