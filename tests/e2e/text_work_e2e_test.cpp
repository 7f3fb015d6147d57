// End to end: a loop over a file's lines that takes fields, replaces words case-insensitively
// (German letters included) and tests plain numbers in its conditions.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

TEST(TextWorkE2E, FieldsReplacementsAndNumberConditionsOverAFile) {
    TempDir dir;
    // Three CR LF lines: the first mixes Ä and ä so the ä separator is seen to match both cases,
    // the second carries a minus and a decimal comma, and the third a number with leading zeros.
    writeFile(dir.file("eingabe.txt"), cp("1Ä2ä3;beta\r\nBeta;-1,5\r\nx;007\r\n"));
    writeScript(dir.file("text.ob3"),
                "^Textarbeit\n°1.3\n"
                "Variable\tn=0\n"
                "Schleife\t[DATEI.ENDE]=0\n"
                "DateiLesen\tz=eingabe.txt|N\n"
                "Variable\tn=[n]+1|C\n"
                "Text\tf=[z]|T';'UN'2'\n"
                "Text\tr=[z]|D'BETA'E'Gamma'\n"
                "Text\tg=[z]|T'ä'UN'2'\n"
                "Text\th=[z]|HT'Ä'UN'1'\n"
                "Wenn\t[f]<0\n"
                "DateiSchreiben\tausgabe.txt|[n] negativ|A\n"
                "EndeWenn\n"
                "Wenn\t[f]=7\n"
                "DateiSchreiben\tausgabe.txt|[n] sieben|A\n"
                "EndeWenn\n"
                "Wenn\t[n]>=2\n"
                "DateiSchreiben\tausgabe.txt|[n] ab zwei|A\n"
                "EndeWenn\n"
                "DateiSchreiben\tausgabe.txt|[n]:[r]:[f]:[g]:[h]|A\n"
                "SchleifenEnde\n");
    RunResult r = runOrbek(dir, "text");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("ausgabe.txt")),
              cp("1:1Ä2ä3;Gamma:beta:2:3;beta\r\n"
                 "2 negativ\r\n2 ab zwei\r\n2:Gamma;-1,5:-1,5::\r\n"
                 "3 sieben\r\n3 ab zwei\r\n3:x;007:007::\r\n"));
}

}  // namespace
}  // namespace orbek::test
