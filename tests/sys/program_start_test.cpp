// `Starten`: argument lists, waiting and exit codes, the working folder, documents through
// their association, the stand-ins for Windows programs, and the failure boxes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "interp/runtime.h"
#include "platform/win_path.h"
#include "support/test_support.h"
#include "sys/sys_state.h"

namespace orbek {
namespace {

std::string helper() { return std::string(ORBEK_BINARY_DIR) + "/orbek_print_args"; }

class StartenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env.set("ORBEK_ARGS_OUT", dir.file("args.txt"));
        env.set("ORBEK_ARGS_EXIT", "0");
        env.set("ORBEK_ARGS_SLEEP", "0");
    }
    // Runs the listing in a fresh runtime and returns what the helper wrote.
    std::string run(const std::string& listing) {
        ::unlink(dir.file("args.txt").c_str());
        f = std::make_unique<test::RuntimeFixture>();
        f->load(listing);
        f->run();
        return test::readFile(dir.file("args.txt"));
    }
    std::string cwdLine() {
        char buf[4096] = {};
        return std::string("cwd=") + (::getcwd(buf, sizeof buf) ? buf : "") + "\n";
    }
    test::TempDir dir;
    test::ScopedEnv env;
    std::unique_ptr<test::RuntimeFixture> f;
};

