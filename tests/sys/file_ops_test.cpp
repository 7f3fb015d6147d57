// The file commands run as scripts on a temporary drive C: Kopieren, Dateioperation,
// Verzeichnis, Verknuepfung and the DATEI group.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_attributes.h"
#include "support/test_support.h"
#include "sys/copy_files.h"
#include "vars/variables.h"

namespace orbek {
namespace {

class FileOperationCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* v :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "ORBEK_DRIVE_C", "ORBEK_WINDIR"}) {
            // Copied at once, because the pointer getenv returns may be overwritten by the setenv
            // calls below.
            const char* old = std::getenv(v);
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
        }
        // Parents come before children because mkdir creates only one level.
        for (const char* d : {"home", "data", "c", "c/a", "c/a/sub"}) mk(d);
        ::setenv("HOME", dir.file("home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", dir.file("home").c_str(), 1);
        ::setenv("ORBEK_DRIVE_C", dir.file("c").c_str(), 1);
        ::setenv("ORBEK_WINDIR", "C:\\WINDOWS", 1);
    }
    void TearDown() override {
        // A variable that was unset before the test is unset again rather than left with an empty
        // value.
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void mk(const std::string& rel) { ::mkdir(dir.file(rel).c_str(), 0755); }
    void put(const std::string& rel, const std::string& text = "x") {
        test::writeFile(dir.file(rel), text);
    }
    // lstat tests the path itself, so a removed link counts as missing even while its target
    // stays.
    bool exists(const std::string& rel) {
        struct stat st {};
        return ::lstat(dir.file(rel).c_str(), &st) == 0;
    }
    // Each run gets a fresh runtime: a run that ended leaves its runtime ended.
    void run(const std::string& listing) {
        // Only the runtime is replaced. f.dialogs is kept, so dialogs.shown collects entries
        // across all runs of a test.
        f.rt = std::make_unique<Runtime>(f.dialogs, f.host);
        f.load(listing);
        f.rt->header.ShowErrors = 0;
        f.run();
    }
    // The name goes through test::cp like the script texts, so names with umlauts match the ones
    // the script stored.
    std::string var(const std::string& name) { return GetVar(*f.rt, test::cp(name)); }

    test::TempDir dir;
    test::RuntimeFixture f;
    // Name and earlier value of each redirected variable; nullopt means it was unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The two source names are split at ";". *.bak turns x.txt into x.bak, but turns README, which has
// no dot, into READMEbak. y.doc matches neither name and is not copied.
TEST_F(FileOperationCommands, KopierenRenamesByStarPattern) {
    put("c/a/x.txt", "1");
    put("c/a/README", "2");
    put("c/a/y.doc", "3");
    run("Kopieren\tC:\\a\\*.txt;README|C:\\b\\*.bak|\n");
    EXPECT_EQ(test::readFile(dir.file("c/b/x.bak")), "1");
    EXPECT_EQ(test::readFile(dir.file("c/b/READMEbak")), "2");
    EXPECT_FALSE(exists("c/b/y.doc"));
}

// A wildcard source copied onto a single file name shows one dialog, copies nothing and sets
// StopRequested.
TEST_F(FileOperationCommands, KopierenPatternOntoOneNameStopsTheScript) {
    put("c/a/x.txt");
    run("Kopieren\tC:\\a\\*.txt|C:\\b\\neu.txt|\nVariable\tweiter=1\n");
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.text, test::cp("Quell- und Zielname passen nicht zusammen!"));
    EXPECT_FALSE(exists("c/b/neu.txt"));
    EXPECT_TRUE(f.rt->StopRequested);
}

// R copies the folder with its subfolder and builds the missing destination folders. The second
// command matches nothing yet still creates its destination.
TEST_F(FileOperationCommands, KopierenFolderRecursesAndCreatesDestination) {
    put("c/a/sub/deep.txt", "d");
    put("c/a/top.txt", "t");
    run("Kopieren\tC:\\a|C:\\ziel\\neu|R\nKopieren\tC:\\a\\*.none|C:\\leer\\x\\y|\n");
    EXPECT_EQ(test::readFile(dir.file("c/ziel/neu/sub/deep.txt")), "d");
    EXPECT_EQ(test::readFile(dir.file("c/ziel/neu/top.txt")), "t");
    EXPECT_TRUE(exists("c/leer/x/y"));  // created even without a match
}

