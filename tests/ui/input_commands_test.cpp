// The mouse-pointer command and the input targets against recording input hooks.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interp/host.h"
#include "interp/run_script.h"
#include "script/script_reader.h"
#include "support/test_support.h"
#include "ui/input_state.h"
#include "ui/virtual_keys.h"
#include "vars/variables.h"

namespace orbek {
namespace {

// Hooks that write what they are asked to do into `calls`, one line each. One window "Haupt"
// at (100, 50), 400 x 300; the pointer is over a window only left of x = 600.
struct Recorder {
    test::RecordingDialogs dialogs;
    FakeClockHost host;
    // The Runtime is built from `dialogs` and `host`. Members are initialised in declaration
    // order, so those two must stay declared above it.
    std::unique_ptr<Runtime> rt = std::make_unique<Runtime>(dialogs, host);
    std::vector<std::string> calls;

    Recorder() {
        InputHooks& h = rt->input->hooks;
        h.movePointer = [this](int x, int y) { add("move " + n(x) + "," + n(y)); };
        // The result tells whether the pointer was over a window: true only left of x = 600. At
        // X'0,9' the pointer lands at 922, and the command then beeps.
        h.click = [this](int b, bool press, bool release, int shift) {
            add("click " + n(b) + (press ? " down" : "") + (release ? " up" : "") + " shift " +
                n(shift));
            return rt->input->pointerX < 600;
        };
        // A keystroke without text is written as '?', so keys that type nothing still show up in
        // the record.
        h.typeKeys = [this](const std::vector<KeyStroke>& s) {
            std::string text;
            for (const KeyStroke& k : s) text += static_cast<char>(k.text ? k.text : '?');
            add("type " + text);
        };
        h.pressKey = [this](int key) { add("key " + n(key)); };
        // Only "Haupt" is known. Any other name returns false, which the unknown-window test
        // relies on.
        h.windowRect = [](const std::string& w, int& x, int& y, int& wd, int& ht) {
            if (w != "Haupt") return false;
            x = 100, y = 50, wd = 400, ht = 300;
            return true;
        };
        h.setShape = [this](const std::string& w, int shape, const std::string& file) {
            add("shape " + n(shape) + " " + w + (file.empty() ? "" : " file"));
            return true;
        };
        h.showPointer = [this](bool on) { add(on ? "show" : "hide"); };
        h.setSelectionMode = [this](bool on) { add(on ? "select on" : "select off"); };
        h.beep = [this] { add("beep"); };
    }
    static std::string n(int v) { return std::to_string(v); }
    void add(std::string s) { calls.push_back(std::move(s)); }
    // The listing gets a "^Test" header line, is compiled and parsed, and its lines and header
    // replace the runtime's program before it runs in main mode.
    void run(const std::string& listing) {
        ScriptHeader h;
        ScriptReadResult r =
            parseScriptText(test::compiled("^Test\n" + listing), 0, h, rt->decoders);
        rt->program.lines = std::move(r.lines);
        rt->header = std::move(r.header);
        RunScript(*rt, 0, runmode::Main);
    }
    std::string joined() const {
        std::string s;
        for (const std::string& c : calls) s += (s.empty() ? "" : "; ") + c;
        return s;
    }
};

TEST(PointerCommand, MovesClicksAndShapes) {
    struct Case {
        const char* listing;
        const char* calls;
    };
    const Case cases[] = {
        {"Mauszeiger\tAS X'10' Y'20' T'1'",
         "show; shape 0 ; select off; move 38,76; click 1 down up shift 0"},
        {"Mauszeiger\tAS X'0,5' T'4' V U",
         "show; shape 0 ; select off; move 512,0; click 4 down up shift 3"},
        {"Mauszeiger\tAS R'Haupt' X'0,25' Y'10' T'18'",
         "show; shape 0 Haupt; select off; move 200,88; click 2 down shift 0"},
        {"Mauszeiger\tAS X'0,9' T'1'",
         "show; shape 0 ; select off; move 922,0; click 1 down up shift 0; beep"},
        {"Mauszeiger\tLQW", "show; shape 11 ?; select on"},
        {"Mauszeiger\tN\nMauszeiger\tN\nMauszeiger\tA",
         "hide; select off; hide; select off; show; shape 0 ; select off"},
        {"Mauszeiger\tR'Haupt'", ""},
        {"Mauszeiger\tAS X'-1e300' Y'1e300'",
         "show; shape 0 ; select off; move -16777216,16777216"},
        {"Mauszeiger\tAS T'5'", "show; shape 0 ; select off; move 0,0"},
        {"Variable\tBildschirm.MausXP=300\nVariable\tBildschirm.MausY=0,5\n"
         "Variable\tBildschirm.MausKnopf=33",
         "move 300,0; move 300,384; click 1 up shift 0"},
        {"Variable\tBildschirm.MausX=25,4\nVariable\tBildschirm.MausKnopf=6", "move 96,0"},
        {"Variable\tSendeTasten=+ab{ENTER}\nVariable\tSendeTasten={ENTER\n"
         "Variable\tSendeTastenCode=269",
         "type Ab\r; key 13"},
    };
    for (const Case& c : cases) {
        Recorder r;
        r.run(c.listing);
        EXPECT_EQ(r.joined(), c.calls) << c.listing;
        // None of these listings may raise an error box.
        EXPECT_TRUE(r.dialogs.shown.empty()) << c.listing;
    }
}

TEST(PointerCommand, UnknownTargetWindowIsAnError) {
    Recorder r;
    r.run("Mauszeiger\tAS R'Fehlt' X'1' T'1'");
    ASSERT_EQ(r.dialogs.shown.size(), 1u);
    EXPECT_NE(r.dialogs.shown[0].box.text.find("Zielfenster 'Fehlt' nicht gefunden!"),
              std::string::npos)
        << r.dialogs.shown[0].box.text;
    // Only "show" is recorded: the A option runs before the target window is checked, and the
    // error then stops the move and the click.
    EXPECT_EQ(r.joined(), "show");  // nothing moved, nothing clicked
}

// No input hooks are installed here. The script still runs to its last line, and the pointer
// position is kept, at 38 px for 10 mm.
TEST(PointerCommand, WithoutWindowSystemNothingBreaks) {
    test::RecordingDialogs dialogs;
    FakeClockHost host;
    Runtime rt(dialogs, host);
    ScriptHeader h;
    ScriptReadResult res = parseScriptText(
        test::compiled("^Test\nMauszeiger\tAS X'10' T'1'\nVariable\tSendeTasten=abc\n"
                       "Variable\tBildschirm.MausKnopf=1\nVariable\tx=1\n"),
        0, h, rt.decoders);
    rt.program.lines = std::move(res.lines);
    RunScript(rt, 0, runmode::Main);
    EXPECT_EQ(GetVar(rt, "x"), "1");
    EXPECT_EQ(rt.input->pointerX, 38);
}

}  // namespace
}  // namespace orbek
