// The commands `Variable` and `Variablen`, and the settable targets of this layer, run as
// scripts.
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "vars/variables.h"

namespace orbek {
namespace {

using test::cp;
using test::RuntimeFixture;

struct Case {
    const char* script;    // listing lines (UTF-8)
    const char* name;      // variable to read afterwards
    const char* expected;  // its value (UTF-8)
};

std::string runAndRead(const Case& c, RuntimeFixture& f) {
    f.load(c.script);
    f.run();
    return GetVar(*f.rt, cp(c.name));
}

TEST(VariableCommand, AssignmentsAndOptions) {
    const Case cases[] = {
        {"Variable\tA=5\n", "A", "5"},
        {"Variable\tA=\n", "A", ""},
        {"Variable\tA\n", "A", ""},
        {"Variable\tA=x=y\n", "A", "x=y"},
        {"Variable\tT=Hallo|U\n", "T", "HALLO"},
        {"Variable\tT=Hallo|UL\n", "T", "HALLO"},
        {"Variable\tT=ÄrGER|L\n", "T", "ärger"},
        {"Variable\tT=abc\nVariable\tT=x|A\n", "T", "abcx"},
        {"Variable\tP=C:\\a\\b.txt|P\n", "P", "C:\\a\\"},
        {"Variable\tP=C:\\a\\b.txt|F\n", "P", "b.txt"},
        {"Variable\tP=C:\\a\\b.txt|X\n", "P", "C:\\a\\b"},
        {"Variable\tP=C:\\a\\b.txt|PF\n", "P", ""},
        {"Variable\tP=C:\\a|B\n", "P", "C:\\a\\"},
        {"Variable\tP=C:\\a\\|R\n", "P", "C:\\a"},
        {"Variable\tP=  x  |T\n", "P", "x"},
        {"Variable\tY=wert\nVariable\tX$=[Y]\n", "X$", "[Y]"},
        {"Variable\tY=wert\nVariable\tX$=[Y]|E\n", "X$", "wert"},
        {"Variable\tY=wert\nVariable\tX$=[Y]\n", "X", ""},
        {"Variable\tZ=1+2|C\n", "Z", "3"},
        {"Variable\tZ=1+2\n", "Z", "1+2"},
        {"Variable\tZ=|C\n", "Z", "0"},
        {"Variable\tZ=1/4|C\n", "Z", "0,25"},
        {"Variable\tZ=\"abc=ABC|C\n", "Z", "-1"},
        {"Variable\ts=0\nVariable\ti=2\nVariable\ts=[s]+[i]|C\n", "s", "2"},
        {"Variable\ti=3\nVariable\tFeld[i]=x\n", "Feld3", "x"},
        {"Variable\tA=a¶b\n", "A", "a\r\nb"},
        {"Variable\tA$=a¶b\n", "A$", "a¶b"},
        {"Variable\tM|M'a=1¶b=[a]2'\n", "b", "12"},
        {"Variable\tFoo.Bar=1\nVariable\tR=[Foo.Bar]\n", "R", "1"},
        {"Variable\tT=abc\nVariable\tMITTE 2,1,T=X\n", "T", "aXc"},
        {"Variable\tT=abc\nVariable\tMITTE 2,-1,T=X\n", "T", "aXbc"},
        {"Variable\tT=abc\nVariable\tMITTE -1,0,T=YZ\n", "T", "abY"},
        {"Variable\tT=abcdef\nVariable\tMITTE 2;9;T=XY\n", "T", "aXYdef"},
        {"Variable\tT=abc\nVariable\tMITTE 9,1,T=X\n", "T", "abc"},
        {"Variable\tSkript.Titel=neu\n", "Skript.Titel", ""},
        {"Variable\tVAR.X=1\n", "VAR.X", ""},
    };
    for (const Case& c : cases) {
        RuntimeFixture f;
        EXPECT_EQ(runAndRead(c, f), cp(c.expected)) << c.script;
    }
}

TEST(VariableCommand, MultiAssignmentSetsNothingElse) {
    RuntimeFixture f;
    f.load("Variable\tName=Wert|M'a=1¶b=2¶ohne¶¶c = 3'\n");
    f.run();
    EXPECT_EQ(GetVar(*f.rt, "a"), "1");
    EXPECT_EQ(GetVar(*f.rt, "b"), "2");
    EXPECT_EQ(GetVar(*f.rt, "Name"), "");
    EXPECT_EQ(f.rt->vars.count(), 3);  // a, b and "c " (name as written)
}

TEST(VariableCommand, SpacesAroundTheEqualsSignStay) {
    RuntimeFixture f;
    f.load("Variable\tA = 5\n");
    f.run();
    ASSERT_EQ(f.rt->vars.count(), 1);
    EXPECT_EQ(f.rt->vars.at(1).name, "A ");
    EXPECT_EQ(f.rt->vars.at(1).value, " 5");
}

TEST(VariableCommand, RunTargets) {
    RuntimeFixture f;
    f.load(
        "Variable\tANTWORT=9\nVariable\tSystem.ExitCode=3\n"
        "Variable\tFehler.Behandeln=Ignorieren\n");
    f.run();
    EXPECT_EQ(f.rt->LastAnswer, 7);
    EXPECT_EQ(f.rt->ExitCode, 3);
    EXPECT_EQ(f.rt->flow.LastError.Handling, 5);
    EXPECT_EQ(f.rt->vars.count(), 0);  // all three consumed
}

TEST(VariableCommand, RndStartReplaysTheSequence) {
    RuntimeFixture f;
    Runtime& rt = *f.rt;
    SetVar(rt, "RNDSTART", "5");
    const auto first = rt.eval.randomState;
    SetVar(rt, "RndStart", "6");
    EXPECT_NE(rt.eval.randomState, first);
    SetVar(rt, "rndstart", "2+3");
    EXPECT_EQ(rt.eval.randomState, first);
    EXPECT_EQ(rt.vars.count(), 0);
}

TEST(VariableCommand, OemOption) {
    RuntimeFixture f;
    f.load("Variable\tX=1|O\n");
    // cp850 bytes: Ä ü ß and a box-drawing line, which cp1252 lacks.
    f.rt->program.lines[0].Parameter = "X=\x8E\x81\xE1\xC4|O";
    f.run();
    EXPECT_EQ(GetVar(*f.rt, "X"), "\xC4\xFC\xDF-");
}

// Sums of variables that hold numbers are taken from the numbers kept beside their texts; the
// results must be those of the texts, also right after the text was changed another way.
TEST(VariableCommand, SumsOfNumbersGiveWhatTheTextsGive) {
    const Case cases[] = {
        {"Variable\ta=5\nVariable\tb=7\nVariable\ts=[a]+[b]|C\nVariable\ts=[s]*[s]|C\n", "s",
         "144"},
        {"Variable\ta=3|C\nVariable\tb=10|C\nVariable\td=[a]-[b]|C\n", "d", "-7"},
        // A negative number reads as a sign in the expression: the text way decides.
        {"Variable\ta=3|C\nVariable\tb=10|C\nVariable\td=[a]-[b]|C\nVariable\te=[d]-[b]|C\n", "e",
         "-17"},
        {"Variable\ta=99999999|C\nVariable\tp=[a]*[a]|C\n", "p", "9,9999998E+15"},
        {"Variable\ta=1,5|C\nVariable\tb=2|C\nVariable\ts=[a]+[b]|C\n", "s", "3,5"},
        {"Variable\ta=4|C\nVariable\ts=[a]|C\n", "s", "4"},
        // Changed as text right before it is read as a number.
        {"Variable\ta=2|C\nVariable\ts=[a]+[a]|C\nText\ts=[s]|D'4'E'9'\n"
         "Variable\tt=[s]+[a]|C\n",
         "t", "11"},
        {"Variable\ta=2|C\nVariable\ts=[a]+[a]|C\nVariable\ts=1[s]\nVariable\tt=[s]+[a]|C\n", "t",
         "16"},
        {"Variable\tx=3|C\nVariable\ty=4|C\nVariablen\tTQ'x'Z'y'\nVariable\td=[x]-[y]|C\n", "d",
         "1"},
        // A counter kept as a number reads back as its text.
        {"Schleife\t|Z'i'S'1'E'5'\nVariable\ts=[s]+[i]|C\nSchleifenEnde\n"
         "Variable\tt=[i]\n",
         "t", "6"},
    };
    for (const Case& c : cases) {
        RuntimeFixture f;
        EXPECT_EQ(runAndRead(c, f), cp(c.expected)) << c.script;
    }
}

TEST(VariablenCommand, ScopesAndSwap) {
    const Case cases[] = {
        // S with a list opens a table holding only the listed variables.
        {"Variable\ta=1\nVariable\tb=2\nVariablen\tSA'a'\n", "b", ""},
        {"Variable\ta=1\nVariable\tb=2\nVariablen\tSA'a'\n", "a", "1"},
        // W brings the saved table back and carries the listed value out.
        {"Variable\ta=1\nVariablen\tS\nVariable\ta=2\nVariable\tc=3\nVariablen\tWA'c'\n", "a", "1"},
        {"Variable\ta=1\nVariablen\tS\nVariable\ta=2\nVariable\tc=3\nVariablen\tWA'c'\n", "c", "3"},
        // W without S does nothing.
        {"Variable\ta=1\nVariablen\tWA'a'\n", "a", "1"},
        // L deletes all but the listed ones; the later mode letter wins.
        {"Variable\ta=1\nVariable\tb=2\nVariablen\tSLA'b'\n", "a", ""},
        {"Variable\ta=1\nVariable\tb=2\nVariablen\tSLA'b'\n", "b", "2"},
        // A swap reads both values first.
        {"Variable\tx=1\nVariable\ty=2\nVariablen\tTQ'x'Z'y'\n", "x", "2"},
        {"Variable\tx=1\nVariable\ty=2\nVariablen\tTQ'x'Z'y'\n", "y", "1"},
        {"Variable\tx=1\nVariablen\tTQ'x'\n", "x", "1"},
    };
    for (const Case& c : cases) {
        RuntimeFixture f;
        EXPECT_EQ(runAndRead(c, f), cp(c.expected)) << c.script << " -> " << c.name;
    }
}

}  // namespace
}  // namespace orbek
