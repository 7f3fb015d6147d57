// End to end: variables that hold numbers give the same results as their texts after a file
// read, a function's return value or lines loaded from a function file changed them.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

TEST(NumbersE2E, AValueChangedByAFileReadOrAFunctionIsReadAsANumberAtOnce) {
    TempDir dir;
    writeScript(dir.file("zahlen.ob3"),
                "^Zahlen\n°1.3\n"
                "Variable\ta=2|C\n"
                "Variable\ts=[a]+[a]|C\n"
                "DateiSchreiben\tzahl.txt|40|L\n"
                "DateiLesen\ts=zahl.txt|N\n"
                "Variable\tt=[s]+[a]|C\n"
                "Variable\tr=[a]*[a]|C\n"
                "Variable\tr=[Funktion.Neun(1)]\n"
                "Variable\tu=[r]+[a]|C\n"
                "DateiSchreiben\taus.txt|[t];[u]|L\n"
                "Sprung\tende\n"
                "Marke\tFunktion.Neun(n)\n"
                "Variable\tFunktion.Neun=[n]+8|C\n"
                "Zurueck\n"
                "Marke\tende\n");
    RunResult r = runOrbek(dir, "zahlen");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("aus.txt")), "42;11\r\n");
}

// One compiled line reads the same two variables on every pass, while the lines between its
// passes change them as text (`Text`), swap them (`Variablen` T), open a scope that holds only
// one of them (`Variablen` S) and bring the saved table back (`Variablen` W, carrying the
// loop counter out).
TEST(NumbersE2E, ACompiledLineSeesEveryChangeBetweenItsPasses) {
    TempDir dir;
    writeScript(dir.file("zahlen.ob3"),
                "^Zahlen\n°1.3\n"
                "Variable\ta=2|C\n"
                "Variable\tb=5|C\n"
                "Schleife\t|Z'i'S'1'E'5'\n"
                "Variable\td=[a]-[b]|C\n"
                "DateiSchreiben\taus.txt|[i]:[d]|A\n"
                "Wenn\t[i]=1\n"
                "Text\ta=[a]|D'2'E'30'\n"
                "EndeWenn\n"
                "Wenn\t[i]=2\n"
                "Variablen\tTQ'a'Z'b'\n"
                "EndeWenn\n"
                "Wenn\t[i]=3\n"
                "Variablen\tSA'b,i'\n"
                "EndeWenn\n"
                "Wenn\t[i]=4\n"
                "Variablen\tWA'i'\n"
                "EndeWenn\n"
                "SchleifenEnde\n");
    RunResult r = runOrbek(dir, "zahlen");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // 2-5; 30-5; swapped 5-30; inside the scope a is empty: -30; restored: 5-30 again.
    EXPECT_EQ(readFile(dir.file("aus.txt")), "1:-3\r\n2:25\r\n3:-25\r\n4:-30\r\n5:-25\r\n");
}

// The same assignment text runs before and after a function file is loaded behind the program;
// the loaded lines change the variables it reads.
TEST(NumbersE2E, LinesRunAgainAfterAFunctionFileWasLoaded) {
    TempDir dir;
    writeScript(dir.file("bib.ob3"),
                "^Bib\n°1.3\n"
                "Marke\tRechnen\n"
                "Variable\tt=[a]*[b]|C\n"
                "Variable\ta=[a]-[b]|C\n"
                "Variable\ts=[a]+[b]|C\n"
                "Zurueck\n");
    writeScript(dir.file("haupt.ob3"),
                "^Haupt\n°1.3\n"
                "Variable\ta=2|C\n"
                "Variable\tb=3|C\n"
                "Schleife\t|Z'i'S'1'E'2'\n"
                "Variable\ts=[a]+[b]|C\n"
                "DateiSchreiben\taus.txt|[i]:[s]|A\n"
                "Wenn\t[i]=1\n"
                "Funktion\tRechnen|bib.ob3||\n"
                "EndeWenn\n"
                "SchleifenEnde\n"
                "DateiSchreiben\taus.txt|[a];[t];[s]|A\n");
    RunResult r = runOrbek(dir, "haupt");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // Pass 1: 2+3. The function makes a = -1 and s = 2. Pass 2: -1+3 again from the texts.
    EXPECT_EQ(readFile(dir.file("aus.txt")), "1:5\r\n2:2\r\n-1;6;2\r\n");
}

// Two function files put different lines at the same places behind the program, one after the
// other and one inside itself; each line must run as its own text says, on every call.
TEST(NumbersE2E, FunctionLinesAtTheSamePlacesKeepTheirOwnMeaning) {
    TempDir dir;
    writeScript(dir.file("a.ob3"),
                "^A\n°1.3\n"
                "Marke\tA\n"
                "Variable\tr=[r]a\n"
                "Variable\tn=[n]+1|C\n"
                "Wenn\t[tiefe]<1\n"
                "Variable\ttiefe=[tiefe]+1|C\n"
                "Funktion\tA|a.ob3||\n"
                "EndeWenn\n"
                "Zurueck\n");
    writeScript(dir.file("b.ob3"),
                "^B\n°1.3\n"
                "Marke\tB\n"
                "Variable\tr=[r]b\n"
                "Variable\tn=[n]*10|C\n"
                "Zurueck\n");
    writeScript(dir.file("haupt.ob3"),
                "^Haupt\n°1.3\n"
                "Variable\tr=x\n"
                "Variable\tn=0|C\n"
                "Schleife\t|Z'i'S'1'E'3'\n"
                "Variable\ttiefe=0|C\n"
                "Funktion\tA|a.ob3||\n"
                "Funktion\tB|b.ob3||\n"
                "DateiSchreiben\taus.txt|[i]:[r]:[n]|A\n"
                "SchleifenEnde\n");
    RunResult r = runOrbek(dir, "haupt");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("aus.txt")), "1:xaab:20\r\n2:xaabaab:220\r\n3:xaabaabaab:2220\r\n");
}

}  // namespace
}  // namespace orbek::test
