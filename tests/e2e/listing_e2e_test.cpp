// End to end: the listing compiler refuses lines that name no command, takes the umlaut
// spellings of command names, and `orbek --list` numbers the program lines as error messages
// count them; every listing and script in the tree still goes through both ways.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace orbek::test {
namespace {

struct Command {
    int exitCode = -1;
    std::string out, err;
};

// Runs a shell command in `dir` and gives its exit code, standard output and standard error.
Command run(const TempDir& dir, const std::string& command) {
    const std::string full = "cd '" + dir.path() + "' && " + command + " >'" + dir.file(".out") +
                             "' 2>'" + dir.file(".err") + "' </dev/null";
    const int status = std::system(full.c_str());
    Command c;
    c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.out = readFile(dir.file(".out"));
    c.err = readFile(dir.file(".err"));
    return c;
}

std::string orbekc() { return std::string("'") + ORBEK_BINARY_DIR + "/orbekc'"; }
std::string orbek() { return "'" + orbekExe() + "'"; }

TEST(ListingE2E, UnknownCommandNamesAreRefusedWithLineAndSuggestion) {
    struct Row {
        const char* what;
        const char* line;
        const char* message;
    } rows[] = {
        {"a misspelt name", "Meldnug\tHallo|N",
         "unbekannter Befehl \"Meldnug\", gemeint ist wohl \"Meldung\""},
        {"blanks instead of the TAB", "Meldung Hallo|N",
         "unbekannter Befehl \"Meldung Hallo|N\": zwischen dem Befehl und dem Parameter steht ein "
         "Leerzeichen, wo ein TAB stehen muss"},
        {"a disabled misspelt name", "-- Varaible\ta=1", "gemeint ist wohl \"Variable\""},
        {"a header letter with a TAB", "Inilesn\ta", "gemeint ist wohl \"IniLesen\""},
        {"a lower-case information letter", "Varable a=1", "gemeint ist wohl \"Variable\""},
    };
    for (const Row& row : rows) {
        TempDir dir;
        writeFile(dir.file("l.txt"), std::string("^T\n°1.3\n\n") + row.line + "\nSprung\tx\n");
        const Command c = run(dir, orbekc() + " l.txt s.ob3");
        EXPECT_NE(c.exitCode, 0) << row.what;
        EXPECT_NE(c.err.find("orbekc: l.txt, Zeile 4: "), std::string::npos) << row.what << c.err;
        EXPECT_NE(c.err.find(row.message), std::string::npos) << row.what << c.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("s.ob3"))) << row.what;
    }
}

TEST(ListingE2E, UmlautNamesCompileAndRun) {
    TempDir dir;
    writeFile(dir.file("l.txt"),
              "^Umlaute\n°1.3\n"
              "Aufruf\tunten\n"
              "DateiSchreiben\taus.txt|zurück|A\n"
              "Sprung\tende\n"
              "Marke\tunten\n"
              "DateiSchreiben\taus.txt|unten|A\n"
              "ZURÜCK\n"
              "Marke\tende\n"
              "-- Menü\tDatei|I'D'\n");
    const Command c = run(dir, orbekc() + " l.txt s.ob3");
    ASSERT_EQ(c.exitCode, 0) << c.err;
    const RunResult r = runOrbek(dir, "s");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("aus.txt")),
              "unten\r\nzur\xFC"
              "ck\r\n");
    const Command listed = run(dir, orbek() + " --list s.ob3");
    EXPECT_NE(listed.out.find("] Zurueck\n"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("] -- Menue\tDatei|I'D'\n"), std::string::npos) << listed.out;
}

// The number in front of a listed line is the line that the error routine names, and the
// numbered listing compiles back to the same bytes.
TEST(ListingE2E, ListedLineNumbersAreTheProgramLines) {
    TempDir dir;
    writeScript(dir.file("s.ob3"),
                "^Zeilen\n°1.3\n:bild.bmp\n"
                "Optionen\t|N\n"
                "-- Meldung\taus\n"
                "Variable\tR=7\\0|C\n"
                "Sprung\tende\n"
                "Marke\tLaufzeitfehler\n"
                "DateiSchreiben\tzeile.txt|[FEHLER.ZEILE]|L\n"
                "Zurueck\n"
                "Marke\tende\n");
    runOrbek(dir, "s");
    EXPECT_EQ(readFile(dir.file("zeile.txt")), "3\r\n");
    const Command listed = run(dir, orbek() + " --list s.ob3");
    ASSERT_EQ(listed.exitCode, 0);
    EXPECT_EQ(listed.out,
              "^Zeilen\n°1.3\n:bild.bmp\n"
              "[1] Optionen\t|N\n"
              "[2] -- Meldung\taus\n"
              "[3] Variable\tR=7\\0|C\n"
              "[4] Sprung\tende\n"
              "[5] Marke\tLaufzeitfehler\n"
              "[6] DateiSchreiben\tzeile.txt|[FEHLER.ZEILE]|L\n"
              "[7] Zurueck\n"
              "[8] Marke\tende\n");
    writeFile(dir.file("l.txt"), listed.out);
    const Command back = run(dir, orbekc() + " l.txt t.ob3");
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(readFile(dir.file("t.ob3")), readFile(dir.file("s.ob3")));
}

// Every listing of the tree compiles; every compiled script of the tree lists and compiles
// back to its own bytes (headers, disabled and raw lines, scrambled ones).
TEST(ListingE2E, TheTreesListingsAndScriptsGoThroughBothWays) {
    namespace fs = std::filesystem;
    const fs::path source(ORBEK_SOURCE_DIR);
    std::vector<fs::path> listings, scripts;
    for (const char* folder : {"examples", "bench", "fuzz", "tests"})
        for (const auto& e : fs::recursive_directory_iterator(source / folder)) {
            const std::string ext = e.path().extension().string();
            if (ext == ".ob3" || ext == ".OB3" || ext == ".ork") scripts.push_back(e.path());
            // Listings are the .txt files outside the fuzz corpora (which hold raw inputs).
            if (ext == ".txt" && e.path().filename() != "CMakeLists.txt" &&
                e.path().string().find("/corpus/") == std::string::npos)
                listings.push_back(e.path());
        }
    ASSERT_FALSE(listings.empty());
    ASSERT_FALSE(scripts.empty());
    TempDir dir;
    for (const fs::path& l : listings) {
        const Command c = run(dir, orbekc() + " '" + l.string() + "' out.ob3");
        EXPECT_EQ(c.exitCode, 0) << l << c.err;
    }
    for (const fs::path& s : scripts) {
        // An encrypted block is binary, with line breaks of its own: no listing can hold it.
        const std::string original = readFile(s.string());
        if (original.rfind("V3\r\n", 0) == 0 || original.find("\r\nV3\r\n") != std::string::npos)
            continue;
        const Command listed = run(dir, orbek() + " --list '" + s.string() + "'");
        EXPECT_EQ(listed.exitCode, 0) << s;
        writeFile(dir.file("l.txt"), listed.out);
        const Command back = run(dir, orbekc() + " l.txt back.ob3");
        EXPECT_EQ(back.exitCode, 0) << s << back.err;
        // A listing holds the script text up to its first empty line (what the loader reads).
        const std::string again = readFile(dir.file("back.ob3"));
        EXPECT_EQ(original.substr(0, again.size()), again) << s;
    }
}

}  // namespace
}  // namespace orbek::test
