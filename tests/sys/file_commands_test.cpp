// DateiSchreiben, DateiLesen and DateiSuche run from scripts.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace orbek {
namespace {

using test::cp;
using test::readFile;
using test::writeFile;

// Texts handed to Starten by trace, in call order; SetUp clears it, so each test of the fixture
// starts empty.
std::vector<std::string> g_trace;
// Kept parallel to g_trace: entry i is readCursor.atEnd at the i-th Starten, that is, after the
// read just before it.
std::vector<bool> g_atEnd;

// Registered for Starten, so a script line "Starten\t[x]" records x as the runtime hands it over,
// together with the read cursor's end flag.
void trace(Runtime& rt, std::string& p) {
    g_trace.push_back(p);
    g_atEnd.push_back(rt.readCursor.atEnd);
}

// Gives the names in dir without "." and ".."; a folder that cannot be opened gives an empty set.
// Comparing the sets from before and after a command shows that it left no file behind and removed
// none.
std::set<std::string> folderEntries(const std::string& dir) {
    std::set<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.insert(e->d_name);
        ::closedir(d);
    }
    return out;
}

// SetUp registers trace only on f's runtime. Tests that build their own RuntimeFixture get no
// tracing unless they register trace themselves.
class FileCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        g_trace.clear();
        g_atEnd.clear();
        f.rt->commands.add(cmd::Starten, trace);
    }
    void run(const std::string& listing) {
        f.load(listing);
        f.run();
    }
    std::string var(const char* name) { return f.rt->vars.GetVar(name); }
    // Declared before f, so the folder exists before the runtime is built and is removed only
    // after the runtime is destroyed.
    test::TempDir dir;
    test::RuntimeFixture f;
};

TEST_F(FileCommands, WriteModes) {
    struct Row {
        const char* before;  // nullptr: the file does not exist
        std::string command;
        std::string expected;
    } rows[] = {
        {nullptr, "Hallo|V", "Hallo\r\n"},
        {nullptr, "Hallo|R Z'3'", "Hallo\r\n"},  // a new file takes the text whatever the mode
        {nullptr, "Hallo|N", "Hallo"},
        {nullptr, "Grüße ÄÖÜ|", cp("Grüße ÄÖÜ\r\n")},
        {"a\r\n", "b|A", "a\r\nb\r\n"},
        {"a\r\n", "b|AN", "a\r\nb"},
        {"alt\r\nalt\r\n", "neu|L", "neu\r\n"},
        {"abcdef", "XY|P O'2'", "aXYdef"},
        {"abcdef", "XY|P", "abcdefXY"},
        {"abcdef", "XY|P O'-1'", "abcdefXY"},
        {"a\r\nb\r\nc\r\n", "neu|Z'4'", "a\r\nb\r\nc\r\nneu\r\n"},
        {"a\r\nb\r\nc\r\n", "|R Z'2'", "a\r\nc\r\n"},
        {"x\r\nabc\r\nxabcx\r\n", "y|R T'*ABC*'", "x\r\ny\r\nxabcx\r\n"},
        {"a\r\nb", "neu|H Z'1'", "a\r\nneu\r\nb"},
        {"a|b\r\n", "x|V A", "a|b\r\nx\r\n"},  // the last of A and V counts
        {"a|b\r\n", "x|A V", "a|b\r\n"},       // V without Z or T has no target
    };
    for (const Row& r : rows) {
        // The file is unlinked before each row, so a nullptr row really starts without one.
        const std::string file = dir.file("w.txt");
        ::unlink(file.c_str());
        if (r.before) writeFile(file, r.before);
        // A fresh fixture per row, so no row sees the runtime state left by the one before; no
        // trace is registered on it.
        test::RuntimeFixture g;
        g.load("DateiSchreiben\t" + file + "|" + r.command + "\n");
        g.run();
        EXPECT_EQ(readFile(file), r.expected) << r.command;
        EXPECT_TRUE(g.dialogs.shown.empty()) << r.command;
    }
}