TEST_F(FileOperationCommands, KopierenOntoItselfKeepsTheFile) {
    put("c/a/self.txt", "content");
    run("Kopieren\tC:\\a\\self.txt|C:\\A\\|\n");
    EXPECT_EQ(test::readFile(dir.file("c/a/self.txt")), "content");
    EXPECT_NE(f.rt->flow.LastError.Description.find("self.txt"), std::string::npos);
}

// S leaves an existing destination as it is. A copies only sources whose archive bit is set and
// then clears the bit, so deleting the copy and repeating copies nothing. A read-only destination
// is not overwritten.
TEST_F(FileOperationCommands, KopierenSkipExistingArchiveAndReadOnlyDestination) {
    put("c/a/one.txt", "new");
    put("c/a/two.txt", "new");
    mk("c/b");
    put("c/b/one.txt", "old");
    run("Kopieren\tC:\\a\\*.txt|C:\\b|S\n");
    EXPECT_EQ(test::readFile(dir.file("c/b/one.txt")), "old");
    EXPECT_EQ(test::readFile(dir.file("c/b/two.txt")), "new");

    // A: the source loses its archive bit, so the second run copies nothing.
    run("Kopieren\tC:\\a\\one.txt|C:\\c|A\n");
    EXPECT_EQ(readAttributes(dir.file("c/a/one.txt")) & winattr::Archive, 0);
    ::unlink(dir.file("c/c/one.txt").c_str());
    run("Kopieren\tC:\\a\\one.txt|C:\\c|A\n");
    EXPECT_FALSE(exists("c/c/one.txt"));

    writeAttributes(dir.file("c/b/one.txt"), winattr::ReadOnly);
    run("Kopieren\tC:\\a\\one.txt|C:\\b|\n");
    EXPECT_EQ(test::readFile(dir.file("c/b/one.txt")), "old");
}

// The routine KopierteDateiPrüfen runs for each file with KopierenQuellDatei set.
// KopierenAblehnen=1 skips 1.txt alone, and KopierenAbbrechen=1 at 3.txt stops before that file is
// copied, so only 2.txt arrives.
TEST_F(FileOperationCommands, KopierenCheckRoutineRejectsAndCancels) {
    put("c/a/1.txt");
    put("c/a/2.txt");
    put("c/a/3.txt");
    run(test::cp(
        "Kopieren\tC:\\a\\*.txt|C:\\b|\nSprung\tEnde\nMarke\tKopierteDateiPrüfen\n"
        "Wenn\t\"[KopierenQuellDatei]=C:\\a\\1.txt\nVariable\tKopierenAblehnen=1\nEndeWenn\n"
        "Wenn\t\"[KopierenQuellDatei]=C:\\a\\3.txt\nVariable\tKopierenAbbrechen=1\nEndeWenn\n"
        "Zurueck\t\nMarke\tEnde\n"));
    EXPECT_FALSE(exists("c/b/1.txt"));
    EXPECT_TRUE(exists("c/b/2.txt"));
    EXPECT_FALSE(exists("c/b/3.txt"));
}

// Attributes are reset to Normal before each run. Only X alone and R'+' leave the file read-only;
// R with X in either order, or R alone, leaves it writable.
TEST_F(FileOperationCommands, DateioperationAttributeOrder) {
    put("c/x.txt");
    struct Case {
        const char* options;
        bool readOnly;
    } cases[] = {{"X", true}, {"R X", false}, {"X R", false}, {"R'+'", true}, {"R", false}};
    for (const Case& c : cases) {
        writeAttributes(dir.file("c/x.txt"), winattr::Normal);
        run(std::string("Dateioperation\tC:\\x.txt|") + c.options + "\n");
        EXPECT_EQ((readAttributes(dir.file("c/x.txt")) & winattr::ReadOnly) != 0, c.readOnly)
            << c.options;
    }
}

// Renaming two matches to one name is refused with a LastError text. Renaming p1.txt to another
// spelling of the existing p2.txt changes neither file. A free name works.
TEST_F(FileOperationCommands, DateioperationRenameGuards) {
    put("c/a/p1.txt", "1");
    put("c/a/p2.txt", "2");
    run("Dateioperation\tC:\\a\\p*.txt|N'q.txt'\n");
    EXPECT_EQ(f.rt->flow.LastError.Description,
              test::cp("Es können nicht mehrere Dateien den selben Namen bekommen"));
    EXPECT_FALSE(exists("c/a/q.txt"));
    run("Dateioperation\tC:\\a\\p1.txt|N'P2.TXT'\n");  // another spelling of an existing file
    EXPECT_EQ(test::readFile(dir.file("c/a/p1.txt")), "1");
    EXPECT_EQ(test::readFile(dir.file("c/a/p2.txt")), "2");
    run("Dateioperation\tC:\\a\\p1.txt|N'neu.txt'\n");
    EXPECT_EQ(test::readFile(dir.file("c/a/neu.txt")), "1");
}

