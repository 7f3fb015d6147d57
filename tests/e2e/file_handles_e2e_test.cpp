// End to end: a file kept open between `DateiSchreiben … |A` lines and between sequential
// `DateiLesen … |N` lines, while this program and others rename, replace, empty, delete and
// protect it, or the current folder changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

TEST(FileHandlesE2E, AppendsFollowTheFileThatTheNameMeansNow) {
    TempDir dir;
    ::mkdir(dir.file("sub").c_str(), 0755);
    writeScript(dir.file("anhang.ob3"),
                "^Anhang\n°1.3\n"
                "DateiSchreiben\ta.txt|eins|A\n"
                "DateiSchreiben\ta.txt|zwei|A\n"
                "DateiSchreiben\ta.txt|drei|A\n"
                // another program renames it: the next line starts a new a.txt
                "Starten\t/bin/mv a.txt alt.txt|W\n"
                "DateiSchreiben\ta.txt|vier|A\n"
                "DateiSchreiben\ta.txt|fünf|A\n"
                // this program renames it
                "Dateioperation\ta.txt|N'b.txt'\n"
                "DateiSchreiben\ta.txt|sechs|A\n"
                // another program empties it in place
                "Starten\t/usr/bin/truncate -s 0 a.txt|W\n"
                "DateiSchreiben\ta.txt|sieben|A\n"
                // another program replaces it with a copy
                "Starten\t/bin/cp b.txt neu.txt|W\n"
                "Starten\t/bin/mv neu.txt a.txt|W\n"
                "DateiSchreiben\ta.txt|acht|A\n"
                // write protection set by this program holds at once
                "Dateioperation\ta.txt|X\n"
                "DateiSchreiben\ta.txt|neun|A\n"
                // a folder change: the same name now means another file
                "Variable\tAKTPFAD=sub\n"
                "DateiSchreiben\ta.txt|zehn|A\n"
                "DateiSchreiben\ta.txt|elf|A\n");
    RunResult r = runOrbek(dir, "anhang", "5\n");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("alt.txt")), "eins\r\nzwei\r\ndrei\r\n");
    EXPECT_EQ(readFile(dir.file("b.txt")), "vier\r\nf\xFCnf\r\n");
    EXPECT_EQ(readFile(dir.file("a.txt")), "vier\r\nf\xFCnf\r\nacht\r\n");
    EXPECT_EQ(readFile(dir.file("sub/a.txt")), "zehn\r\nelf\r\n");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;  // the write to the protected file
    EXPECT_NE(r.dialogs[0].find("Fehlschlag beim Schreiben"), std::string::npos) << r.dialogs[0];
}

TEST(FileHandlesE2E, SequentialReadsNoticeADeletedFileAndAFolderChange) {
    TempDir dir;
    ::mkdir(dir.file("sub").c_str(), 0755);
    writeFile(dir.file("e.txt"), "1\r\n2\r\n3\r\n4\r\n");
    writeFile(dir.file("sub/e.txt"), "a\r\nb\r\n");
    writeScript(dir.file("lesen.ob3"),
                "^Lesen\n°1.3\n"
                "DateiLesen\tx1=e.txt|N\n"
                "DateiLesen\tx2=e.txt|N\n"
                "Variable\tAKTPFAD=sub\n"
                "DateiLesen\tx3=e.txt|N\n"
                "Variable\tAKTPFAD=..\n"
                "DateiLesen\tx4=e.txt|N\n"
                "Starten\t/bin/rm e.txt|W\n"
                "DateiLesen\tx5=e.txt|N\n"
                "DateiSchreiben\tergebnis.txt|[x1];[x2];[x3];[x4];<[x5]>|L\n");
    RunResult r = runOrbek(dir, "lesen", "5\n");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("ergebnis.txt")), "1;2;a;1;<>\r\n");
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;  // the deleted file
}

}  // namespace
}  // namespace orbek::test
