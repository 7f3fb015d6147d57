// Run state of the substitution and of the assignment command, held by the variable store.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orbek {

struct SpecialRegistry;
const SpecialRegistry& defaultSpecialRegistry();

// Exact hash of a text, usable with string_view keys without copying.
struct ExactHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

// A parameter text whose brackets all name plain variables ("[s]+[i]"), cut into literal runs
// and names once. Whether a bracket names a plain variable depends on its text alone (built-in
// names and groups are fixed at start-up), so the cut can be kept; the values are read anew
// every time.
struct SubstTemplate {
    bool simple = false;                // false: the text needs the full scan
    std::vector<std::string> literals;  // literals.size() == names.size() + 1
    std::vector<std::string> names;     // bracket contents as written
};

struct SubstState {
    // The no-side-effect flag: non-zero while a DoSubst in preview mode runs.
    int previewMode = 0;
    // Option R of `Optionen`: every inserted value is protected from a second scan.
    bool NoRescan = false;

    // Where special names, groups and targets are looked up; tests may point it at their own.
    const SpecialRegistry* names = &defaultSpecialRegistry();

    // Set when a substitution was cut off because inserted values kept bringing new brackets (a
    // variable that refers to itself); `limitText` names the bracket. Read and cleared by the
    // error reporting, or by tests.
    bool limitReached = false;
    std::string limitText;

    // Texts already cut into templates; bounded, so that scripts that build texts at run time
    // cannot make it grow forever.
    std::unordered_map<std::string, SubstTemplate, ExactHash, std::equal_to<>> templates;
    static constexpr std::size_t kMaxCachedTemplates = 4096;
};

}  // namespace orbek
