// What a program line keeps from its first run: whether its command takes the raw text, how its
// parameter is substituted, and whatever its command's handler worked out from the line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/script_program.h"
#include "vars/subst_plan.h"

namespace orbek {

class Runtime;

struct CompiledLine : LineCache {
    std::uint64_t generation = 0;  // the run it was made in; a new run makes it anew
    bool raw = false;              // the handler substitutes the parts it needs itself
    SubstPlan parameter;           // for handlers that take the substituted text
    // Left to the command's handler: its parse of the raw text, or of a substituted text that
    // has no bracket (`parameterIsConstant`).
    std::unique_ptr<LineCache> command;

    bool parameterIsConstant() const { return parameter.kind == SubstPlan::Kind::AsIs; }
};

// The loop's side of the compiled lines.
struct CompiledLines {
    // The line whose handler runs now; null while a handler is called from elsewhere.
    CompiledLine* running = nullptr;
    // Compiled lines from before this value are made anew. It changes at every run start.
    std::uint64_t generation = 1;
    // Parameter texts of the lines running, one per nesting level (a bracket may call a
    // function whose lines run inside a line), reused so that a line costs no allocation.
    std::vector<std::unique_ptr<std::string>> buffers;
    std::size_t depth = 0;
};

// The compiled form of `line`, made or remade when it is missing or from an earlier run.
CompiledLine& compiledLine(Runtime& rt, const ScriptLine& line);
// Lets every compiled line expire; called at each run start.
void expireCompiledLines(Runtime& rt);

// The line whose handler runs now, or null when the handler is not run by the loop.
CompiledLine* runningLine(Runtime& rt);

// What the running line's handler kept before, or null on the first run or when the handler is
// not run by the loop. A handler keeps only what depends on the raw line text (or on a constant
// parameter), never the run's state; the line's command never changes, so neither does the type.
template <class T>
T* commandCache(Runtime& rt) {
    CompiledLine* line = runningLine(rt);
    return line ? static_cast<T*>(line->command.get()) : nullptr;
}

// Keeps `made` for the running line and returns it; when no line runs, `spare` keeps it for
// the caller's own use.
template <class T>
T& keepCommandCache(Runtime& rt, std::unique_ptr<T> made, std::unique_ptr<T>& spare) {
    T& kept = *made;
    if (CompiledLine* line = runningLine(rt))
        line->command = std::move(made);
    else
        spare = std::move(made);
    return kept;
}

}  // namespace orbek
