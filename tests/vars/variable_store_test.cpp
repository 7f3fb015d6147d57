// The variable table: names, positions, numbers, AddToVar, the size limit and the scopes.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "vars/variables.h"

namespace orbek {
namespace {

using test::RuntimeFixture;

TEST(VariableStore, NamesIgnoreCaseAndKeepTheLastSpelling) {
    VariableStore s;
    s.SetVar("abc", "1");
    s.SetVar("ABC", "2");
    s.SetVar("\xE4rger", "x");  // ärger
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.at(1).name, "ABC");
    EXPECT_EQ(s.GetVar("aBc"), "2");
    EXPECT_EQ(s.GetVar("\xC4RGER"), "x");  // ÄRGER finds ärger
    EXPECT_EQ(s.GetVar("  abc  "), "2");   // reads trim the name
    EXPECT_EQ(s.GetVar("nie"), "");
}

TEST(VariableStore, WritesKeepSpacesSoTheTrimmedNameMisses) {
    VariableStore s;
    s.SetVar("A ", "5");
    EXPECT_EQ(s.count(), 1);
    EXPECT_EQ(s.GetVar("A"), "");
    EXPECT_EQ(s.GetVar("A "), "");
}

TEST(VariableStore, PositionsStayWhenLaterNamesArrive) {
    VariableStore s;
    for (int i = 0; i < 1000; ++i) s.SetVar("v" + std::to_string(i), std::to_string(i));
    s.SetVar("V10", "neu");
    EXPECT_EQ(s.at(11).name, "V10");
    EXPECT_EQ(s.at(11).value, "neu");
    EXPECT_EQ(s.at(0).name, "");
    EXPECT_EQ(s.count(), 1000);
}

TEST(VariableStore, The32768thVariableIsRefused) {
    VariableStore s;
    for (int i = 0; i < VariableStore::kMaxVariables; ++i)
        ASSERT_TRUE(s.SetVar("v" + std::to_string(i), "x"));
    EXPECT_FALSE(s.SetVar("eins zu viel", "x"));
    EXPECT_TRUE(s.overflow);
    EXPECT_EQ(s.count(), VariableStore::kMaxVariables);
    EXPECT_EQ(s.GetVar("eins zu viel"), "");
    EXPECT_TRUE(s.SetVar("v5", "y"));  // existing names can still be written
}

TEST(VariableStore, AddToVar) {
    struct Case {
        const char* stored;  // nullptr: the variable does not exist
        double step;
        const char* after;
        float result;
        bool ok;
    };
    const Case cases[] = {
        {"0,1", 0.2, "0,3", 0.3f, true},
        {"5", 1, "6", 6.0f, true},
        {"-1,5", -0.25, "-1,75", -1.75f, true},
        {"1.000", 1, "1001", 1001.0f, true},  // "." groups thousands
        {"abc", 1, "abc", 0.0f, false},
        {"", 1, "", 0.0f, false},
        {nullptr, 1, nullptr, 0.0f, true},
    };
    for (const Case& c : cases) {
        VariableStore s;
        if (c.stored) s.SetVar("n", c.stored);
        const AddResult r = s.AddToVar(" N ", c.step);
        EXPECT_EQ(r.ok, c.ok) << (c.stored ? c.stored : "(missing)");
        EXPECT_FLOAT_EQ(r.value, c.result);
        if (c.after)
            EXPECT_EQ(s.GetVar("n"), c.after);
        else
            EXPECT_EQ(s.count(), 0);
    }
}

TEST(VariableStore, NumbersAreStoredAsGermanText) {
    RuntimeFixture f;
    SetVar(*f.rt, "Zahl", 1.5);
    EXPECT_EQ(GetVar(*f.rt, "ZAHL"), "1,5");
    SetVar(*f.rt, "Zahl", 0.1 + 0.2);
    EXPECT_EQ(GetVar(*f.rt, "zahl"), "0,3");
}

// A number written as a number keeps a shadow only when its text reads back as exactly that
// number; the text is always what formatting the number gives.
TEST(VariableStore, NumericShadowOnlyForNumbersTheirTextGivesBack) {
    struct Case {
        double written;
        const char* text;
        bool shadow;
    };
    const Case cases[] = {
        {12, "12", true},
        {-7, "-7", true},
        {0, "0", true},
        {-0.0, "0", false},  // "0" reads back as +0
        {999999999999999, "999999999999999", true},
        {1e15, "1E+15", false},
        {0.5, "0,5", false},
        {1.0 / 3, "0,333333333333333", false},
    };
    for (const Case& c : cases) {
        VariableStore s;
        ASSERT_TRUE(s.SetNumber("n", c.written));
        double shadow = 42;
        EXPECT_EQ(s.numberOf(" N ", shadow), c.shadow) << c.text;
        if (c.shadow) EXPECT_EQ(shadow, c.written) << c.text;
        EXPECT_EQ(s.GetVar("n"), c.text);
        EXPECT_EQ(s.at(1).value, c.text);
    }
}

TEST(VariableStore, EveryTextWriteDropsTheShadow) {
    VariableStore s;
    s.SetNumber("n", 12);
    s.SetVar("N", "40");
    double v = 0;
    EXPECT_FALSE(s.numberOf("n", v));
    EXPECT_EQ(s.AddToVar("n", 2).value, 42);  // read from the new text, not the old shadow
    EXPECT_TRUE(s.numberOf("n", v));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(s.GetVar("n"), "42");
    s.SetNumber("n", 5);
    EXPECT_EQ(s.AddToVar("n", 0.5).value, 5.5);  // a fraction leaves the shadow
    EXPECT_FALSE(s.numberOf("n", v));
    EXPECT_EQ(s.GetVar("n"), "5,5");
}

TEST(VariableStore, ShadowsTravelWithASavedTable) {
    VariableStore s;
    SavedVarTable saved;
    s.SetNumber("n", 3);
    s.saveTo(saved);
    s.SetNumber("n", 9);
    s.restoreFrom(saved);
    double v = 0;
    ASSERT_TRUE(s.numberOf("n", v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(s.GetVar("n"), "3");
}

struct ScopeFixture : RuntimeFixture {
    Runtime& r() { return *rt; }
    std::string get(std::string_view n) { return GetVar(*rt, n); }
};

TEST(VarScope, SaveAndRestoreCarryTheListedVariables) {
    ScopeFixture f;
    SetVar(f.r(), "a", "a0");
    SetVar(f.r(), "b", "b0");
    SetVar(f.r(), "c", "c0");
    VarScope(f.r(), 1, "a, b", f.r().vars.saved);
    EXPECT_EQ(f.get("a"), "a0");
    EXPECT_EQ(f.get("c"), "");
    SetVar(f.r(), "a", "a1");
    SetVar(f.r(), "c", "c1");
    SetVar(f.r(), "innen", "x");
    VarScope(f.r(), 0, "c", f.r().vars.saved);
    EXPECT_EQ(f.get("a"), "a0");
    EXPECT_EQ(f.get("b"), "b0");
    EXPECT_EQ(f.get("c"), "c1");
    EXPECT_EQ(f.get("innen"), "");
    EXPECT_FALSE(f.r().vars.saved.held);
}

TEST(VarScope, RestoreWithoutSaveChangesNothing) {
    ScopeFixture f;
    SetVar(f.r(), "a", "1");
    VarScope(f.r(), 0, "b", f.r().vars.saved);
    EXPECT_EQ(f.get("a"), "1");
    EXPECT_EQ(f.r().vars.count(), 1);  // b was not even set
}

// A table that was empty when it was set aside comes back empty: the variables of the inner
// scope (a function's parameters and locals) must not leak into it.
TEST(VarScope, AnEmptySavedTableIsRestoredToo) {
    ScopeFixture f;
    SavedVarTable frame;
    VarScope(f.r(), 1, "", frame);
    EXPECT_TRUE(frame.held);
    SetVar(f.r(), "FUNKTION.F.ParameterAnzahl", "1");
    SetVar(f.r(), "lokal", "x");
    VarScope(f.r(), 0, "", frame);
    EXPECT_EQ(f.r().vars.count(), 0);
}

TEST(VarScope, ListsEndAtTheFirstEmptyPieceAndClearKeepsThem) {
    ScopeFixture f;
    SetVar(f.r(), "a", "1");
    SetVar(f.r(), "b", "2");
    SetVar(f.r(), "c", "3");
    VarScope(f.r(), -1, "a,,b", f.r().vars.saved);
    EXPECT_EQ(f.get("a"), "1");
    EXPECT_EQ(f.get("b"), "");
    EXPECT_EQ(f.get("c"), "");
    EXPECT_EQ(f.r().vars.count(), 1);
}

// A remembered position must never lead to another variable: not after the table was emptied,
// set aside, brought back or swapped for another store's, and not when other names came first.
TEST(VariableStore, RememberedPositionsFollowTheTableTheyWereFoundIn) {
    VariableStore s;
    SavedVarTable saved;
    VarRef ref("n");
    ASSERT_TRUE(s.SetNumber(ref, 1));
    double v = 0;

    s.saveTo(saved);  // a fresh table: "n" is not there
    EXPECT_FALSE(s.numberOf(ref, v));
    s.SetVar("x", "9");  // takes the position "n" had in the saved table
    EXPECT_EQ(s.find(ref), nullptr);
    ASSERT_TRUE(s.SetNumber(ref, 2));
    EXPECT_EQ(s.GetVar("x"), "9");

    s.restoreFrom(saved);
    ASSERT_TRUE(s.numberOf(ref, v));
    EXPECT_EQ(v, 1);

    s.ClearVars();
    s.SetVar("y", "text");
    EXPECT_EQ(s.find(ref), nullptr);
    EXPECT_EQ(s.AddToVar(ref, 1).value, 0);  // a missing counter gives 0 and creates nothing
    EXPECT_EQ(s.count(), 1);

    VariableStore other;  // a second runtime's table with the same first position
    other.SetVar("z", "other");
    EXPECT_EQ(other.find(ref), nullptr);
}

TEST(VariableStore, RememberedPositionsKeepTheRulesOfNames) {
    VariableStore s;
    VarRef spaced(" n ");
    VarRef lower("n");
    s.SetVar("N", "5");
    ASSERT_NE(s.find(spaced), nullptr);  // reads trim the name
    EXPECT_EQ(*s.find(spaced), "5");
    ASSERT_TRUE(s.SetVar(lower, "6"));
    EXPECT_EQ(s.at(1).name, "n");  // the write brings its own spelling back
    s.SetVar("N", "7");
    ASSERT_TRUE(s.SetVar(lower, "8"));  // through the remembered position now
    EXPECT_EQ(s.at(1).name, "n");
    EXPECT_EQ(s.count(), 1);
    ASSERT_TRUE(s.SetVar(spaced, "x"));  // writes take the name as written, spaces included
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.GetVar("n"), "8");
}

}  // namespace
}  // namespace orbek
