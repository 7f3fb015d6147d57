// End to end: an If block with ElseIf branches in a loop tests each branch's condition with
// the values of that pass, whichever branch ran before.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

TEST(ConditionsE2E, ElseIfConditionsReadTheValuesOfEachPass) {
    TempDir dir;
    writeScript(dir.file("bedingungen.ob3"),
                "^Bedingungen\n°1.3\n"
                "Variable\tw=x\n"
                "Schleife\t|Z'i'S'1'E'5'\n"
                "Wenn\t[i]=1\n"
                "DateiSchreiben\taus.txt|[i]:eins|A\n"
                "Sonst\t[i]=[zwei]\n"
                "DateiSchreiben\taus.txt|[i]:zwei|A\n"
                "Sonst\t\"[w]=y\n"
                "DateiSchreiben\taus.txt|[i]:wort|A\n"
                "Sonst\t[i]>[grenze]\n"
                "DateiSchreiben\taus.txt|[i]:gross|A\n"
                "Sonst\n"
                "DateiSchreiben\taus.txt|[i]:sonst|A\n"
                "EndeWenn\n"
                "Variable\tzwei=2\n"
                "Variable\tgrenze=4\n"
                "Wenn\t[i]=3\n"
                "Text\tw=[w]|D'x'E'y'\n"
                "EndeWenn\n"
                "Wenn\t[i]=4\n"
                "Text\tw=[w]|D'y'E'z'\n"
                "EndeWenn\n"
                "SchleifenEnde\n");
    RunResult r = runOrbek(dir, "bedingungen");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("aus.txt")),
              "1:eins\r\n2:zwei\r\n3:sonst\r\n4:wort\r\n5:gross\r\n");
}

}  // namespace
}  // namespace orbek::test