// L on a link removes the link and leaves the folder it points to, with its file. A path ending in
// a backslash is refused as an invalid file name.
TEST_F(FileOperationCommands, DateioperationDeletesLinksNotTargets) {
    mk("keep");
    put("keep/precious.txt");
    ASSERT_EQ(::symlink(dir.file("keep").c_str(), dir.file("c/a/link").c_str()), 0);
    put("c/a/ro.txt");
    writeAttributes(dir.file("c/a/ro.txt"), winattr::ReadOnly);
    run("Dateioperation\tC:\\a\\link|L\nDateioperation\tC:\\a\\ro.txt|L\nDateioperation\tC:\\a\\|"
        "L\n");
    EXPECT_FALSE(exists("c/a/link"));
    EXPECT_TRUE(exists("keep/precious.txt"));
    EXPECT_FALSE(exists("c/a/ro.txt"));  // L resets the attributes first
    EXPECT_EQ(f.rt->flow.LastError.Description, test::cp("Ungültiger Dateiname:\r\nC:\\a\\"));
}

// L P moves the folder with its content to data/Trash/files, because XDG_DATA_HOME points at data.
TEST_F(FileOperationCommands, DateioperationRecycleBin) {
    put("c/a/sub/inner.txt", "i");
    run("Dateioperation\tC:\\a\\sub|L P\n");
    EXPECT_FALSE(exists("c/a/sub"));
    EXPECT_EQ(test::readFile(dir.file("data/Trash/files/sub/inner.txt")), "i");
}

TEST_F(FileOperationCommands, VerzeichnisCreatesAndDeletes) {
    run("Verzeichnis\tC:\\n\\b\\c|A\nVerzeichnis\tC:\\n\\b\\c|A\n");
    EXPECT_TRUE(exists("c/n/b/c"));
    EXPECT_EQ(f.rt->flow.LastError.Description, "");
    put("c/n/b/f.txt");
    run("Verzeichnis\tC:\\n|L\n");
    EXPECT_TRUE(exists("c/n/b/f.txt"));
    EXPECT_EQ(f.rt->flow.LastError.Description, test::cp("Löschen des Verzeichnisses\r\nC:\\n"));
    mk("keep");
    put("keep/precious.txt");
    ASSERT_EQ(::symlink(dir.file("keep").c_str(), dir.file("c/n/b/link").c_str()), 0);
    run("Verzeichnis\tC:\\n|I\nVerzeichnis\tC:\\|I\n");
    EXPECT_FALSE(exists("c/n"));
    EXPECT_TRUE(exists("keep/precious.txt"));
    EXPECT_TRUE(exists("c/a"));  // the drive root stays
}

TEST_F(FileOperationCommands, VerknuepfungWritesShellLink) {
    put("c/x.exe");
    run("Verknuepfung\tC:\\x.exe|X|Meine Gruppe||D'Beschreibung'\n");
    const std::string lnk =
        test::readFile(dir.file("data/orbek/Start Menu/Programs/Meine Gruppe/X.lnk"));
    ASSERT_GT(lnk.size(), 0x4Cu);
    EXPECT_EQ(lnk.substr(0, 4), std::string("\x4C\0\0\0", 4));
    EXPECT_EQ(lnk.substr(4, 4), std::string("\x01\x14\x02\x00", 4));
    EXPECT_NE(lnk.find("C:\\x.exe"), std::string::npos);
    EXPECT_NE(lnk.find(std::string("B\0e\0s\0c\0h", 9)), std::string::npos);
    run("Verknuepfung\tC:\\x.exe|X|Meine Gruppe||G\n");
    EXPECT_TRUE(exists("data/orbek/Start Menu/Programs/Meine Gruppe/X.lnk"));  // holds a link
    run("Verknuepfung\tC:\\x.exe|X|Meine Gruppe||I\nVerknuepfung\tC:\\x.exe|X|Meine Gruppe||G\n");
    EXPECT_FALSE(exists("data/orbek/Start Menu/Programs/Meine Gruppe"));
}