TEST_F(StartenTest, CommandLinesReachTheProgramAsArgumentLists) {
    struct Row {
        std::string parameter;  // after the program
        std::string lines;      // one argument per line
    } rows[] = {
        {"eins zwei", "eins\nzwei\n"},
        {"\"mit Blank\" x", "mit Blank\nx\n"},
        {"  viele   Blanks  ", "viele\nBlanks\n"},
        {"C:\\Pfad\\a.txt \"C:\\Mit Blank\\\\\"", "C:\\Pfad\\a.txt\nC:\\Mit Blank\\\n"},
        {"a\\\"b", "a\"b\n"},
        // Shell metacharacters are plain text: nothing is run, expanded or redirected.
        // ("|" itself cannot be written here: it starts the options.)
        {"$(touch pwned) `id` ; rm -rf x > out & $HOME * < in",
         "$(touch\npwned)\n`id`\n;\nrm\n-rf\nx\n>\nout\n&\n$HOME\n*\n<\nin\n"},
        {"a|P'b c'", "a\nb\nc\n"},  // P is appended after the arguments
        {"|P'\"b c\"'", "b c\n"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(run("Starten\t" + helper() + " " + r.parameter + "|W\n"), cwdLine() + r.lines)
            << r.parameter;
    }
    EXPECT_EQ(::access((dir.path() + "/pwned").c_str(), F_OK), -1);
    EXPECT_EQ(::access("pwned", F_OK), -1);
}

TEST_F(StartenTest, QuotedProgramWithBlankInItsPath) {
    const std::string folder = dir.file("Mein Ordner");
    ::mkdir(folder.c_str(), 0755);
    ASSERT_EQ(::symlink(helper().c_str(), (folder + "/prog").c_str()), 0);
    EXPECT_EQ(run("Starten\t\"" + folder + "/prog\" x|W\n"), cwdLine() + "x\n");
}

TEST_F(StartenTest, WaitingGivesExitCodeAndProcessId) {
    env.set("ORBEK_ARGS_EXIT", "42");
    env.set("ORBEK_ARGS_SLEEP", "200");
    run("Starten\t" + helper() + "|W\n");
    EXPECT_EQ(f->rt->sys->LastExitCode, 42);
    const std::int32_t pid = f->rt->sys->LastProcessId;
    EXPECT_GT(pid, 0);
    EXPECT_NE(pid, ::getpid());
    EXPECT_EQ(f->dialogs.shown.size(), 0u);

    // Without W the script goes on at once; the exit code stays as it was.
    env.set("ORBEK_ARGS_EXIT", "9");
    env.set("ORBEK_ARGS_SLEEP", "0");
    run("Starten\t" + helper() + "\n");
    EXPECT_EQ(f->rt->sys->LastExitCode, 0);
    EXPECT_GT(f->rt->sys->LastProcessId, 0);
}

TEST_F(StartenTest, WorkingFolderOnlyForTheStart) {
    const std::string before = currentFolder();
    EXPECT_EQ(run("Starten\t" + helper() + " x|WR'" + dir.path() + "'\n"),
              "cwd=" + dir.path() + "\nx\n");
    EXPECT_EQ(currentFolder(), before);
}

TEST_F(StartenTest, FailureBoxes) {
    struct Row {
        std::string line;
        std::string title;  // start of the box title
        std::string text;   // start of the box text
    } rows[] = {
        {"Starten\t|W\n", "Fehler bei Ausf", "Keine Datei angegeben"},
        {"Starten\t   \n", "Fehler bei Ausf", "Keine Datei angegeben"},
        {"Starten\t/nicht/da.exe a  b|W\n", "Fehler bei der Ausf", "\"/nicht/da.exe\" a  b"},
        {"Starten\t/nicht/da.doc|D\n", "Fehler bei der Ausf", "/nicht/da.doc"},
    };
    for (const Row& r : rows) {
        f = std::make_unique<test::RuntimeFixture>();
        f->dialogs.answer(answer::Ignore);
        f->load(r.line);
        f->rt->sys->LastProcessId = 77;
        f->run();
        ASSERT_EQ(f->dialogs.shown.size(), 1u) << r.line;
        EXPECT_EQ(f->dialogs.shown[0].box.title.rfind(r.title, 0), 0u)
            << f->dialogs.shown[0].box.title;
        EXPECT_EQ(f->dialogs.shown[0].box.text.rfind(r.text, 0), 0u)
            << f->dialogs.shown[0].box.text;
        if (r.text[0] != 'K') {
            EXPECT_EQ(f->rt->sys->LastProcessId, 0) << r.line;
        }
    }
}

TEST_F(StartenTest, RetryStartsAgainAndAbortEnds) {
    f = std::make_unique<test::RuntimeFixture>();
    f->dialogs.answer(answer::Retry);
    f->dialogs.answer(answer::Abort);
    f->load("Starten\t/nicht/da\nVariable\tweiter=1\n");
    f->run();
    EXPECT_EQ(f->dialogs.shown.size(), 2u);
    EXPECT_TRUE(f->rt->programEnded);
    EXPECT_EQ(f->rt->vars.GetVar("weiter"), "");
}

// A desktop with a text/plain association to the helper, set up through the XDG variables.
class StartenDocument : public StartenTest {
  protected:
    void SetUp() override {
        StartenTest::SetUp();
        for (const char* d : {"data", "data/mime", "data/applications", "config", "bin"})
            ::mkdir(dir.file(d).c_str(), 0755);
        test::writeFile(dir.file("data/mime/globs2"), "50:text/plain:*.txt\n");
        test::writeFile(dir.file("data/applications/helper.desktop"),
                        "[Desktop Entry]\nType=Application\nExec=" + helper() + " --doc %f\n");
        test::writeFile(dir.file("config/mimeapps.list"),
                        "[Default Applications]\ntext/plain=helper.desktop\n");
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("XDG_DATA_DIRS", dir.file("data"));
        env.set("XDG_CONFIG_HOME", dir.file("config"));
        env.set("XDG_CONFIG_DIRS", dir.file("config"));
        test::writeFile(dir.file("brief.txt"), "Hallo\r\n");
    }
};

TEST_F(StartenDocument, DocumentOpensWithItsAssociation) {
    env.set("ORBEK_ARGS_EXIT", "5");
    EXPECT_EQ(run("Starten\t" + dir.file("brief.txt") + "|DW\n"),
              cwdLine() + "--doc\n" + dir.file("brief.txt") + "\n");
    EXPECT_EQ(f->rt->sys->LastExitCode, 5);
    EXPECT_GT(f->rt->sys->LastProcessId, 0);
    EXPECT_EQ(f->dialogs.shown.size(), 0u);
}

TEST_F(StartenDocument, ADocumentStartedAsAProgramFallsBackToItsAssociation) {
    EXPECT_EQ(run("Starten\t" + dir.file("brief.txt") + " extra|W\n"),
              cwdLine() + "--doc\n" + dir.file("brief.txt") + "\nextra\n");
}

TEST_F(StartenDocument, NotepadIsTheDesktopsTextEditor) {
    env.set("PATH", std::string(ORBEK_BINARY_DIR) + ":/usr/bin:/bin");
    EXPECT_EQ(run("Starten\tnotepad.exe brief.txt|W\n"), cwdLine() + "brief.txt\n");
    EXPECT_EQ(f->dialogs.shown.size(), 0u);
}

}  // namespace
}  // namespace orbek