TEST_F(FileCommands, LineNumberTooHighLeavesTheFileAlone) {
    const std::string file = dir.file("drei.txt");
    writeFile(file, "a\r\nb\r\nc\r\n");
    f.dialogs.answer(answer::Ignore);
    run("Starten\tx\nDateiSchreiben\t" + file + "|neu|Z'5'\nStarten\tafter\n");
    EXPECT_EQ(readFile(file), "a\r\nb\r\nc\r\n");
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.title, "Fehler Datei schreiben in Zeile 2");
    // rfind from position 0 looks only at position 0, so it returns 0 exactly when the text begins
    // with the prefix.
    EXPECT_EQ(f.dialogs.shown[0].box.text.rfind("Zeilennummer zu hoch", 0), 0u);
    EXPECT_EQ(g_trace.back(), "after");
}

// The edited file is replaced by a temporary file of its own folder; names of other files in
// the folder (".TMP", ".T99", one-letter extensions, dots in the folder name) play no part.
TEST_F(FileCommands, LineEditTouchesNoOtherFileAndKeepsTheMode) {
    const std::string folder = dir.file("my.dir");
    ::mkdir(folder.c_str(), 0755);
    const std::string file = folder + "/x.c";
    writeFile(file, "1\r\n2\r\n3\r\n");
    ::chmod(file.c_str(), 0640);
    // Each decoy holds its own name as content, so any overwrite would show. "x" has no extension
    // and is itself edited below.
    for (const char* other : {"x.TMP", "x.T01", "x.T99", "x.TMPc", "x"})
        writeFile(folder + "/" + other, other);
    const std::set<std::string> before = folderEntries(folder);
    // The second command edits "x", whose content has no line ending; V Z'1' puts "neu\r\n" in
    // front of it.
    run("DateiSchreiben\t" + file + "|zwei|R Z'2'\nDateiSchreiben\t" + folder + "/x|neu|V Z'1'\n");
    EXPECT_EQ(readFile(file), "1\r\nzwei\r\n3\r\n");
    EXPECT_EQ(readFile(folder + "/x"), "neu\r\nx");
    for (const char* other : {"x.TMP", "x.T01", "x.T99", "x.TMPc"})
        EXPECT_EQ(readFile(folder + "/" + other), other);
    EXPECT_EQ(folderEntries(folder), before);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Masking with 07777 keeps only the permission and special bits; the replaced file must still
    // carry the 0640 set above.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// Two thousand lines are far more than 4 KiB, so the rewrite runs into the size limit partway
// through.
TEST_F(FileCommands, LineEditThatFailsHalfWayKeepsTheFile) {
    const std::string file = dir.file("gross.txt");
    std::string content;
    for (int i = 0; i < 2000; ++i) content += "Zeile " + std::to_string(i) + "\r\n";
    writeFile(file, content);
    const std::set<std::string> before = folderEntries(dir.path());

    // Writes beyond 4 KiB fail from now on, as on a full disk.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ would end the test process. With it ignored, a write past the limit fails
    // with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    // The limit covers the whole test process, so it is restored right after the run, before
    // readFile and the other checks.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    f.dialogs.answer(answer::Ignore);
    run("DateiSchreiben\t" + file + "|neu|V Z'1'\n");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readFile(file), content);
    EXPECT_EQ(folderEntries(dir.path()), before);  // no temporary file left behind
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.title, "Fehler");
    EXPECT_EQ(f.dialogs.shown[0].box.text.rfind("Fehlschlag beim Schreiben in Datei\r\n" + file, 0),
              0u);
}

// Both an append and a line edit fail on the read-only file. Each shows a dialog that takes one
// queued Ignore, and LastError holds 70 afterwards.
TEST_F(FileCommands, ReadOnlyFileIsNotWritten) {
    const std::string file = dir.file("ro.txt");
    writeFile(file, "a\r\n");
    ::chmod(file.c_str(), 0444);
    f.dialogs.answer(answer::Ignore);
    f.dialogs.answer(answer::Ignore);
    run("DateiSchreiben\t" + file + "|b|A\nDateiSchreiben\t" + file + "|b|Z'1'\n");
    EXPECT_EQ(readFile(file), "a\r\n");
    EXPECT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.rt->flow.LastError.Number, 70);
}

