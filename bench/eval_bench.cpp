// Speed of the evaluator on the texts scripts hand it on every line, and of number text.
#include <benchmark/benchmark.h>

#include "base/number_text.h"
#include "interp/host.h"
#include "interp/runtime.h"
#include "platform/scripted_dialogs.h"
#include "vars/evaluator.h"

namespace {

using namespace orbek;

struct BenchRuntime {
    ScriptedDialogs dialogs;
    QuietHost host;
    Runtime rt{dialogs, host};
};

void evalText(benchmark::State& state, const char* text) {
    BenchRuntime b;
    for (auto _ : state) benchmark::DoNotOptimize(Rechne(b.rt, text));
}

BENCHMARK_CAPTURE(evalText, plain_number, "12345");
BENCHMARK_CAPTURE(evalText, sum, "12345+17");
BENCHMARK_CAPTURE(evalText, decimal_product, "3,5*2");
BENCHMARK_CAPTURE(evalText, parentheses, "(3+4)*2,5");
BENCHMARK_CAPTURE(evalText, text_compare, "\"abc\"=\"abc\"");
BENCHMARK_CAPTURE(evalText, comparison, "42<100");
BENCHMARK_CAPTURE(evalText, function, "SIN(30)*100");
BENCHMARK_CAPTURE(evalText, chain, "1+2+3+4+5+6+7+8+9+10");

void readNumber(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadNumber("1234,5"));
}
BENCHMARK(readNumber);

void formatNumberLoop(benchmark::State& state) {
    double v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatNumber(v));
        v += 1;
    }
}
BENCHMARK(formatNumberLoop);

void formatNumberFraction(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(formatNumber(1.0 / 3));
}
BENCHMARK(formatNumberFraction);

}  // namespace
