// Bracket substitution: the scan, protection, dispatch rules, environment, preview mode and the
// stop of texts that refer to themselves.
#include "vars/subst.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"
#include "vars/name_registry.h"
#include "vars/variables.h"

namespace orbek {
namespace {

using test::cp;
using test::RuntimeFixture;

struct SubstFixture : RuntimeFixture {
    std::string subst(std::string_view text, int mode = 0) { return DoSubst(*rt, text, mode); }
    void set(std::string_view name, std::string_view value) { rt->vars.SetVar(name, value); }
};

TEST(DoSubst, ScanAndProtection) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"ohne Klammern", "ohne Klammern"},
        {"a^Mb^Tc^Ed",
         "a\r\nb\tc\x1b"
         "d"},
        {"a^mb", "a^mb"},
        {"[A]", "1"},           // A holds "[B]", which is scanned again
        {"[A$]", "[B]"},        // a "$" name (a variable of its own) is inserted literally
        {"[c $]", "[B]"},       // so does a "$" just before "]"
        {"[Wert[i]]", "zwei"},  // innermost first
        {"<[i]><[i]>", "<2><2>"},
        {"[$]x[A]", "x[A]"},   // "[$]" ends the substitution
        {"x]y[A]", "x]y[A]"},  // a "]" without "[" ends it too
        {"[]z", "z"},
        {"[\"]", "'"},
        {"[:]", "|"},
        {"[mein wert]", "mw"},   // names may hold spaces
        {"[oB.i]", ""},          // the "OB." goes with the fallback name
        {"[Offen$]x]", "y[x]"},  // a protected "[" does not pair with a later "]"
        {"[nie gesetzt]", ""},
        {"[X$ a\xA7"
         "b]",
         "p"},                  // "§" after "$ " belongs to the parameter: no format
        {"[VAR.Punkt]", "pv"},  // the VAR group answers nothing; the variable does
        {"[EDITOR.X]", "0"},
        {"[A]^M", "1\r\n"},
    };
    SubstFixture f;
    f.set("A", "[B]");
    f.set("A$", "[B]");
    f.set("B", "1");
    f.set("i", "2");
    f.set("Wert2", "zwei");
    f.set("Mein Wert", "mw");
    f.set("C $", "[B]");
    f.set("Offen$", "y[");
    f.set(
        "x$ a\xA7"
        "b",
        "p");
    f.set("var.punkt", "pv");
    for (const Case& c : cases) EXPECT_EQ(f.subst(c.in), c.out) << c.in;
}

TEST(DoSubst, NoRescanProtectsEveryValue) {
    SubstFixture f;
    f.set("A", "[B]");
    f.set("B", "1");
    f.rt->vars.subst.NoRescan = true;
    EXPECT_EQ(f.subst("[A]"), "[B]");
    EXPECT_EQ(f.subst("[[C]B]"), "1");  // inner empty value, then [B]
}

