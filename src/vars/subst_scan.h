// The full bracket scan on its own, for callers that already know a text needs it (a planned
// text whose brackets are not all plain variables): it skips the look-up of a plain template.
#pragma once

#include <string>

namespace orbek {

class Runtime;

// What DoSubstInPlace does once escapes are replaced and no plain template applies.
void scanBrackets(Runtime& rt, std::string& text, int mode);

}  // namespace orbek
