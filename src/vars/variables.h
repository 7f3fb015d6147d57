// Variable access with the runtime's rules: writes that are offered to the special targets
// first, number values in the German number text, scopes and the swap of two variables.
#pragma once

#include <string>
#include <string_view>

#include "vars/variable_store.h"

namespace orbek {

class Runtime;
struct SpecialRegistry;

// Writes a variable. Unless `bypassSpecial`, names that denote a setting of the runtime
// (window properties, RNDSTART, …) change that setting instead. A write that would create a
// 32768th variable stores nothing and reports an overflow.
void SetVar(Runtime& rt, std::string_view name, std::string_view value, bool bypassSpecial = false);
// A number is stored in its German number text (decimal comma, at most 15 digits).
void SetVar(Runtime& rt, std::string_view name, double value, bool bypassSpecial = false);
inline void SetVar(Runtime& rt, std::string_view name, const char* value,
                   bool bypassSpecial = false) {
    SetVar(rt, name, std::string_view(value), bypassSpecial);
}

// The target of an assignment line, worked out on the line's first run: whether its name can
// only be a plain variable, and where that variable was found.
struct AssignTarget {
    explicit AssignTarget(std::string_view name) : ref(name) {}
    VarRef ref;
    const SpecialRegistry* registry = nullptr;  // the table `plain` was decided with
    bool plain = false;
};
// The same writes as above, to a target worked out once.
void SetVar(Runtime& rt, AssignTarget& target, std::string_view value);
void SetVar(Runtime& rt, AssignTarget& target, double value);

std::string GetVar(const Runtime& rt, std::string_view name);
AddResult AddToVar(Runtime& rt, std::string_view name, double step);

// Offers an assignment to the settable targets; true when it was consumed (with or without
// effect), false when it is a plain variable.
bool SetSpecialTarget(Runtime& rt, std::string_view upperName, std::string_view value,
                      std::string_view trimmedName);

// Scope operations: mode -1 deletes every variable but the listed ones, 1 sets the table aside
// in `saved` and opens an empty one, 0 goes back to the table in `saved`. The listed variables
// (comma-separated, at most 99) keep their current values across the change.
void VarScope(Runtime& rt, int mode, std::string_view list, SavedVarTable& saved);

// Assigns each "name=value" piece of `list` (split at `delimiter`); the number of assignments.
int MultiSet(Runtime& rt, std::string_view list, std::string_view delimiter);

}  // namespace orbek
