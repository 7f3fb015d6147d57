// Function calls in brackets and the `Funktion` command: binding, scope, recursion, function
// files and the script-language hook.
#include <gtest/gtest.h>

#include <string>

#include "interp/external_functions.h"
#include "support/test_support.h"
#include "vars/variables.h"

namespace orbek {
namespace {

using test::RuntimeFixture;

std::string run(RuntimeFixture& f, const std::string& listing) {
    f.load(listing);
    f.run();
    return GetVar(*f.rt, "r");
}

TEST(FunctionCalls, BindingAndResult) {
    // Each body reports what it saw; "/" separates the pieces.
    const std::string inside =
        "Variable\tFunktion.F=[a]/[b]/[Funktion.F.ParameterAnzahl]/[Funktion.F.Parameter(2)]\n"
        "Zurueck\n";
    struct Case {
        const char* label;
        const char* call;
        const char* result;
    };
    const Case cases[] = {
        {"Funktion.F(a;b)", "[Funktion.F(3;4)]", "3/4/2/4"},
        {"Funktion.F(a;b)", "[Funktion.F 3;4]", "3/4/2/4"},
        {"Funktion.F(a;b=10)", "[Funktion.F(3)]", "3/10/1/"},
        {"Funktion.F(a;b=10)", "[Funktion.F(3;)]", "3/10/2/"},
        {"Funktion.F(a;b)", "[Funktion.F(\"x;y\";z)]", "x;y/z/2/z"},
        {"Funktion.F(a;b)", "[Funktion.F(\"x\";z;)]", "x/z/2/z"},
        {"Funktion.F(a;b)", "[Funktion.F (3;4)]", "(3/4)/2/4)"},
        {"Funktion.F(a; b)", "[Funktion.F(3;4)]", "3//2/4"},
        {"Funktion.F(a;b)", "[Funktion.F(Gross;klein)]", "Gross/klein/2/klein"},
        {"Funktion.F(a;b)", "[Funktion.F]", "//0/"},
        {"Funktion.F(a;b=\"q\")", "[Funktion.F(1)]", "1/\"q\"/1/"},
    };
    for (const Case& c : cases) {
        RuntimeFixture f;
        const std::string r =
            run(f, std::string("Variable\tr=") + c.call + "\nSprung\tende\nMarke\t" + c.label +
                       "\n" + inside + "Marke\tende\n");
        EXPECT_EQ(r, c.result) << c.label << " " << c.call;
    }
}

TEST(FunctionCalls, CallerTableIsSetAsideAndComesBack) {
    RuntimeFixture f;
    f.load(
        "Variable\tx=aussen\nVariable\ty=bleibt\nVariable\tr=[Funktion.G(1)]\n"
        "Sprung\tende\nMarke\tFunktion.G(a)\nVariable\tFunktion.G=[x]-[a]\nVariable\ty=innen\n"
        "Variable\tneu=1\nZurueck\nMarke\tende\n");
    f.run();
    EXPECT_EQ(GetVar(*f.rt, "r"), "-1");
    EXPECT_EQ(GetVar(*f.rt, "y"), "bleibt");
    EXPECT_EQ(GetVar(*f.rt, "neu"), "");
    EXPECT_EQ(GetVar(*f.rt, "x"), "aussen");
}

TEST(FunctionCalls, NoMatchingLabelGivesTheFallbackAndTouchesNothing) {
    RuntimeFixture f;
    f.load("Variable\tx=1\nVariable\tr=[Funktion.Fehlt(1)]\n");
    f.run();
    EXPECT_EQ(GetVar(*f.rt, "r"), "");
    EXPECT_EQ(GetVar(*f.rt, "x"), "1");
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(FunctionCalls, RecursionToDepth300) {
    RuntimeFixture f;
    f.load(
        "Variable\tr=[Funktion.Summe(300)]\nSprung\tende\n"
        "Marke\tFunktion.Summe(n)\nWenn\t[n]<1\nVariable\tFunktion.Summe=0\nSonst\n"
        "Variable\tm=[n]-1|C\nVariable\tFunktion.Summe=[n]+[Funktion.Summe([m])]|C\n"
        "EndeWenn\nZurueck\nMarke\tende\n");
    f.run();
    EXPECT_EQ(GetVar(*f.rt, "r"), "45150");
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(FunctionCalls, EndlessRecursionStopsAtTheCallStackLimit) {
    RuntimeFixture f;
    f.load(
        "Variable\tr=[Funktion.Ewig(1)]\nVariable\tdanach=1\n"
        "Marke\tFunktion.Ewig(n)\nVariable\tFunktion.Ewig=[Funktion.Ewig(1)]\nZurueck\n");
    f.run();
    EXPECT_TRUE(f.rt->programEnded);
    EXPECT_EQ(GetVar(*f.rt, "danach"), "");
    ASSERT_GE(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.text, test::cp("Stapel-Überlauf!"));
}

class FunctionFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeFile(
            dir.file("bib.ob3"),
            test::compiled(
                "^Bib\nMarke\tTest\nVariable\tgerufen=[gerufen]x\nZurueck\n"
                "Marke\tInnen\nFunktion\tTest|" +
                dir.file("bib.ob3") +
                "||\n"
                "Variable\tinnen=1\nZurueck\n"
                "Marke\tFunktion.Doppel(x)\nVariable\tFunktion.Doppel=[x]*2|C\nZurueck\n"));
        test::writeFile(dir.file("ohne.ob3"),
                        test::compiled("^Ohne\nMarke\tOhne\nVariable\tohne=1\n"));
    }
    test::TempDir dir;
    RuntimeFixture f;
};

TEST_F(FunctionFiles, LoadedOnceAndCopiesRemoved) {
    const std::string bib = dir.file("bib.ob3");
    f.load("Variable\tvorher=[Funktion.Doppel(4)]\nFunktion\tTest|" + bib + "||\nFunktion\tTest|" +
           bib + "||\nVariable\tnachher=[Funktion.Doppel(4)]\nFunktion\tInnen|" + bib +
           "||\nFunktion\tOhne|" + dir.file("ohne.ob3") + "||\nVariable\tende=1\n");
    const int lines = f.rt->program.LineCount();
    f.run();
    EXPECT_EQ(GetVar(*f.rt, "vorher"), "");  // not loaded yet
    EXPECT_EQ(GetVar(*f.rt, "nachher"), "8");
    EXPECT_EQ(GetVar(*f.rt, "gerufen"), "xxx");  // twice directly, once from Innen
    EXPECT_EQ(GetVar(*f.rt, "innen"), "1");
    EXPECT_EQ(GetVar(*f.rt, "ohne"), "1");  // a file without Zurueck still returns
    EXPECT_EQ(GetVar(*f.rt, "ende"), "1");
    EXPECT_EQ(f.rt->program.LineCount(), lines);
    EXPECT_EQ(f.rt->events.loadedFunctionFiles.size(), 2u);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST_F(FunctionFiles, MissingFunctionIsReportedAndTheFileNotLoadedAgain) {
    const std::string bib = dir.file("bib.ob3");
    f.dialogs.answer(answer::Ignore);
    f.dialogs.answer(answer::Ignore);
    f.load("Funktion\tFehlt|" + bib + "||\nFunktion\tFehlt|" + bib + "||\n");
    f.run();
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[0].box.text.substr(0, 32),
              test::cp("Externe Funktion 'Fehlt' nicht g"));
    const std::size_t loaded = f.rt->events.functions.size();
    EXPECT_GT(loaded, 2u);
    RuntimeFixture g;
    g.dialogs.answer(answer::Ignore);
    g.load("Funktion\tFehlt|" + bib + "||\n");
    g.run();
    EXPECT_EQ(g.rt->events.functions.size(), loaded);
}

TEST(ScriptLanguage, RequestsAndReports) {
    struct Case {
        const char* parameter;
        bool engineCalled;
        const char* code;
        const char* name;
        int timeOut;
    };
    const Case cases[] = {
        {"Main||Aufruf('X')|J", true, "Aufruf('X')", "", -1},
        {"Main||Sub Main()\xB6MsgBox 1\xB6"
         "End Sub|V",
         true, "Sub Main()\r\nMsgBox 1\r\nEnd Sub", "Main", -1},
        {"||a()\xB6"
         "b()|J",
         false, "", "", -1},
        {"Main||x=1|J T'1,5'", true, "x=1", "", 1500},
        {"Main||x=1|J T'0'", true, "x=1", "", -1},
    };
    for (const Case& c : cases) {
        RuntimeFixture f;
        ScriptLanguageRequest seen;
        bool called = false;
        f.rt->events.scriptEngine = [&](const ScriptLanguageRequest& r, const ScriptBridge&) {
            called = true;
            seen = r;
            return ScriptLanguageResult{};
        };
        f.load(std::string("Funktion\t") + c.parameter + "\n");
        f.run();
        EXPECT_EQ(called, c.engineCalled) << c.parameter;
        if (!called) continue;
        EXPECT_EQ(seen.code, c.code) << c.parameter;
        EXPECT_EQ(seen.name, c.name) << c.parameter;
        EXPECT_EQ(seen.timeOutMs, c.timeOut) << c.parameter;
    }
}

TEST(ScriptLanguage, ErrorsMissingEngineAndMissingFile) {
    RuntimeFixture f;
    f.rt->events.scriptEngine = [](const ScriptLanguageRequest& r, const ScriptBridge&) {
        ScriptLanguageResult res;
        if (r.language == 'V') {
            res.available = false;
        } else {
            res.errorNumber = 5;
            res.line = 3;
            res.column = 7;
            res.description = "kaputt";
        }
        return res;
    };
    f.dialogs.answer(answer::Ignore);
    f.dialogs.answer(answer::No);
    f.load("Funktion\t||x|J\nFunktion\t||x|V\nFunktion\t|/gibt/es/nicht.js||J\n");
    f.run();
    ASSERT_EQ(f.dialogs.shown.size(), 3u);
    EXPECT_EQ(f.dialogs.shown[0].box.text.substr(0, 27), "Zeile 3, Spalte 7\r\nkaputt\r\n");
    EXPECT_NE(f.dialogs.shown[0].box.title.find("MS-Script"), std::string::npos);
    EXPECT_EQ(f.dialogs.shown[1].box.buttons, DialogButtons::YesNo);
    EXPECT_EQ(f.dialogs.shown[1].box.icon, DialogIcon::Warning);
    EXPECT_EQ(f.dialogs.shown[2].box.text,
              test::cp("Skriptdatei '/gibt/es/nicht.js' nicht gefunden!"));
}

}  // namespace
}  // namespace orbek
