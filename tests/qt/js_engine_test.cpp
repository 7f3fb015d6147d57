// JScript through the Qt engine: the bridge, labels called from script code, errors with their
// position, the time limit and what the code can reach.
#include "ui/qt/js_engine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <string>

#include "interp/run_script.h"
#include "script/script_reader.h"
#include "support/test_support.h"
#include "vars/variables.h"

namespace orbek {
namespace {

// The engine needs an application object. The dialog tests of this program keep their own for
// the whole run, so one is made here only when none exists, and only for the test's time.
struct AppForTest {
    int argc = 1;
    char name[8] = "test_qt";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    AppForTest() {
        if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
    }
};

struct JsFixture {
    AppForTest app;
    test::RecordingDialogs dialogs;
    FakeClockHost host;
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(dialogs, host);

    JsFixture() {
        rt->events.scriptEngine = runScriptLanguageQt;
        rt->events.version = "9.8.7";
    }
    void run(const std::string& listing) {
        ScriptHeader h;
        ScriptReadResult r =
            parseScriptText(test::compiled("^Test\n" + listing), 0, h, rt->decoders);
        rt->program.lines = std::move(r.lines);
        RunScript(*rt, 0, runmode::Main);
    }
    std::string var(const char* name) { return GetVar(*rt, name); }
};

TEST(JScript, BridgeReadsAndWritesVariables) {
    JsFixture f;
    f.run(
        "Variable\ty=Größe\n"
        "Funktion\tMain||Orbek.Var('x', 'neu ' + Var('y') + ' ' + Version)|J\n");
    EXPECT_EQ(f.var("x"), test::cp("neu Größe 9.8.7"));
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(JScript, CallsALabelNowOrDeferred) {
    JsFixture f;
    f.run(
        "Funktion\tMain||Var('r1', Aufruf('L')); Var('r2', GeheZu('M')); "
        "Var('r3', GeheZu('Fehlt')); Var('nach', Var('spur'))|J\n"
        "Warten\tE\nMarke\tL\nVariable\tspur=[spur]L\nZurueck\n"
        "Marke\tM\nVariable\tspur=[spur]M\nZurueck\n");
    EXPECT_EQ(f.var("nach"), "L");  // the label ran inside the call, the deferred one not yet
    EXPECT_EQ(f.var("r1"), "false");
    EXPECT_EQ(f.var("r2"), "true");
    EXPECT_EQ(f.var("r3"), "false");
    f.host.advance(20);
    EXPECT_EQ(f.var("spur"), "LM");
}

TEST(JScript, ErrorsAreReportedWithLineAndColumn) {
    JsFixture f;
    f.dialogs.answer(answer::Ignore);
    f.run("Funktion\tMain||var a = 1; nichtDa();|J\nVariable\tweiter=1\n");
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    const std::string& text = f.dialogs.shown[0].box.text;
    EXPECT_EQ(text.rfind("Zeile 1, Spalte ", 0), 0u) << text;
    EXPECT_NE(text.find("nichtDa"), std::string::npos) << text;
    EXPECT_EQ(f.var("weiter"), "1");
}

TEST(JScript, SyntaxErrorsKnowTheirColumn) {
    JsFixture f;
    f.dialogs.answer(answer::Ignore);
    f.run("Funktion\tMain||var x = ;|J\n");
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.text.rfind("Zeile 1, Spalte 9\r\nSyntaxError", 0), 0u)
        << f.dialogs.shown[0].box.text;
}

TEST(JScript, TimeLimitInterruptsEndlessCode) {
    JsFixture f;
    f.dialogs.answer(answer::Ignore);
    const auto start = std::chrono::steady_clock::now();
    f.run("Funktion\tMain||while (true) {}|J T'0,2'\nVariable\tweiter=1\n");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.var("weiter"), "1");
}

TEST(JScript, NothingOfTheHostIsReachable) {
    JsFixture f;
    // (Brackets would be substituted by the runtime, so the list is built with "+".)
    f.run(
        "Funktion\tMain||Var('t', typeof XMLHttpRequest + ',' + typeof Qt + ',' + "
        "typeof require + ',' + typeof print + ',' + typeof console + ',' + "
        "typeof importScripts)|J\n");
    EXPECT_EQ(f.var("t"), "undefined,undefined,undefined,undefined,undefined,undefined");
}

TEST(VBScript, NotAvailableAsksAndRunsNothing) {
    JsFixture f;
    f.dialogs.answer(answer::No);
    f.run("Funktion\tMain||Orbek.Var(\"x\") = 1|V\n");
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.buttons, DialogButtons::YesNo);
    EXPECT_EQ(f.var("x"), "");
}

}  // namespace
}  // namespace orbek
