// End to end: `DateiSchreiben … |A` keeps its file open between lines, yet every line lands in
// the file the name means at that moment, also when another program replaced, appended to or
// deleted it in between.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

TEST(HeldAppendE2E, AFileChangedByAnotherProgramBetweenTwoAppends) {
    TempDir dir;
    writeScript(dir.file("anhaengen.ob3"),
                "^Anhängen\n°1.3\n"
                "DateiSchreiben\taus.txt|eins|A\n"
                "DateiSchreiben\taus.txt|zwei|A\n"
                "DateiSchreiben\tneu.txt|anders|L\n"
                "Starten\t/bin/mv neu.txt aus.txt|W\n"
                "DateiSchreiben\taus.txt|drei|A\n"
                "Starten\t/bin/sh -c \"echo fremd >> aus.txt\"|W\n"
                "DateiSchreiben\taus.txt|vier|A\n"
                "DateiLesen\tn=aus.txt|N\n"
                "DateiSchreiben\tgelesen.txt|[n]|L\n"
                "Starten\t/bin/cp aus.txt vorher.txt|W\n"
                "Starten\t/bin/rm aus.txt|W\n"
                "DateiSchreiben\taus.txt|fünf|A\n"
                "Starten\t/bin/cp aus.txt kopie.txt|W\n"
                "DateiSchreiben\taus.txt|sechs|A\n");
    RunResult r = runOrbek(dir, "anhaengen");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("gelesen.txt")), "anders\r\n");
    EXPECT_EQ(readFile(dir.file("vorher.txt")), "anders\r\ndrei\r\nfremd\nvier\r\n");
    EXPECT_EQ(readFile(dir.file("kopie.txt")), "f\xFCnf\r\n");
    EXPECT_EQ(readFile(dir.file("aus.txt")), "f\xFCnf\r\nsechs\r\n");
}

}  // namespace
}  // namespace orbek::test
