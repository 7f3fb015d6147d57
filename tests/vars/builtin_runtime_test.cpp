// Built-ins of dialog results, the runtime, the running script, the clipboard, the fonts and
// the instance lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "support/test_support.h"
#include "vars/name_registry.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {
namespace {

using test::cp;

struct RuntimeNames : test::RuntimeFixture {
    std::string subst(const std::string& utf8, int mode = 0) {
        return DoSubst(*rt, cp(utf8), mode);
    }
};

TEST(BuiltinRuntime, AnswerTexts) {
    const struct {
        int code;
        const char* value;
        const char* text;
    } cases[] = {{1, "1", "OK"},          {2, "2", "Abbrechen"},  {3, "3", "Beenden"},
                 {4, "4", "Wiederholen"}, {5, "5", "Ignorieren"}, {6, "6", "Ja"},
                 {7, "7", "Nein"},        {0, "0", ""},           {8, "8", ""}};
    RuntimeNames f;
    EXPECT_EQ(f.subst("[ANTWORT]"), "6");  // before any dialog
    for (const auto& c : cases) {
        f.rt->LastAnswer = c.code;
        EXPECT_EQ(f.subst("[ANTWORT]"), c.value);
        EXPECT_EQ(f.subst("[ANTWORTTEXT]"), c.text) << c.code;
    }
}

TEST(BuiltinRuntime, CommandLineWords) {
    const struct {
        const char* line;
        const char* in;
        const char* out;
    } cases[] = {
        {"eins zwei drei", "[CMDPARA 2]", "zwei"},
        {"eins zwei drei", "[CMDPARA 5]", "drei"},  // past the end: the last word
        {"eins zwei drei", "[CMDPARA 0]", ""},
        {"eins zwei drei", "[CMDPARA 1]", "eins"},
        {"eins  drei", "[CMDPARA 2]", ""},  // two blanks make an empty word
        {"eins  drei", "[CMDPARA 3]", "drei"},
        {"", "[CMDPARA 1]", ""},
        {"a b", "[CMDLINE]", "a b"},
    };
    for (const auto& c : cases) {
        RuntimeNames f;
        f.rt->header.Parameter = c.line;
        EXPECT_EQ(f.subst(c.in), c.out) << c.line << " " << c.in;
    }
}

TEST(BuiltinRuntime, StacksAndFixedValues) {
    RuntimeNames f;
    EXPECT_EQ(f.subst("[STAPELGRÖßE]"), "0");
    EXPECT_EQ(f.subst("[AUFRUFZEILE]"), "");
    f.rt->flow.CallStack = {4, 9, 19};  // lines counted from 0, newest last
    f.rt->flow.interrupts.InterruptQueue = {"a", "b"};
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"[STAPELGRÖßE]", "3"},    {"[stapelgrößeir]", "2"},        {"[AUFRUFZEILE]", "20"},
        {"[AUFRUFZEILE 2]", "10"}, {"[AUFRUFZEILE 3]", "5"},        {"[AUFRUFZEILE 4]", "20"},
        {"[IMEDITOR]", "0"},       {"[APPDATUM]", "8.8.2007"},      {"[APPBUILD]", "4"},
        {"[WINNT]", "1"},          {"[PLUGININSTALLIERT 57]", "0"}, {"[POPUPMENÜ]", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(f.subst(c.in), cp(c.out)) << c.in;
    EXPECT_EQ(f.subst("[ADMINISTRATORRECHTE]"), geteuid() == 0 ? "1" : "0");
    // The long version number is built from the short one.
    const std::string v = f.subst("[APPVERSION]");
    int major = 0, minor = 0, revision = 0;
    ASSERT_EQ(std::sscanf(v.c_str(), "%d.%d.%d", &major, &minor, &revision), 3) << v;
    EXPECT_EQ(f.subst("[APPVERSIONL]"), std::to_string(major * 100000 + minor * 1000 + revision));
}

TEST(BuiltinRuntime, ExecutableAndHelpFile) {
    RuntimeNames f;
    f.rt->location.exePath = "/opt/orbek/bin/orbek.bin";
    EXPECT_EQ(f.subst("[EXEDATEINAME]"), "orbek");
    EXPECT_EQ(f.subst("[HILFEDATEINAME]"), "");
    SetVar(*f.rt, "HILFEDATEINAME", "hilfe.chm");
    EXPECT_EQ(f.subst("[HILFEDATEINAME]"), "hilfe.chm");
    EXPECT_EQ(f.rt->vars.GetVar("HILFEDATEINAME"), "");  // a setting, not a variable
}

TEST(BuiltinRuntime, ClipboardGoesThroughTheHooks) {
    RuntimeNames f;
    EXPECT_EQ(f.subst("[CLIPBOARD]|[CLIPBOARDNICHTLEER]"), "|0");  // no hooks: empty
    std::string board;
    f.rt->builtins.clipboard.readClipboard = [&] { return board; };
    f.rt->builtins.clipboard.writeClipboard = [&](std::string_view t) { board.assign(t); };
    SetVar(*f.rt, "CLIPBOARD", cp("Grüße"));
    EXPECT_EQ(board, cp("Grüße"));
    EXPECT_EQ(f.subst("[CLIPBOARD]|[CLIPBOARDNICHTLEER]"), cp("Grüße|-1"));
    SetVar(*f.rt, "CLIPBOARD oB3Clip", "anders");  // the own format changes nothing
    EXPECT_EQ(board, cp("Grüße"));
    EXPECT_EQ(f.subst("[CLIPBOARD oB3Clip]"), "");
}

TEST(BuiltinRuntime, FontsFromTheHook) {
    RuntimeNames f;
    int asked = 0;
    f.rt->builtins.fontFamilies = [&] {
        ++asked;
        return std::vector<std::string>{"Arial", "DejaVu Sans", "Noto Serif"};
    };
    EXPECT_EQ(f.subst("[ANZAHLSCHRIFTEN]"), "3");
    EXPECT_EQ(f.subst("[SCHRIFT 1]|[SCHRIFT 3]|[SCHRIFT 0]|[SCHRIFT 4]"), "Arial|Noto Serif||");
    EXPECT_EQ(asked, 1);  // read once, not per name
}

// A registry in which the window layer answers the FENSTER group.
std::string windowGroup(Runtime&, const Bracket& br) {
    return std::string(br.item) + ":" + br.upperParameter();
}

TEST(BuiltinRuntime, WindowNamesReadTheWindowGroup) {
    RuntimeNames f;
    EXPECT_EQ(f.subst("[FENSTERDA Editor]"), "0");  // the window layer finds no such window
    SpecialRegistry reg = defaultSpecialRegistry();
    reg.addGroup("FENSTER", windowGroup);
    f.rt->vars.subst.names = &reg;
    EXPECT_EQ(f.subst("[FENSTERDA Editor]|[FENSTERTITEL x]"), "DA:EDITOR|TITEL:X");
}

TEST(BuiltinRuntime, PreviewModeOpensNothing) {
    RuntimeNames f;
    for (const char* name : {"[FARBWAHL]", "[VERZEICHNISWAHL a;b]", "[TEMPDATEI]", "[DATEIEN *]",
                             "[REGSCHLÜSSEL HCU\\x]", "[REGWERT HCU\\x]"})
        EXPECT_EQ(f.subst(name, 1), "") << name;
    EXPECT_TRUE(f.rt->builtins.lastTempFile.empty());
}

// Sets an environment variable for the life of the object.
class EnvSetting {
  public:
    EnvSetting(const char* name, const std::string& value) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvSetting() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(BuiltinRuntime, SecondInstanceOfAScriptIsSeen) {
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0700);
    EnvSetting runtimeDir("XDG_RUNTIME_DIR", dir.path());
    RuntimeNames first, second, other;
    first.rt->header.FileName = "C:\\Skripte\\Lager.ob3";
    second.rt->header.FileName = "/home/x/LAGER.OB3";  // the same script, by name
    other.rt->header.FileName = "C:\\Skripte\\Kasse.ob3";
    for (auto& step : first.rt->runStartSteps) step(*first.rt);
    EXPECT_EQ(first.subst("[SCHONDA]"), "0");
    EXPECT_EQ(second.subst("[SCHONDA]"), "-1");
    EXPECT_EQ(other.subst("[SCHONDA]"), "0");
    EXPECT_EQ(first.subst("[SCHONDA]"), "0");  // decided once, at the start
    first.rt.reset();
    second.rt.reset();
    RuntimeNames third;
    third.rt->header.FileName = "Lager.ob3";
    EXPECT_EQ(third.subst("[SCHONDA]"), "0");  // the earlier instances have ended
}

TEST(BuiltinRuntime, UnsafeLockFolderIsRefused) {
    test::TempDir dir;
    ::chmod(dir.path().c_str(), 0777);  // open to everybody: not ours alone
    EnvSetting runtimeDir("XDG_RUNTIME_DIR", dir.path());
    RuntimeNames f;
    f.rt->header.FileName = "x.ob3";
    EXPECT_EQ(f.subst("[SCHONDA]"), "0");
    EXPECT_NE(::access(dir.file("orbek-instance-X.OB3.lock").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace orbek