// DATEINAME returns the name as written in the argument. LÄNGE counts 16 bytes, CRLFs included,
// and gives back its own expression for a missing file. The two EXISTIERT results join to "-10".
// ZEILENANZAHL counts the last line even without a CRLF. LISTE with *.txt stays in the folder,
// while the ;22 form adds sub but not .versteckt. The 21 in g equals 16 + 5, the sizes of
// Brief.txt and sub/b.txt.
TEST_F(FileOperationCommands, DateiGroup) {
    put("c/a/Brief.txt", "eins\r\nzwei\r\ndrei");
    put("c/a/sub/b.txt", "12345");
    put("c/a/.versteckt", "");
    run(
        test::cp("Variable\tn=[DATEI.DATEINAME C:\\a\\brief.TXT]\n"
                 "Variable\tl=[DATEI.LÄNGE C:\\a\\Brief.txt]\n"
                 "Variable\tm=[DATEI.LÄNGE C:\\a\\fehlt.txt]\n"
                 "Variable\te=[DATEI.EXISTIERT C:\\a\\Brief.txt][DATEI.EXISTIERT C:\\a\\fehlt]\n"
                 "Variable\tz=[DATEI.ZEILENANZAHL C:\\a\\Brief.txt]\n"
                 "Variable\tli=[DATEI.LISTE C:\\a\\*.txt]\n"
                 "Variable\tlf=[DATEI.LISTE C:\\a\\*;22]\n"
                 "Variable\tk=[DATEI.ANZAHL C:\\a;1]\n"
                 "Variable\tg=[DATEI.LETZTEGRÖßE]/[DATEI.LETZTEANZAHLORDNER]\n"
                 "Variable\tp=[DATEI.PFAD C:\\a\\Brief.txt]\n"));
    EXPECT_EQ(var("n"), "brief.TXT");  // the name as FindFile gives it
    EXPECT_EQ(var("l"), "16");
    EXPECT_EQ(var("m"), test::cp("DATEI.LÄNGE"));
    EXPECT_EQ(var("e"), "-10");
    EXPECT_EQ(var("z"), "3");
    EXPECT_EQ(var("li"), "Brief.txt\r\n");
    EXPECT_EQ(var("lf"), "Brief.txt\r\nsub\r\n");
    EXPECT_EQ(var("k"), "3");
    EXPECT_EQ(var("g"), "21/1");
    EXPECT_EQ(var("p"), "C:\\a\\");
}

TEST_F(FileOperationCommands, DateiAttributesLockAndTimes) {
    put("c/f.txt");
    writeAttributes(dir.file("c/f.txt"), winattr::ReadOnly | winattr::Hidden);
    run(
        test::cp("Variable\ta=[DATEI.ATTRIBUTE C:\\f.txt]\nVariable\tg=[DATEI.GESPERRT C:\\f.txt]\n"
                 "Variable\tw=[DATEI.DATUM.ERSTELLUNG C:\\f.txt]\n"));
    EXPECT_EQ(var("a"), "3");
    EXPECT_EQ(var("g"), "1");
    EXPECT_EQ(var("w"), "01.01.1601");  // read-only files show the zero point
    writeAttributes(dir.file("c/f.txt"), winattr::Normal);
    run(
        test::cp("Variable\tDATEI.DATUM.ERSTELLUNG C:\\f.txt=01.02.2007 10:00:00\n"
                 "Variable\tw=[DATEI.DATUM.ERSTELLUNG C:\\f.txt]\nVariable\tg=[DATEI.GESPERRT "
                 "C:\\f.txt]\n"));
    EXPECT_EQ(var("w"), "01.02.2007");
    EXPECT_EQ(var("g"), "0");
}

// expandSzdd returns the expanded text and reports success through ok.
TEST(Szdd, ExpandsLiteralsAndBackReferences) {
    // "abcabcabc": three literals, then a back-reference of six characters to window
    // position 4080 (where the first literal went).
    std::string packed(
        "SZDD\x88\xF0\x27\x33"
        "A\0"
        "\x09\0\0\0",
        14);
    packed += std::string(
        "\x07"
        "abc"
        "\xF0\xF3",
        6);
    // Starts false, so the first check shows that expandSzdd sets it.
    bool ok = false;
    EXPECT_EQ(expandSzdd(packed, ok), "abcabcabc");
    EXPECT_TRUE(ok);
    // Keeping 17 bytes leaves only the first three data bytes, so the output stops short and ok
    // turns false.
    expandSzdd(packed.substr(0, 17), ok);  // cut short
    EXPECT_FALSE(ok);
    // Text without the SZDD header is not expanded, and ok is false.
    expandSzdd("plain text", ok);
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace orbek
