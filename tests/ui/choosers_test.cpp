// The chooser texts, the folder path checks, the scripted and terminal choosers and the file
// and folder commands.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/scripted_dialogs.h"
#include "platform/terminal_dialogs.h"
#include "support/test_support.h"
#include "ui/file_choice.h"
#include "ui/folder_path_check.h"
#include "ui/font_choice.h"
#include "vars/variables.h"

namespace orbek {
namespace {

TEST(FolderPathCheck, PathsAndTheirFinalForm) {
    struct Row {
        const char* path;
        bool valid;
        const char* finalForm;  // the path after the check, where it is valid
    };
    const Row rows[] = {
        {"C:\\Daten\\", true, "C:\\Daten\\"},
        {"  C:\\Daten\\  ", true, "C:\\Daten\\"},
        {"C:Daten\\", true, "C:\\Daten\\"},  // "\" put after the colon
        {"C:\\", true, "C:\\"},
        {"\\Daten\\", true, "D:\\Daten\\"},  // the default drive in front
        {"\\\\server\\share\\", true, "\\\\server\\share\\"},
        {"/home/x/", true, "/home/x/"},
        {"C:\\a<b\\", false, ""},
        {"C:\\a\\b|c\\", false, ""},
        {"C:\\a\"b\\", false, ""},
        {"C:\\*\\", false, ""},
        {"C:\\\\Daten\\", false, ""},
        {"Daten\\", false, ""},      // no drive
        {"Q:\\Daten\\", false, ""},  // a drive that is not ready
        {"/home/a>b/", false, ""},
    };
    FolderPathRules rules;
    rules.defaultDrive = "D:";
    rules.driveReady = [](char d) { return d == 'C' || d == 'D'; };
    for (const Row& r : rows) {
        std::string p = r.path;
        EXPECT_EQ(checkFolderPath(p, rules), r.valid) << r.path;
        if (r.valid) {
            EXPECT_EQ(p, r.finalForm) << r.path;
        }
    }
}

TEST(FolderPathCheck, ExistenceRules) {
    FolderPathRules rules;
    rules.driveReady = [](char) { return true; };
    rules.folderExists = [](const std::string& p) { return p == "C:\\da\\"; };
    std::string there = "C:\\da\\", missing = "C:\\fehlt\\";
    rules.mustExist = true;
    EXPECT_TRUE(checkFolderPath(there, rules));
    EXPECT_FALSE(checkFolderPath(missing, rules));
    rules.mustExist = false;
    rules.mustNotExist = true;
    EXPECT_FALSE(checkFolderPath(there, rules));
    EXPECT_TRUE(checkFolderPath(missing, rules));
}

TEST(FileChoice, FilterLists) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(parseFileFilters(""), (Pairs{{"Alle Dateien", "*.*"}}));
    EXPECT_EQ(parseFileFilters("  "), (Pairs{{"Alle Dateien", "*.*"}}));
    EXPECT_EQ(parseFileFilters("Bilder=*.bmp;*.gif\\*.txt"),
              (Pairs{{"Bilder", "*.bmp;*.gif"}, {"*.txt", "*.txt"}}));
    EXPECT_EQ(parseFileFilters(" Text = *.txt \\\\"), (Pairs{{"Text", "*.txt"}}));
}

TEST(FileChoice, SeveralFilesAreQuotedSingleIsPlain) {
    EXPECT_EQ(multipleFilesResult("C:\\D", {"a.txt", "b.txt"}), "\"C:\\D\";\"a.txt\";\"b.txt\"");
    EXPECT_EQ(multipleFilesResult("C:\\D", {"a.txt"}), "C:\\D\\a.txt");
    EXPECT_EQ(multipleFilesResult("/tmp", {"a.txt"}), "/tmp/a.txt");
}

TEST(FontChoice, RoundTripAndErrors) {
    const std::optional<FontChoice> f = parseFontChoice("Arial,12,B,u");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name, "Arial");
    EXPECT_EQ(f->size, 12);
    EXPECT_TRUE(f->bold && f->underline && !f->italic && !f->strikeOut);
    EXPECT_EQ(formatFontChoice(*f), "Arial,12,B,U");
    EXPECT_EQ(parseFontChoice(",12")->name, "");
    for (const char* bad : {"", "Arial", "Arial,x", "Arial,0", "Arial,12,Q", "Arial,99999"})
        EXPECT_FALSE(parseFontChoice(bad)) << bad;
}

TEST(ScriptedChoosers, AnswersDefaultsAndCancel) {
    ScriptedDialogs d;
    d.addAnswer(1, "C:\\x.txt", true);
    d.addAnswer(2);
    d.addAnswer(1);
    FileRequest file;
    file.folder = "C:\\Daten";
    file.fileName = "neu.txt";
    EXPECT_EQ(d.chooseFile(file).text, "C:\\x.txt");
    EXPECT_EQ(d.chooseFile(file).answer, answer::Cancel);
    EXPECT_EQ(d.chooseFile(file).text, "C:\\Daten\\neu.txt");  // "1" alone: the default
    // No answers left: the default, and Cancel where there is none.
    EXPECT_EQ(d.chooseFont({"t", "Arial,10"}).text, "Arial,10");
    EXPECT_EQ(d.chooseColor({"t", 255, {}}).text, "255");
    EXPECT_EQ(d.chooseGroup({"t", "Prog", "Spiele", {}}).text, "Spiele");
    EXPECT_EQ(d.chooseFile(FileRequest{}).answer, answer::Cancel);
    EXPECT_EQ(d.browseFolder({"t", ""}).answer, answer::Cancel);
}

