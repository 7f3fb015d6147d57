// End to end: the current folder set by PFAD and AKTPFAD, a command run through
// OBBEFEHLAUSFÜHREN, script files the loader cannot read, and the separator style of the paths
// the runtime hands to scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

// Plain substring test, used where a dialog is checked for one fragment of its JSON rather than
// compared whole.
bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

TEST(FoldersE2E, WritesAfterAFolderChangeLandInTheNewFolder) {
    TempDir dir;
    ::mkdir(dir.file("sub").c_str(), 0755);
    ::mkdir(dir.file("sub/tief").c_str(), 0755);
    // Builds the data folder tree under the temp dir, where drive C: is mapped; Daten is made in
    // this letter case, while the script later asks for "daten", so the write landing there shows
    // that the name is matched without regard to case.
    for (const char* d : {".xdg", ".xdg/orbek", ".xdg/orbek/c", ".xdg/orbek/c/Daten"})
        ::mkdir(dir.file(d).c_str(), 0755);
    writeScript(dir.file("pfad.ob3"),
                "^Pfad\n°1.3\n"
                "Variable\tAKTPFAD=sub\n"
                "DateiSchreiben\ta.txt|eins|L\n"
                "DateiSchreiben\two.txt|[AKTPFAD]|L\n"
                "Variable\tPFAD=tief\n"
                "DateiSchreiben\tb.txt|zwei|L\n"
                "Variable\taktpfad=" +
                    dir.path() +
                    "\n"
                    "DateiSchreiben\tc.txt|drei|L\n"
                    "Variable\tAKTPFAD=" +
                    dir.path() +
                    "/gibt-es-nicht\n"
                    "DateiSchreiben\td.txt|vier|L\n"
                    "Variable\tAKTPFAD=\n"
                    "DateiSchreiben\te.txt|fünf|L\n"
                    "Variable\tPFAD=C:\\\n"
                    "DateiSchreiben\tf.txt|sechs|L\n"
                    // The folder reads back as the script named it, also after relative steps.
                    "DateiSchreiben\tg.txt|[AKTPFAD]|L\n"
                    "Variable\tAKTPFAD=daten\\.\n"
                    "DateiSchreiben\tg.txt|[AKTPFAD]|L\n"
                    "Variable\tAKTPFAD=..\n"
                    "DateiSchreiben\th.txt|[AKTPFAD]|L\n");
    RunResult r = runOrbek(dir, "pfad");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("sub/a.txt")), "eins\r\n");
    // AKTPFAD reads back as an absolute path ending in a separator, even though it was set to the
    // bare name "sub".
    EXPECT_EQ(readFile(dir.file("sub/wo.txt")), dir.path() + "/sub/\r\n");
    EXPECT_EQ(readFile(dir.file("sub/tief/b.txt")), "zwei\r\n");
    EXPECT_EQ(readFile(dir.file("c.txt")), "drei\r\n");
    // A folder that does not exist and an empty value leave the current folder.
    EXPECT_EQ(readFile(dir.file("d.txt")), "vier\r\n");
    EXPECT_EQ(readFile(dir.file("e.txt")), "f\xFCnf\r\n");
    // Drive C: lies in the data folder.
    EXPECT_EQ(readFile(dir.file(".xdg/orbek/c/f.txt")), "sechs\r\n");
    // f.txt and the first g.txt both land in C:\, and the value read back keeps the backslash form
    // the script used.
    EXPECT_EQ(readFile(dir.file(".xdg/orbek/c/g.txt")), "C:\\\r\n");
    EXPECT_EQ(readFile(dir.file(".xdg/orbek/c/h.txt")), "C:\\\r\n");
    EXPECT_EQ(readFile(dir.file(".xdg/orbek/c/Daten/g.txt")), "C:\\daten\\\r\n");
    // The top folder's a.txt and b.txt stay empty because those writes went to sub and sub/tief.
    EXPECT_EQ(readFile(dir.file("a.txt")), "");
    EXPECT_EQ(readFile(dir.file("b.txt")), "");
}

TEST(FoldersE2E, RunCommandTargetRunsTheCommandAndGoesOn) {
    TempDir dir;
    // The script has four command lines, so vorher is 4; the mixed-case second target still works,
    // and x receives the 4 passed through it.
    writeScript(dir.file("befehl.ob3"),
                "^Befehl\n°1.3\n"
                "Variable\tvorher=[SKRIPT.ANZAHLZEILEN]\n"
                "Variable\tOBBEFEHLAUSFÜHREN 3=Hallo\n"
                "Variable\tObBefehlAusführen 22=x=[vorher]\n"
                "DateiSchreiben\tdanach.txt|[vorher];[SKRIPT.ANZAHLZEILEN];[x]|L\n");
    RunResult r = runOrbek(dir, "befehl");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_TRUE(contains(r.dialogs[0], "\"text\":\"Hallo\"")) << r.dialogs[0];
    // The program is back at its own length, and no variable took the target's name.
    EXPECT_EQ(readFile(dir.file("danach.txt")), "4;4;4\r\n");
}

