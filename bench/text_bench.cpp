// Speed of the Text command on the lines of the text-work loop, of a number condition and of
// case-insensitive search.
#include <benchmark/benchmark.h>

#include <string>

#include "base/text.h"
#include "interp/conditions.h"
#include "interp/host.h"
#include "interp/runtime.h"
#include "platform/scripted_dialogs.h"
#include "vars/text_command.h"

namespace orbek {
namespace {

struct BenchRuntime {
    ScriptedDialogs dialogs;
    QuietHost host;
    Runtime rt{dialogs, host};
    BenchRuntime() { rt.vars.SetVar("z", "Zeile 12345;alpha;beta;gamma"); }
};

void textLine(benchmark::State& state, const char* parameter) {
    BenchRuntime b;
    for (auto _ : state) {
        std::string p = parameter;  // the interpreter hands every command its own copy
        TextCommand(b.rt, p);
    }
}
BENCHMARK_CAPTURE(textLine, field, "f=[z]|T';'UN'2'");
BENCHMARK_CAPTURE(textLine, replace, "r=[z]|D'beta'E'BETA'");
BENCHMARK_CAPTURE(textLine, field_from_end, "f=[z]|HT';'UN'2'");

void numberCondition(benchmark::State& state, const char* text) {
    BenchRuntime b;
    for (auto _ : state) benchmark::DoNotOptimize(NumericCondition(b.rt, text, -1));
}
BENCHMARK_CAPTURE(numberCondition, equal, "0=0");
BENCHMARK_CAPTURE(numberCondition, decimals, "-1,5<=2,25");
BENCHMARK_CAPTURE(numberCondition, text, "\"\xC4pfel=\xE4pfel");

void searchNoCase(benchmark::State& state, const char* needle) {
    const std::string hay = "Zeile 12345;alpha;beta;gamma;delta;epsilon";
    for (auto _ : state) benchmark::DoNotOptimize(findNoCase(hay, needle));
}
BENCHMARK_CAPTURE(searchNoCase, letters, "EPSILON");
BENCHMARK_CAPTURE(searchNoCase, no_letter_case, ";");

}  // namespace
}  // namespace orbek
