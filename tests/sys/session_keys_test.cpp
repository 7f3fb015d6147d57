// `WindowsBeenden` against a recording session layer, and the send-keys notation of `Tasten`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/runtime.h"
#include "support/test_support.h"
#include "sys/key_sequence.h"
#include "sys/sys_state.h"

namespace orbek {
namespace {

// The recording lambdas capture this, so a SessionRun must stay where it was built. Each call
// appends its name to calls and returns its fixed result.
struct SessionRun {
    std::vector<std::string> calls;
    test::RuntimeFixture f;
    explicit SessionRun(bool suspendWorks) {
        SessionControl& s = f.rt->sys->session;
        auto rec = [this](const char* name, bool result) {
            return [this, name, result] {
                calls.push_back(name);
                return result;
            };
        };
        s.logOff = rec("logoff", true);
        s.powerOff = rec("poweroff", true);
        s.reboot = rec("reboot", false);  // a refused session end still ends the script
        s.suspend = rec("suspend", suspendWorks);
        s.hibernate = rec("hibernate", suspendWorks);
    }
};

// Text before | is the question and letters after it pick the mode: none means poweroff, R logoff,
// B reboot whether it comes before or after R, S suspend, and SH hibernate. "ended" means `weiter`
// was never set and EndReason is 2.
TEST(WindowsBeenden, ModesQuestionAndRefusal) {
    struct Row {
        const char* parameter;
        bool suspendWorks;
        int answer;  // to the question box, 0 for none
        std::vector<std::string> calls;
        bool ended;
        int boxes;
    } rows[] = {
        {"|", true, 0, {"poweroff"}, true, 0},
        {"|R", true, 0, {"logoff"}, true, 0},
        {"|RB", true, 0, {"reboot"}, true, 0},  // B is tested after R
        {"|BR", true, 0, {"reboot"}, true, 0},
        {"|S", true, 0, {"suspend"}, true, 0},
        {"|SH", true, 0, {"hibernate"}, true, 0},
        {"|x'R'", true, 0, {"logoff"}, true, 0},  // a plain letter test
        {"Wirklich beenden?|R", true, answer::Cancel, {}, false, 1},
        {"Wirklich beenden?|R", true, answer::Ok, {"logoff"}, true, 1},
        {"|S", false, answer::Ignore, {"suspend"}, false, 1},  // refused: reported, goes on
    };
    for (const Row& r : rows) {
        SessionRun s(r.suspendWorks);
        // The answer is queued before the run so the question or error box receives it.
        if (r.answer) s.f.dialogs.answer(r.answer);
        s.f.load(std::string("WindowsBeenden\t") + r.parameter + "\nVariable\tweiter=1\n");
        s.f.run();
        EXPECT_EQ(s.calls, r.calls) << r.parameter;
        EXPECT_EQ(s.f.rt->vars.GetVar("weiter").empty(), r.ended) << r.parameter;
        if (r.ended) {
            EXPECT_EQ(s.f.rt->EndReason, 2) << r.parameter;
        }
        ASSERT_EQ(static_cast<int>(s.f.dialogs.shown.size()), r.boxes) << r.parameter;
        // Refusal rows show an error box, not the question box, so the question checks are skipped
        // for them.
        if (r.boxes && r.answer != answer::Ignore) {
            EXPECT_EQ(s.f.dialogs.shown[0].box.title, "Wirklich?");
            EXPECT_EQ(s.f.dialogs.shown[0].box.icon, DialogIcon::Question);
            EXPECT_EQ(s.f.dialogs.shown[0].box.buttons, DialogButtons::OkCancel);
        }
        if (r.answer == answer::Ignore) {
            EXPECT_EQ(s.f.dialogs.shown[0].box.title, "Fehler bei Windows beenden");
            EXPECT_EQ(s.f.dialogs.shown[0].box.text.rfind(
                          test::cp("Standby/Ruhezustand nicht möglich"), 0),
                      0u);
        }
    }
}

// Without installed session callbacks, standby is refused. The error box is answered with Ignore
// and the script goes on to set `weiter`.
TEST(WindowsBeenden, WithoutASessionLayerStandbyIsRefused) {
    test::RuntimeFixture f;
    f.dialogs.answer(answer::Ignore);
    f.load("WindowsBeenden\t|S\nVariable\tweiter=1\n");
    f.run();
    EXPECT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.rt->vars.GetVar("weiter"), "1");
}

// Modifiers are always printed in the order S-, C-, A-, whatever the notation's order, so
// "^+(ab)c" reads "S-C-a S-C-b c". Strokes are joined by single spaces.
std::string describe(const std::vector<ForeignKeyStroke>& keys) {
    std::string out;
    for (const ForeignKeyStroke& k : keys) {
        if (!out.empty()) out += ' ';
        if (k.shift) out += "S-";
        if (k.control) out += "C-";
        if (k.alt) out += "A-";
        if (k.virtualKey)
            out += "vk" + std::to_string(k.virtualKey);
        else if (k.character < 0x80)
            out += static_cast<char>(k.character);
        else
            out += "u" + std::to_string(static_cast<unsigned>(k.character));
    }
    return out;
}

// In "+a b" the space is itself a stroke, so the output "S-a   b" has the space character between
// two separators. "{F16}{F17}" gives one stroke only, and the unclosed "{ENTER" gives none.
TEST(KeySequence, Notation) {
    struct Row {
        const char* keys;
        const char* strokes;
    } rows[] = {
        {"ab", "a b"},
        {"+a b", "S-a   b"},
        {"^c", "C-c"},
        {"%{F4}", "A-vk115"},
        {"^+(ab)c", "S-C-a S-C-b c"},
        {"~", "vk13"},
        {"{ENTER}{tab}{Esc}", "vk13 vk9 vk27"},
        {"{LEFT 3}", "vk37 vk37 vk37"},
        {"{x 2}", "x x"},
        {"{+}{%}{^}{~}{(}{)}", "+ % ^ ~ ( )"},
        {"{{}{}}", "{ }"},
        {"{UNBEKANNT}a", "a"},
        {"{F16}{F17}", "vk127"},
        {"{ENTER", ""},
        {"\xE4", "u228"},  // ä in cp1252
        {"", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(describe(parseKeySequence(r.keys)), r.strokes) << r.keys;
    // 99999 requested repeats yield 1000 strokes.
    EXPECT_EQ(parseKeySequence("{a 99999}").size(), 1000u);  // repeats are bounded
}

}  // namespace
}  // namespace orbek