TEST_F(FileCommands, AbortAfterAFailedWriteEndsTheScript) {
    f.dialogs.answer(answer::Abort);
    // The folder "nix" does not exist, so the write fails. Abort then ends the program before the
    // next Starten, with EndReason 1.
    run("DateiSchreiben\t" + dir.file("nix/da.txt") + "|x|\nStarten\tnever\n");
    EXPECT_TRUE(g_trace.empty());
    EXPECT_TRUE(f.rt->programEnded);
    EXPECT_EQ(f.rt->EndReason, 1);
}

TEST_F(FileCommands, ReadOptions) {
    const std::string file = dir.file("l.txt");
    const std::string content = "l1\r\nl2\r\nl3\r\nl4\r\nl5\r\n";
    writeFile(file, content);
    struct Row {
        const char* options;
        const char* text;
        const char* foundLine;  // DateiSucheZeile, "" when not set
        int position;
        bool atEnd;
    } rows[] = {
        {"", "", "", 21, true},
        {"Z'2'E'3'", "l2\r\nl3\r\nl4", "", 17, false},
        {"Z'4'E'5'", "l4\r\nl5", "", 21, true},
        {"Z'1'", "l1", "", 5, false},
        {"T'*3*'", "l3", "3", 13, false},
        {"T'*x*'", "", "0", 21, true},
        {"Z'4'T'L*'", "l4", "4", 17, false},
        {"O'2'L'3'", "1\r\n", "", 5, false},
        {"O'19'", "\r\n", "", 21, true},
    };
    // A fresh fixture per row, so each read starts with a new read cursor and does not continue
    // from the row before.
    for (const Row& r : rows) {
        test::RuntimeFixture g;
        g.load("DateiLesen\tx=" + file + "|" + r.options + "\n");
        g.run();
        EXPECT_EQ(g.rt->vars.GetVar("x"), r.text) << r.options;
        EXPECT_EQ(g.rt->vars.GetVar("DateiSucheZeile"), r.foundLine) << r.options;
        EXPECT_EQ(g.rt->readCursor.position, r.position) << r.options;
        EXPECT_EQ(g.rt->readCursor.atEnd, r.atEnd) << r.options;
        EXPECT_TRUE(g.dialogs.shown.empty()) << r.options;
    }
}

// The file has six bytes. O'5'L'3' asks for three bytes but gets the two that are left, with no
// error. O'7' starts past the end and gives error 62. A missing file gives 53. Each failure also
// empties the x set just before.
TEST_F(FileCommands, ReadFailures) {
    const std::string six = dir.file("six.bin");
    writeFile(six, "abcdef");
    struct Row {
        std::string parameter;
        const char* text;
        const char* title;
        int number;
    } rows[] = {
        {"x=" + six + "|O'5'L'3'", "ef", nullptr, 0},
        {"x=" + six + "|O'7'", "", "Einlesen hinter Dateiende", 62},
        {"x=" + dir.file("fehlt.txt") + "|Z'1'", "", "Datei nicht gefunden", 53},
    };
    for (const Row& r : rows) {
        test::RuntimeFixture g;
        g.dialogs.answer(answer::Ignore);
        g.load("Variable\tx=vorher\nDateiLesen\t" + r.parameter + "\n");
        g.run();
        EXPECT_EQ(g.rt->vars.GetVar("x"), r.text) << r.parameter;
        if (!r.title) {
            EXPECT_TRUE(g.dialogs.shown.empty()) << r.parameter;
            continue;
        }
        ASSERT_EQ(g.dialogs.shown.size(), 1u) << r.parameter;
        EXPECT_EQ(g.dialogs.shown[0].box.title, r.title);
        EXPECT_EQ(g.dialogs.shown[0].box.text.rfind("Fehlschlag beim Lesen aus Datei\r\n", 0), 0u);
        EXPECT_EQ(g.rt->flow.LastError.Number, r.number);
    }
}