TEST(ScriptedChoosers, FolderFormKeepsAskingWhileRefused) {
    ScriptedDialogs d;
    d.addAnswer(1, "schlecht", true);
    d.addAnswer(1, "gut", true);
    std::vector<std::string> seen;
    FolderRequest r;
    r.folder = "C:\\Daten\\";
    r.subFolder = "Neu";
    r.accept = [&](std::string& p) {
        seen.push_back(p);
        return p != "schlecht" && p != "C:\\Daten\\Neu\\";
    };
    EXPECT_EQ(d.chooseFolder(r).text, "gut");
    // No answer left: the default is offered once; refused, the form cancels.
    EXPECT_EQ(d.chooseFolder(r).answer, answer::Cancel);
    EXPECT_EQ(seen, (std::vector<std::string>{"schlecht", "gut", "C:\\Daten\\Neu\\"}));
}

TEST(TerminalChoosers, ReadPathsAndCancelAtEndOfInput) {
    std::FILE* in = std::tmpfile();
    std::fputs("C:\\a.txt\n\n3\n", in);
    std::rewind(in);
    std::FILE* out = std::tmpfile();
    TerminalDialogs d(in, out, true);
    FileRequest file;
    file.fileName = "C:\\vorschlag.txt";
    EXPECT_EQ(d.chooseFile(file).text, "C:\\a.txt");
    EXPECT_EQ(d.chooseFile(file).text, "C:\\vorschlag.txt");  // an empty line: the default
    EXPECT_EQ(d.chooseGroup({"t", "Prog", "", {"A", "B", "C"}}).text, "C");  // by number
    EXPECT_EQ(d.chooseFont({"t", "Arial,10"}).answer, answer::Cancel);       // end of input
    std::fclose(in);
    std::fclose(out);
}

// The file and folder commands, run on a runtime with recorded dialogs.
struct ChooserCommands : ::testing::Test {
    test::RuntimeFixture f;
    test::TempDir dir;
    std::string saved;
    bool had = false;
    void SetUp() override {
        if (const char* v = std::getenv("XDG_DATA_HOME")) had = true, saved = v;
        ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    }
    void TearDown() override {
        if (had)
            ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
};

TEST_F(ChooserCommands, FileOptionsReachTheDialog) {
    f.dialogs.answer(1, "C:\\a.bmp");
    f.load(
        "Variable\tt=Laden\nDateiwahl\tx=|T'[t]' V'C:\\Bilder\\' E'Bilder=*.bmp;*.gif\\*.txt' U "
        "S\n");
    f.run();
    const FileRequest& r = f.dialogs.lastFile;
    EXPECT_EQ(r.title, "Laden");
    EXPECT_EQ(r.folder, "C:\\Bilder\\");
    EXPECT_EQ(r.fileName, "");
    EXPECT_EQ(r.filters.size(), 2u);
    EXPECT_TRUE(r.multiple && r.save && !r.mustExist);
    EXPECT_EQ(GetVar(*f.rt, "x"), "C:\\a.bmp");
}

TEST_F(ChooserCommands, CancelRules) {
    struct Row {
        const char* line;
        bool ends;
        int endReason;  // 7: the run went on to its last line
    };
    const Row rows[] = {
        {"Dateiwahl\tx=|C\n", false, 7},
        {"Dateiwahl\tx=|M\n", true, 1},
        {"Verzeichniswahl\tx=Wohin|C:\\|C\n", false, 7},
        {"Verzeichniswahl\tx=Wohin|C:\\|M\n", true, 1},
    };
    for (const Row& r : rows) {
        test::RuntimeFixture g;
        g.dialogs.answer(answer::Cancel);
        g.load(std::string("Variable\tx=alt\n") + r.line + "Variable\tweiter=1\n");
        g.run();
        EXPECT_EQ(g.rt->EndReason, r.endReason) << r.line;
        EXPECT_EQ(GetVar(*g.rt, "x"), r.ends ? "alt" : "") << r.line;
        EXPECT_EQ(GetVar(*g.rt, "weiter"), r.ends ? "" : "1") << r.line;
    }
}

TEST_F(ChooserCommands, FolderRefusedPathWarnsAndAsksAgain) {
    f.dialogs.answer(1, "C:\\a<b");
    f.dialogs.answer(1);  // the warning
    f.dialogs.answer(1, "C:Daten");
    f.load("Verzeichniswahl\tv=Wohin?|C:\\|V'Neu'\n");
    f.run();
    EXPECT_EQ(GetVar(*f.rt, "v"), "C:\\Daten\\");
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[0].kind, "message");
    EXPECT_EQ(f.dialogs.shown[0].box.text,
              test::cp("Der eingegebene Pfad ist ungültig!\r\nC:\\a<b\\"));
    EXPECT_EQ(f.dialogs.lastFolder.prompt, "Wohin?");
    EXPECT_EQ(f.dialogs.lastFolder.subFolder, "Neu");
    EXPECT_EQ(f.dialogs.lastFolder.folder, "C:\\");
}

}  // namespace
}  // namespace orbek
