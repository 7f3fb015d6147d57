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
    CommandCode code = 0;
    bool raw = false;     // the handler substitutes the parts it needs itself
    SubstPlan parameter;  // for handlers that take the substituted text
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

// The running line, when it is a line of command `code`: a handler called for another line's
// command (or from outside the loop) gets null.
inline CompiledLine* runningLineOf(Runtime& rt, CommandCode code) {
    CompiledLine* line = runningLine(rt);
    return line && line->code == code ? line : nullptr;
}

// What the handler of command `code` kept for the running line before, or null on the line's
// first run or when the handler does not run for a line of its own. A handler keeps only what
// depends on the raw line text (or on a constant parameter), never the run's state; each
// command keeps one type, so the cast holds.
template <class T>
T* commandCache(Runtime& rt, CommandCode code) {
    CompiledLine* line = runningLineOf(rt, code);
    return line ? static_cast<T*>(line->command.get()) : nullptr;
}

// Keeps `made` for the running line of command `code` and returns it; when there is none,
// `spare` keeps it for the caller's own use.
template <class T>
T& keepCommandCache(Runtime& rt, CommandCode code, std::unique_ptr<T> made,
                    std::unique_ptr<T>& spare) {
    T& kept = *made;
    if (CompiledLine* line = runningLineOf(rt, code))
        line->command = std::move(made);
    else
        spare = std::move(made);
    return kept;
}

}  // namespace orbek
