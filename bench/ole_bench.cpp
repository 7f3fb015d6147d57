// Dictionary work through OLEOBJEKT brackets: 100,000 writes (Add) and 100,000 reads (Item) of
// distinct keys, each a whole bracket substitution as a script line does it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "interp/host.h"
#include "interp/runtime.h"
#include "platform/scripted_dialogs.h"
#include "sys/ole_objects.h"
#include "vars/subst.h"

namespace orbek {
namespace {

constexpr int kKeys = 100000;

void BM_DictionaryWritesAndReads(benchmark::State& state) {
    std::vector<std::string> adds, reads;
    for (int k = 0; k < kKeys; ++k) {
        adds.push_back("[OLEOBJEKT.D.Add Kunde" + std::to_string(k) + ",Wert" + std::to_string(k) +
                       "]");
        reads.push_back("[OLEOBJEKT.D.Item Kunde" + std::to_string(k) + "]");
    }
    for (auto _ : state) {
        ScriptedDialogs dialogs;
        QuietHost host;
        Runtime rt{dialogs, host};
        writeOleObject(rt, "OLEOBJEKT(D)", "Scripting.Dictionary");
        for (const std::string& a : adds) benchmark::DoNotOptimize(DoSubst(rt, a));
        for (const std::string& r : reads) benchmark::DoNotOptimize(DoSubst(rt, r));
    }
    state.SetItemsProcessed(state.iterations() * 2 * kKeys);
}
BENCHMARK(BM_DictionaryWritesAndReads)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbek
