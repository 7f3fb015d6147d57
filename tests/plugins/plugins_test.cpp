// The plugin layer without the executable: the version text, the handshake value as the SDK
// header and the runtime compute it, the callback's buffer rule and variables, the guard page
// behind plugin buffers, and the manager's table.
#include <gtest/gtest.h>

#include <cstring>

#include "interp/runtime.h"
#include "orbek/plugin.h"
#include "platform/foreign_call.h"
#include "plugins/dll_plugin.h"
#include "plugins/guarded_buffer.h"
#include "plugins/plugin_callback.h"
#include "plugins/plugin_install.h"
#include "plugins/plugin_manager.h"
#include "support/test_support.h"
#include "vars/variables.h"

namespace orbek::test {
namespace {

// The digits after the point are read in pairs, and at least two pairs are shown. For example,
// 1.0203 gives 1, 02, 03 ("1.2.3"). 2.12345 gives 12, 34 and a lone 5 padded to 50. 3.5 gives
// "3.50.0", and 0 gives "-".
TEST(PluginVersion, TextOfTheVersionNumber) {
    const struct {
        float version;
        const char* text;
    } cases[] = {
        {1.0203f, "1.2.3"}, {2.12345f, "2.12.34.50"}, {0.0f, "-"},
        {1.0f, "1.0.0"},    {3.5f, "3.50.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(pluginVersionText(c.version), c.text) << c.version;
}

// The SDK's C function and the runtime's pluginCheckValue must agree. The cases include an empty
// keyword, non-ASCII bytes in the keyword and the key, a negative number and an empty key.
TEST(PluginHandshake, TheHeaderAndTheRuntimeComputeTheSameValue) {
    const struct {
        const char* keyword;
        int number;
        const char* key;
    } cases[] = {
        {"Wuerfel", 70, "ORBEK-PLUGIN-1"},
        {"", 57, "ORBEK-PLUGIN-1"},
        {"Scanner \xE4\xF6\xFC", 90, "eigener Schl\xFCssel"},
        {"x", -3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orbek_plugin_check_value(c.keyword, c.number, c.key),
                  pluginCheckValue(c.keyword, c.number, c.key))
            << c.keyword;
    }
    // A known value, so both cannot drift together: CRC-32 of "a|1|b".
    EXPECT_EQ(pluginCheckValue("a", 1, "b"), static_cast<std::int32_t>(0x46060FEDu));
}

// An empty ORBEK_PLUGIN_KEY counts as unset, and the default key is used. A non-empty value
// replaces it, and the C function orbek_plugin_key returns the same text.
TEST(PluginHandshake, KeySettingReplacesTheDefault) {
    ScopedEnv env;
    env.set("ORBEK_PLUGIN_KEY", "");
    EXPECT_EQ(pluginKeyText(), "ORBEK-PLUGIN-1");
    env.set("ORBEK_PLUGIN_KEY", "Firma-7");
    EXPECT_EQ(pluginKeyText(), "Firma-7");
    EXPECT_STREQ(orbek_plugin_key(), "Firma-7");
}

// The return value is always the length of the substituted text, here 25, whatever the capacity.
// With a capacity of 10 nothing is written. At 25 the text is copied without a terminator, and at
// 26 a NUL follows it.
TEST(PluginCallback, SubstCopiesOnlyWhenTheResultFits) {
    RuntimeFixture f;
    SetVar(*f.rt, "lang", "fuenfundzwanzig Zeichen!!");  // 25 characters
    const struct {
        std::int64_t capacity;
        bool copied;
        bool terminated;
    } cases[] = {{10, false, false}, {25, true, false}, {26, true, true}};
    for (const auto& c : cases) {
        char out[40];
        // Filling with '#' lets an untouched buffer be told apart from one that was written.
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(runPluginCallback(*f.rt, "subst", "[lang]", c.capacity, 0, out), 25);
        EXPECT_EQ(out[0] == 'f', c.copied) << c.capacity;
        EXPECT_EQ(out[25] == '\0', c.terminated) << c.capacity;
        if (!c.copied) {
            EXPECT_EQ(out[0], '#');
        }
    }
    // Through the C entry point: a negative length means the data is NUL-terminated, and its
    // length is the capacity.
    char buffer[10] = "[lang]";
    // CallbackScope makes this runtime the one the C entry point serves. Without it the callback
    // answers 0, as the MultiSetVar test shows.
    CallbackScope scope(f.rt.get());
    // With a length of -1 the capacity is strlen("[lang]") = 6, which is too small for the
    // 25-character result. The input buffer therefore stays unchanged, but the call still returns
    // 25. The command name is matched without regard to case.
    EXPECT_EQ(orbekPluginCallback("SUBST", buffer, -1, 0, buffer), 25);
    EXPECT_STREQ(buffer, "[lang]");
}

// SETVAR splits "name=value" and stores the value. Flags 0 and 1 substitute "[b]" in the value;
// flag 2 stores it as written. The call returns 0 in every case.
TEST(PluginCallback, SetVarSubstitutesUnlessTold) {
    RuntimeFixture f;
    SetVar(*f.rt, "b", "B");
    const struct {
        int flags;
        const char* expected;
    } cases[] = {{0, "wert B"}, {1, "wert B"}, {2, "wert [b]"}};
    for (const auto& c : cases) {
        EXPECT_EQ(runPluginCallback(*f.rt, "SETVAR", "ziel=wert [b]", -1, c.flags, nullptr), 0);
        const std::string* v = f.rt->vars.find("ziel");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(*v, c.expected) << c.flags;
    }
}

// The lines are split at CRLF. Only the lines that contain "=" are assigned and counted, so "ohne
// Gleich" is skipped and the result is 2. An unknown command returns 0.
TEST(PluginCallback, MultiSetVarCountsTheAssignmentsAndUnknownCommandsAnswerZero) {
    RuntimeFixture f;
    EXPECT_EQ(runPluginCallback(*f.rt, "MultiSetVar", "a=1\r\nohne Gleich\r\nb=2", -1, 0, nullptr),
              2);
    ASSERT_NE(f.rt->vars.find("b"), nullptr);
    EXPECT_EQ(*f.rt->vars.find("b"), "2");
    EXPECT_EQ(runPluginCallback(*f.rt, "GIBTESNICHT", "x", -1, 0, nullptr), 0);
    // Outside a plugin call the callback serves no runtime.
    EXPECT_EQ(orbekPluginCallback("SETVAR", "c=1", -1, 0, nullptr), 0);
    // The SETVAR call just above ran with no CallbackScope active, so "c" was never created.
    EXPECT_EQ(f.rt->vars.find("c"), nullptr);
}

// "5*2" evaluates to 10 mm, which is converted by flag. Flag 3 gives pixels: 10/0.25 = 40 in X and
// 10/0.5 = 20 in Y. Flag 1 gives 10/25.4×1440 ≈ 566.93, flag 5 gives 10/25.4 ≈ 0.3937, and flag 4
// in Y gives 566.93/240 ≈ 2.362. Flags 6 and 7 give 10 and 1. The output uses a decimal comma, and
// the return value is its length.
TEST(PluginCallback, MeasureConvertsMillimetresIntoTheScaleMode) {
    RuntimeFixture f;
    f.rt->eval.mmPerPixelX = 0.25;
    f.rt->eval.mmPerPixelY = 0.5;
    const struct {
        const char* command;
        int flags;
        const char* expected;
    } cases[] = {
        {"MEASUREX", 3, "40"},
        {"MEASUREY", 3, "20"},
        {"MEASUREX", 1, "566,929133858268"},
        {"MEASUREX", 6, "10"},
        {"MEASUREX", 7, "1"},
        {"measurex", 5, "0,393700787401575"},
        {"MEASUREY", 4, "2,36220472440945"},
    };
    for (const auto& c : cases) {
        char out[64] = {};
        const std::int32_t n = runPluginCallback(*f.rt, c.command, "5*2", sizeof out, c.flags, out);
        EXPECT_EQ(std::string(out), c.expected) << c.command << " " << c.flags;
        EXPECT_EQ(n, static_cast<std::int32_t>(std::strlen(c.expected)));
    }
}

// memset runs through callForeign, which reports whether the call completed. Filling exactly the
// 100 usable bytes completes. Filling 101 + 4096 bytes runs past the end into the guard page, so
// the call does not complete.
TEST(PluginBuffers, WritingPastTheEndFaultsInsideTheGuardedCall) {
    GuardedBuffer buffer(100, "Anfang");
    EXPECT_EQ(buffer.text(), "Anfang");
    auto* fill = reinterpret_cast<void*>(&std::memset);
    const auto at = reinterpret_cast<std::uintptr_t>(buffer.data());
    EXPECT_TRUE(callForeign(fill, {at, 'x', 100}).completed);
    EXPECT_EQ(buffer.prefix(3), "xxx");
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's own memset checks the range and reports the guard page before writing.
    EXPECT_FALSE(callForeign(fill, {at, 'x', 101 + 4096}).completed);
#endif
}

// A plugin that only counts what is asked of it.
class FakePlugin : public Plugin {
  public:
    // code is returned as CmdNumber, keyword is set by ComParas, group is returned by VarCategory,
    // and answer is what DoSubst returns.
    FakePlugin(int code, std::string keyword, std::string group, std::string answer = {})
        : code_(code),
          keyword_(std::move(keyword)),
          group_(std::move(group)),
          answer_(std::move(answer)) {}
    bool Init() override { return true; }
    bool DoStop() override { return true; }
    int CmdNumber() override { return code_; }
    float Version() override { return 1; }
    void SetCurrentForm(long long) override {}
    bool Execute(std::string&) override {
        ++executed;
        return true;
    }
    bool ComParas(PluginParas& p) override {
        p.keyword = keyword_;
        return true;
    }
    std::string DoSubst(std::string_view, std::string&, int) override {
        ++asked;
        return answer_;
    }
    int SetSpecialVar(std::string_view, std::string_view) override {
        ++assigned;
        return 1;
    }
    std::string VarCategory() override { return group_; }
    // Counters incremented by Execute, DoSubst and SetSpecialVar, which the test reads after calls
    // through the manager.
    int executed = 0, asked = 0, assigned = 0;

  private:
    int code_;
    std::string keyword_, group_, answer_;
};

// Add takes ownership of each plugin. It refuses a code that is already taken (the second 60) and
// code 0. Each accepted plugin raises last to its code. A lookup key can be a 1-based table
// position ("1", "2"), a command code ("60", "75") or a keyword matched case-blind ("hoch"). A
// refused keyword, an unused code and a position past the end all give nullptr.
TEST(PluginManager, FirstPluginForACodeWinsAndLookupsFindIt) {
    RuntimeFixture f;
    PluginManager m(*f.rt);
    int last = 56;
    auto* first = new FakePlugin(60, "Erster", "ERSTER");
    auto* second = new FakePlugin(60, "Zweiter", "ZWEITER");
    auto* none = new FakePlugin(0, "Keiner", "K");
    auto* high = new FakePlugin(75, "Hoch", "XYZ", "wert");
    EXPECT_TRUE(m.Add(std::unique_ptr<Plugin>(first), "/a", last));
    EXPECT_FALSE(m.Add(std::unique_ptr<Plugin>(second), "/b", last));
    EXPECT_FALSE(m.Add(std::unique_ptr<Plugin>(none), "/c", last));
    EXPECT_TRUE(m.Add(std::unique_ptr<Plugin>(high), "/d", last));
    EXPECT_EQ(last, 75);
    EXPECT_EQ(m.PlugInCount(), 2);
    EXPECT_EQ(m.PIFilename(60), "/a");

    const struct {
        const char* key;
        Plugin* expected;
    } lookups[] = {{"1", first}, {"2", high},    {"3", nullptr},       {"60", first},
                   {"75", high}, {"hoch", high}, {"Zweiter", nullptr}, {"51", nullptr}};
    for (const auto& l : lookups) EXPECT_EQ(m.GetPluginEx(l.key), l.expected) << l.key;

    std::string para = "p";
    // Execute returns 1 when a stored plugin has the code and 0 when none does.
    EXPECT_EQ(m.Execute(60, para), 1);
    EXPECT_EQ(m.Execute(61, para), 0);
    EXPECT_EQ(first->executed, 1);

    // Values go to every plugin until one answers; assignments only to matching groups.
    EXPECT_EQ(m.DoSubst("Xyz.Wert", para, 0), "wert");
    // first was asked before high answered, which shows that the plugins are asked in table order.
    // A name without a dot returns "".
    EXPECT_EQ(first->asked, 1);
    EXPECT_EQ(m.DoSubst("ohnePunkt", para, 0), "");
    // Only the plugin whose group matches the prefix "Xyz", compared case-blind with "XYZ",
    // receives the assignment. A name without a dot reaches none of them and gives 0.
    EXPECT_EQ(m.SetSpecialVar("Xyz.Wert", "1"), 1);
    EXPECT_EQ(first->assigned, 0);
    EXPECT_EQ(high->assigned, 1);
    EXPECT_EQ(m.SetSpecialVar("Ohne", "1"), 0);
}

// The library loads but exports none of the plugin functions. Init fails, the category and
// parameters fall back to "PB-PI", "User-PI" and "User-PlugIn", and the command number is 0.
// AddPBPI refuses the library, so the table stays empty.
TEST(PluginManager, DllWithoutTheExportsIsNeverInitialised) {
    RuntimeFixture f;
    // The project's DLL-call test library has none of the plugin exports.
    DllPlugin p(f.rt.get(), std::string(ORBEK_BINARY_DIR) + "/liborbek_testlib.so");
    ASSERT_TRUE(p.loaded());
    EXPECT_FALSE(p.Init());
    EXPECT_EQ(p.VarCategory(), "PB-PI");
    PluginParas paras;
    EXPECT_FALSE(p.ComParas(paras));
    EXPECT_EQ(paras.keyword, "User-PI");
    EXPECT_EQ(paras.comment, "User-PlugIn");
    EXPECT_EQ(p.CmdNumber(), 0);
    PluginManager m(*f.rt);
    int last = 56;
    EXPECT_FALSE(m.AddPBPI(ORBEK_BINARY_DIR, "liborbek_testlib.so", last));
    EXPECT_EQ(m.PlugInCount(), 0);
}

// Each runtime built by RuntimeFixture already has a plugin manager.
TEST(PluginManager, TheRuntimeHasAManager) {
    RuntimeFixture f;
    EXPECT_NE(pluginManager(*f.rt), nullptr);
}

}  // namespace
}  // namespace orbek::test
