// Fuzz target: send-keys strings and pointer commands. The input is parsed as a send-keys
// string, then run as the options of `Mauszeiger` and as the values of the input targets on a
// runtime whose hooks check every position they receive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_sandbox.h"
#include "interp/run_script.h"
#include "script/command_codes.h"
#include "ui/input_state.h"
#include "ui/send_keys.h"
#include "ui/virtual_keys.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    orbek::fuzz::sandboxFolder();
    return 0;
}

namespace {

// Positions beyond this never reach the window layer: the input layer clamps them.
constexpr int kPositionLimit = 1 << 24;

void checkPosition(int x, int y) {
    if (x > kPositionLimit || x < -kPositionLimit || y > kPositionLimit || y < -kPositionLimit)
        std::abort();
}

orbek::ScriptLine line(orbek::CommandCode code, std::string parameter) {
    orbek::ScriptLine l;
    l.Code = code;
    l.Parameter = std::move(parameter);
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto strokes = orbek::parseSendKeys(input)) {
        if (strokes->size() > orbek::kMaxKeyStrokes) std::abort();
        for (const orbek::KeyStroke& k : *strokes)
            if (k.key < 0 || k.key > 255 || k.shift < 0 || k.shift > 7) std::abort();
    }
    // The value must stay one option value and one assignment: no quote, bar or line break.
    std::string value;
    for (char c : input)
        if (c != '\'' && c != '|' && c != '\r' && c != '\n' && c != '[' && c != ']') value += c;

    orbek::fuzz::FuzzRuntime f;
    orbek::Runtime& rt = *f.rt;
    orbek::InputHooks& h = rt.input->hooks;
    h.movePointer = checkPosition;
    h.click = [&rt](int button, bool, bool, int shift) {
        checkPosition(rt.input->pointerX, rt.input->pointerY);
        if (button < 1 || button > 4 || shift < 0 || shift > 3) std::abort();
        return true;
    };
    h.typeKeys = [](const std::vector<orbek::KeyStroke>& s) {
        if (s.size() > orbek::kMaxKeyStrokes) std::abort();
    };
    h.pressKey = [](int key) {
        if (key < 0 || key > 255) std::abort();
    };
    auto& lines = rt.program.lines;
    lines.push_back(line(orbek::cmd::Mauszeiger, std::string(input)));
    lines.push_back(
        line(orbek::cmd::Mauszeiger, "AS X'" + value + "' Y'" + value + "' T'" + value + "'"));
    for (const char* target : {"SendeTasten", "SendeTastenCode", "Bildschirm.MausX",
                               "Bildschirm.MausYP", "Bildschirm.MausKnopf"})
        lines.push_back(line(orbek::cmd::Variable, std::string(target) + "=" + value));
    rt.header.Title = "Fuzz";
    orbek::RunScript(rt, 0, orbek::runmode::Main);
    return 0;
}