TEST(DoSubst, ScriptValuesAndFormats) {
    SubstFixture f;
    f.rt->header.Title = "Mein Skript";
    f.rt->header.Build = 42;
    f.rt->EndReason = 2;
    f.set("Preis", "3,14159");
    const std::pair<const char*, const char*> cases[] = {
        {"[Skript.Titel]", "Mein Skript"},
        {"[SKRIPT.BUILD(egal)]", "42"},
        {"[skript.endegrund]", "2"},
        {"[Skript.Unbekannt]", ""},
        {"[Preis\xA7"
         "0.00]",
         "3,14"},
        {"[Preis\xA7\xA7>]", "3,14159"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(f.subst(in), out) << in;
}

TEST(DoSubst, EnvironmentVariablesExactThenIgnoringCase) {
    SubstFixture f;
    ::setenv("ORBEK_SUBST_TEST", "gross", 1);
    ::setenv("orbek_subst_klein", "klein", 1);
    EXPECT_EQ(f.subst("[%ORBEK_SUBST_TEST%]"), "gross");
    EXPECT_EQ(f.subst("[%orbek_subst_test%]"), "gross");
    EXPECT_EQ(f.subst("[%orbek_subst_klein%]"), "klein");
    EXPECT_EQ(f.subst("[%ORBEK_NIE_GESETZT%]"), "");
    ::unsetenv("ORBEK_SUBST_TEST");
    ::unsetenv("orbek_subst_klein");
}

// A registry of the tests' own, to watch the dispatch order and the preview mode.
struct Probe {
    static inline int calls = 0;
    static inline int previewSeen = -1;
};

std::string sideEffectGroup(Runtime&, const Bracket& br) {
    ++Probe::calls;
    return "g:" + std::string(br.item) + "/" + std::string(br.index) + "/" +
           std::string(br.parameter);
}
std::string emptyGroup(Runtime&, const Bracket&) { return {}; }
std::string nestedBuiltin(Runtime& rt, const Bracket&) {
    Probe::previewSeen = rt.vars.subst.previewMode;
    return DoSubst(rt, "[i]", 0) + "/" + std::to_string(rt.vars.subst.previewMode);
}
std::string windowValue(Runtime&, const Bracket& br, bool&) { return "w" + std::string(br.key); }

TEST(DoSubst, DispatchOrderAndPreview) {
    SubstFixture f;
    SpecialRegistry reg = defaultSpecialRegistry();
    reg.addGroup("TESTG", sideEffectGroup, false);
    reg.addGroup("LEER", emptyGroup);
    reg.addBuiltin("NEST", nestedBuiltin);
    reg.windowValue = windowValue;
    f.rt->vars.subst.names = &reg;
    f.set("i", "2");
    f.set("LEER.X", "fallback");

    EXPECT_EQ(f.subst("[TestG(3).Feld Wert x]"), "g:FELD/3/Wert x");
    EXPECT_EQ(Probe::calls, 1);
    EXPECT_EQ(f.subst("[TestG.Feld]", 1), "");  // not called in the preview
    EXPECT_EQ(Probe::calls, 1);
    EXPECT_EQ(f.subst("[Leer.x]"), "fallback");  // an empty group answer falls through
    EXPECT_EQ(f.subst("[.Taste]"), "w.TASTE");
    EXPECT_EQ(f.subst("[Anzeige.Titel]"), "wANZEIGE.TITEL");
    // A named window without ")." after its name ends the whole substitution.
    EXPECT_EQ(f.subst("[i][Anzeige(Zwei.Titel]x[i]"), "2[Anzeige(Zwei.Titel]x[i]");

    // The preview flag holds while DoSubst runs and is restored on exit, also for nested calls.
    EXPECT_EQ(f.subst("[Nest]", 1), "2/1");
    EXPECT_EQ(Probe::previewSeen, 1);
    EXPECT_EQ(f.rt->vars.subst.previewMode, 0);
}

TEST(DoSubst, SelfReferenceStopsWithAnErrorBox) {
    const char* values[] = {"[A]", "x[A]", "[A]x", "[A][A]", "[[A]"};
    struct Answer {
        int button;
        const char* after;  // C at the end: Ignore goes on, Abort ends the program
    } answers[] = {{answer::Ignore, "danach"}, {answer::Abort, ""}};
    for (const Answer& a : answers)
        for (const char* v : values) {
            RuntimeFixture f;
            f.dialogs.answer(a.button);
            // Q$ takes the text literally; A then receives it through a protected bracket.
            f.load(std::string("Variable\tQ$=") + v +
                   "\nVariable\tA=[Q$]\nVariable\tB=[A]\nVariable\tC=danach\n");
            f.run();
            EXPECT_TRUE(f.rt->vars.subst.limitReached) << v;
            EXPECT_EQ(GetVar(*f.rt, "C"), a.after) << v << " answer " << a.button;
            ASSERT_FALSE(f.dialogs.shown.empty()) << v;
            EXPECT_NE(f.dialogs.shown[0].box.text.find(cp("verweist")), std::string::npos);
        }
}

TEST(DoSubst, DeepButFiniteNestingIsNotStopped) {
    SubstFixture f;
    // v0 → [v1] → … → [v500] → "ende": 500 rescans, well below the limit.
    for (int i = 0; i < 500; ++i)
        f.set("v" + std::to_string(i), "[v" + std::to_string(i + 1) + "]");
    f.set("v500", "ende");
    EXPECT_EQ(f.subst("[v0]"), "ende");
    EXPECT_FALSE(f.rt->vars.subst.limitReached);
}

}  // namespace
}  // namespace orbek