// Each of these paths exists but cannot be loaded as a script; the run must end with one load
// error box instead of blocking or reading forever.
TEST(FoldersE2E, UnreadableScriptFilesGiveTheLoadBox) {
    TempDir dir;
    ::mkdir(dir.file("ordner.ob3").c_str(), 0755);
    // With no writer, opening this FIFO for reading would block, and /dev/zero never reaches an
    // end; both must map to the device error.
    ASSERT_EQ(::mkfifo(dir.file("rohr.ob3").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("geraet.ob3").c_str()), 0);
    struct Row {
        std::string args;
        const char* text;
    } rows[] = {
        {"ordner.ob3", "Fehler beim Zugriff auf Pfad/Datei"},
        {"ordner", "Fehler beim Zugriff auf Pfad/Datei"},
        {"rohr.ob3", "Gerät nicht verfügbar"},    // a FIFO nobody writes to
        {"geraet.ob3", "Gerät nicht verfügbar"},  // a device that never ends
        {"--list ordner.ob3", nullptr},           // the lister refuses it on the terminal
    };
    for (const Row& row : rows) {
        RunResult r = runOrbek(dir, row.args);
        // An error box counts as a normal end (0); only the --list path fails with 2 and shows no
        // dialog.
        EXPECT_EQ(r.exitCode, row.text ? 0 : 2) << row.args;
        if (!row.text) {
            EXPECT_TRUE(r.dialogs.empty()) << r.log;
            continue;
        }
        ASSERT_EQ(r.dialogs.size(), 1u) << row.args << r.log;
        // Compares the whole JSON entry, so the title, icon, button set and the headless answer of
        // 1 are all fixed here.
        EXPECT_EQ(r.dialogs[0],
                  std::string("{\"kind\":\"message\",\"title\":\"Fehler beim Laden!\","
                              "\"text\":\"") +
                      row.text + "\",\"icon\":\"error\",\"buttons\":\"ok\",\"answer\":1}")
            << row.args;
    }
}

TEST(FoldersE2E, FileReadsRefuseDevicesAndPipesAndGoOn) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("rohr.txt").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.file("null.txt").c_str()), 0);
    // Whole reads, line-by-line reads, and a search: a FIFO nobody writes to would block the
    // script and /dev/zero never ends; each read fails with an error box (answered Ignore).
    writeScript(dir.file("lesen.ob3"),
                "^Lesen\n°1.3\n"
                "DateiLesen\ta=rohr.txt|\n"
                "DateiLesen\tb=rohr.txt|N\n"
                "DateiLesen\tc=null.txt|\n"
                "DateiLesen\td=null.txt|N\n"
                "DateiLesen\te=null.txt|T'x'\n"
                "DateiSchreiben\tweiter.txt|<[a][b][c][d][e]>|L\n");
    // One Ignore answer (5) for each of the five failing reads, so the script goes on to the final
    // write.
    RunResult r = runOrbek(dir, "lesen", "5\n5\n5\n5\n5\n");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.dialogs.size(), 5u) << r.log;
    // Every box offers abort/retry/ignore, and the final "<>" shows that all five variables were
    // left empty.
    for (const std::string& d : r.dialogs) EXPECT_TRUE(contains(d, "abortretryignore")) << d;
    EXPECT_EQ(readFile(dir.file("weiter.txt")), "<>\r\n");
}

TEST(FoldersE2E, PathsHandedToScriptsUseOneSeparatorStyle) {
    TempDir dir;
    ::mkdir(dir.file("sub").c_str(), 0755);
    writeFile(dir.file("sub/x.txt"), "x");
    const std::string listing =
        "^Trenner\n°1.3\n"
        "DateiSchreiben\tp.txt|[WINDIR]|L\n"
        "DateiSchreiben\tp.txt|[WINSYSDIR]|A\n"
        "DateiSchreiben\tp.txt|[DATEI.PFAD sub\\x.txt]|A\n"
        "DateiSchreiben\tp.txt|[DATEI.PFAD sub/x.txt]|A\n"
        "Variable\tb=[AKTPFAD]sub|B\n"
        "DateiSchreiben\tp.txt|[b]|A\n";
    writeScript(dir.file("trenner.ob3"), listing);
    struct Row {
        std::string windir;
        std::string expected;
    } rows[] = {
        {dir.path() + "/windows\\", dir.path() + "/windows/\r\n" + dir.path() +
                                        "/windows/SYSTEM32/\r\n" + dir.path() + "/sub/\r\n" +
                                        dir.path() + "/sub/\r\n" + dir.path() + "/sub/\r\n"},
        {"C:/Win", "C:\\Win\\\r\nC:\\Win\\SYSTEM32\\\r\n" + dir.path() + "/sub/\r\n" + dir.path() +
                       "/sub/\r\n" + dir.path() + "/sub/\r\n"},
    };
    for (const Row& row : rows) {
        // Scoped per row, so each run sees only its own ORBEK_WINDIR.
        ScopedEnv env;
        env.set("ORBEK_WINDIR", row.windir);
        ::unlink(dir.file("p.txt").c_str());
        RunResult r = runOrbek(dir, "trenner");
        EXPECT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(readFile(dir.file("p.txt")), row.expected) << row.windir;
    }
}

}  // namespace
}  // namespace orbek::test
