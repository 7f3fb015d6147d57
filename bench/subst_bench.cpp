// Speed of bracket substitution and of the assignment line the interpreter is measured by.
#include <benchmark/benchmark.h>

#include "interp/host.h"
#include "interp/run_script.h"
#include "interp/runtime.h"
#include "platform/scripted_dialogs.h"
#include "script/command_codes.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {
namespace {

struct BenchRuntime {
    ScriptedDialogs dialogs;
    QuietHost host;
    Runtime rt{dialogs, host};
    BenchRuntime() {
        rt.vars.SetVar("s", "12345");
        rt.vars.SetVar("i", "7");
        rt.vars.SetVar("Feld7", "sieben");
        rt.vars.SetVar("Name", "Welt");
        // A table of realistic size, so that the lookups are not in a toy table.
        for (int k = 0; k < 500; ++k) rt.vars.SetVar("var" + std::to_string(k), "x");
    }
};

void substText(benchmark::State& state, const char* text) {
    BenchRuntime b;
    for (auto _ : state) benchmark::DoNotOptimize(DoSubst(b.rt, text, 0));
}

void BM_NoBrackets(benchmark::State& s) { substText(s, "C:\\Programme\\Datei.txt|N"); }
void BM_TwoVariables(benchmark::State& s) { substText(s, "[s]+[i]"); }
void BM_Nested(benchmark::State& s) { substText(s, "[Feld[i]]"); }
void BM_MessageText(benchmark::State& s) {
    substText(s, "Hallo [Name], der Wert ist [s] und der Index [i].^MEnde");
}
void BM_Escape(benchmark::State& s) { substText(s, "Zeile 1^MZeile 2^TTab"); }
BENCHMARK(BM_NoBrackets);
BENCHMARK(BM_TwoVariables);
BENCHMARK(BM_Nested);
BENCHMARK(BM_MessageText);
BENCHMARK(BM_Escape);

// One pass of the interpreter's benchmark loop body: Variable s=[s]+[i]|C.
void BM_AssignmentLine(benchmark::State& state) {
    BenchRuntime b;
    b.rt.program.lines.push_back({cmd::Variable, "s=[s]+[i]|C", 0});
    b.rt.vars.SetVar("s", "0");
    for (auto _ : state) executeLine(b.rt, 0);
    benchmark::DoNotOptimize(b.rt.vars.GetVar("s"));
}
BENCHMARK(BM_AssignmentLine);

}  // namespace
}  // namespace orbek
