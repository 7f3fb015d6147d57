// Bracket substitution of parameter texts.
#pragma once

#include <string>
#include <string_view>

namespace orbek {

class Runtime;

// Replaces every bracket of `text` by its value, innermost first. Mode 0 is the normal mode;
// any other mode previews the text: values with side effects (dialogs, files, enumerations,
// stacks) are not produced and reported errors are ignored while it runs.
std::string DoSubst(Runtime& rt, std::string_view text, int mode = 0);

// The same on a text that is changed in place (saves a copy on the hot path).
void DoSubstInPlace(Runtime& rt, std::string& text, int mode = 0);

struct SubstTemplate;
// Cuts `text` into literal runs and plain variable names; false when any bracket needs the full
// scan (built-in names, formats, nesting) or the text holds escapes.
bool cutPlainTemplate(Runtime& rt, std::string_view text, SubstTemplate& out);

// Inserted values that bring new brackets may be scanned again only this often in one call: a
// variable that refers to itself ("[A]" in A) would otherwise loop for ever or grow the text
// without end. Real scripts nest a few levels deep.
inline constexpr std::size_t kMaxRescans = 20000;
// Bytes of such rescanned values in one call, so that a long value that refers to itself stops
// before it fills the memory.
inline constexpr std::size_t kMaxRescannedBytes = std::size_t{64} << 20;

}  // namespace orbek
