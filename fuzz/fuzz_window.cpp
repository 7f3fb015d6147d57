// Fuzz target: the option texts of `Fenster` and `Element` on the offscreen platform. The
// first input line is a window command, every further line an element command; a last line
// reads values back through brackets.
#include <stdlib.h>

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_sandbox.h"
#include "interp/run_script.h"
#include "script/command_codes.h"
#include "ui/qt/qt_window_system.h"
#include "ui/window_core.h"

namespace {

// Inputs with more lines than this only repeat what shorter ones do, more slowly.
constexpr std::size_t kMaxLines = 40;

QApplication* app = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    orbek::fuzz::sandboxFolder();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    orbek::fuzz::FuzzRuntime f;
    orbek::Runtime& rt = *f.rt;
    auto windows = std::make_unique<orbek::QtWindowSystem>();
    rt.makeWindowSystem = [&windows](orbek::Runtime&) -> orbek::WindowSystem* {
        return windows.get();
    };
    std::size_t lines = 0;
    while (!input.empty() && lines < kMaxLines) {
        const std::size_t nl = input.find('\n');
        orbek::ScriptLine line;
        line.Code = lines == 0 ? orbek::cmd::Fenster : orbek::cmd::Element;
        line.Parameter.assign(input.substr(0, nl));
        rt.program.lines.push_back(std::move(line));
        input = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);
        ++lines;
    }
    orbek::ScriptLine read;
    read.Code = orbek::cmd::Variable;
    read.Parameter = "x=[Anzeige.Breite];[Anzeige.Element(2)];[Anzeige.Element(2).Kollision];"
                     "[Anzeige.ElementeAnPosition 1;1];[Anzeige.ID];[Anzeige.Farbe 1;1]";
    rt.program.lines.push_back(std::move(read));
    rt.header.Title = "Fuzz";
    orbek::RunScript(rt, 0, orbek::runmode::Main);
    rt.windows = nullptr;
    windows.reset();
    QApplication::sendPostedEvents(nullptr, 0);  // deletes the closed widgets
    return 0;
}