// N reads the next line of the kept file. "a1\r\na2\na3" splits at CRLF, at a bare LF and at the
// end. The fourth read gives "" and keeps atEnd, and naming b starts again at b's first line.
// atEnd is already true once the last line has been read.
TEST_F(FileCommands, SequentialReads) {
    const std::string a = dir.file("a.txt"), b = dir.file("b.txt");
    writeFile(a, "a1\r\na2\na3");
    writeFile(b, "b1\r\nb2\r\n");
    std::string script;
    for (int i = 0; i < 4; ++i) script += "DateiLesen\tx=" + a + "|N\nStarten\t[x]\n";
    script += "DateiLesen\tx=" + b + "|N\nStarten\t[x]\n";
    script += "DateiLesen\tx=" + b + "|N\nStarten\t[x]\n";
    run(script);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a1", "a2", "a3", "", "b1", "b2"}));
    EXPECT_EQ(g_atEnd, (std::vector<bool>{false, false, true, true, false, true}));
    EXPECT_LT(f.rt->readCursor.keptHandle, 0);  // the end closes the kept file
}

// The rows show the following. The start folder is searched before its subfolders. U keeps to the
// start folder. V lets folders match, so "s*" finds sub only with V. ";" separates patterns, and
// z.txt wins over the deeper q.dat. Every search leaves DateiSucheAbbrechen at "0".
TEST_F(FileCommands, SearchOrderAndLimits) {
    const std::string root = dir.file("root");
    ::mkdir(root.c_str(), 0755);
    ::mkdir((root + "/sub").c_str(), 0755);
    ::mkdir((root + "/sub/tief").c_str(), 0755);
    writeFile(root + "/z.txt", "");
    writeFile(root + "/sub/a.txt", "");
    writeFile(root + "/sub/tief/q.dat", "");
    ::symlink(root.c_str(), (root + "/sub/schleife").c_str());  // a link back up the tree
    struct Row {
        std::string parameter;
        std::string expected;
    } rows[] = {
        {"f=" + root + "/*.txt", root + "/z.txt"},  // the start folder before its subfolders
        {"f=" + root + "/*.dat", root + "/sub/tief/q.dat"},
        {"f=" + root + "/*.dat|U", ""},
        {"f=" + root + "/*.none", ""},
        {"f=" + root + "/s*|V", root + "/sub"},
        {"f=" + root + "/s*", ""},
        {"f=" + root + "/*.dat;*.txt", root + "/z.txt"},
    };
    for (const Row& r : rows) {
        test::RuntimeFixture g;
        g.load("DateiSuche\t" + r.parameter + "\n");
        g.run();
        EXPECT_EQ(g.rt->vars.GetVar("f"), r.expected) << r.parameter;
        EXPECT_EQ(g.rt->vars.GetVar("DateiSucheAbbrechen"), "0");
    }
}

// L'Gefunden' calls the routine once per match with f set to it, in the order z.txt, sub/a.txt,
// sub/b.txt, and afterwards f keeps the last match. Sprung skips the routine in the main flow.
TEST_F(FileCommands, SearchCallsTheRoutineForEveryMatch) {
    const std::string root = dir.file("r");
    ::mkdir(root.c_str(), 0755);
    ::mkdir((root + "/sub").c_str(), 0755);
    writeFile(root + "/z.txt", "");
    writeFile(root + "/sub/a.txt", "");
    writeFile(root + "/sub/b.txt", "");
    const std::string routine =
        "Sprung\tende\nMarke\tGefunden\nStarten\t[f]\nZurueck\t\nMarke\tende\n";
    run("DateiSuche\tf=" + root + "/*.txt|L'Gefunden'\nStarten\tlast [f]\n" + routine);
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{root + "/z.txt", root + "/sub/a.txt", root + "/sub/b.txt",
                                        "last " + root + "/sub/b.txt"}));
    // In the second run the routine sets DateiSucheAbbrechen to 1 on its first call, so the search
    // stops after z.txt.
    g_trace.clear();
    test::RuntimeFixture g;
    // SetUp traced only f's runtime, so this fixture registers trace itself.
    g.rt->commands.add(cmd::Starten, trace);
    g.load("DateiSuche\tf=" + root +
           "/*.txt|L'Gefunden'\n"
           "Sprung\tende\nMarke\tGefunden\nStarten\t[f]\nVariable\tDateiSucheAbbrechen=1\n"
           "Zurueck\t\nMarke\tende\n");
    g.run();
    EXPECT_EQ(g_trace, (std::vector<std::string>{root + "/z.txt"}));
}

}  // namespace
}  // namespace orbek
