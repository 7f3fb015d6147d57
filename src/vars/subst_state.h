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

// The parts of a `Variable` line that depend on its raw text alone, kept so that a line run a
// million times in a loop is split only once. Nothing here depends on a variable's value.
struct ParsedAssignment {
    std::string name;     // text before the first "=", unsubstituted, spaces kept
    std::string value;    // text after it, unsubstituted
    std::string options;  // the option part after the "|" that SplitLineO chose
    std::string multi;    // value of option M (unsubstituted), "" when absent or empty
    // Which capital letters occur anywhere in the option part (bit 0 = 'A'): the options of the
    // assignment are plain letter tests, so this answers all of them at once.
    std::uint32_t letters = 0;
    bool has(char c) const { return (letters >> (c - 'A')) & 1u; }
    // Option C alone over "[a]", "[a]+[b]", "[a]-[b]" or "[a]*[b]" with plain variables: the
    // sum can be taken from the variables' numeric shadows. `sumOp` is 0 for a single name.
    bool numericSum = false;
    char sumOp = 0;
    std::string sumLeft, sumRight;
};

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
    bool simple = false;             // false: the text needs the full scan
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

    // Raw `Variable` texts already split. Keyed by content, so a changed line is split anew.
    std::unordered_map<std::string, ParsedAssignment, ExactHash, std::equal_to<>> assignments;
    // Texts already cut into templates; bounded like the assignments.
    std::unordered_map<std::string, SubstTemplate, ExactHash, std::equal_to<>> templates;
    static constexpr std::size_t kMaxCachedTemplates = 4096;

    // `Variable` commands running (more than one when a bracket calls a script function).
    int assignmentDepth = 0;
    // Bounds the cache: scripts that build their lines at run time cannot make it grow forever.
    static constexpr std::size_t kMaxCachedAssignments = 4096;
};

}  // namespace orbek
