// Substitution of a text that never changes, such as a part of a program line: worked out on its
// first use, so that later uses skip the scan and find their variables by remembered position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vars/variable_store.h"

namespace orbek {

class Runtime;
struct SpecialRegistry;

struct SubstPlan {
    enum class Kind : std::uint8_t {
        Unplanned,
        AsIs,   // no bracket and no escape: the text is its own result
        Plain,  // brackets of plain variables only
        Full,   // anything else: the full scan every time
    };
    Kind kind = Kind::Unplanned;
    // Whether a bracket names a plain variable depends on the table of special names the plan
    // was made with; another table (tests set their own) sends the text the full way.
    const SpecialRegistry* registry = nullptr;
    std::vector<std::string> literals;  // literals.size() == names.size() + 1
    std::vector<VarRef> names;
};

// Puts into `out` exactly what DoSubst(rt, text, 0) gives. `text` must be the text `plan` was
// first used with.
void substPlanned(Runtime& rt, std::string_view text, SubstPlan& plan, std::string& out);

}  // namespace orbek
