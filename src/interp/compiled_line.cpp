// The compiled lines of the running program.
#include "interp/compiled_line.h"

#include <atomic>

#include "interp/runtime.h"

namespace orbek {

namespace {
// Unique across runtimes, so that a line compiled for one runtime's run is never taken as
// current in another's.
std::uint64_t nextGeneration() {
    static std::atomic<std::uint64_t> last{1};
    return ++last;
}
}  // namespace

CompiledLine& compiledLine(Runtime& rt, const ScriptLine& line) {
    auto* c = static_cast<CompiledLine*>(line.cache.get());
    if (c && c->generation == rt.compiled.generation) return *c;
    auto made = std::make_unique<CompiledLine>();
    made->generation = rt.compiled.generation;
    made->code = line.Code;
    made->raw = takesRawParameter(line.Code);
    return static_cast<CompiledLine&>(line.cache.set(std::move(made)));
}

void expireCompiledLines(Runtime& rt) { rt.compiled.generation = nextGeneration(); }

CompiledLine* runningLine(Runtime& rt) { return rt.compiled.running; }

}  // namespace orbek
