// The variable table: named text values at stable positions, found by a case-folded hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/number_text.h"
#include "vars/subst_state.h"

namespace orbek {

// Hash and equality on case-folded cp1252 names, usable with string_view keys without copying.
struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept;
};
struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// The entries and their index. Position 0 exists and stays empty; new names are appended and no
// entry ever moves, so a position stays valid until the table is emptied as a whole.
struct VariableTable {
    // A value written as a whole number keeps that number as a shadow beside its text, so that
    // counters and sums are not formatted and parsed back on every pass. The text stays the
    // truth: it is made from the shadow, with the same formatting as any number, the first time
    // something reads it, and every text write drops the shadow.
    struct Entry {
        std::string name;  // as last written (a write in other letter case changes the spelling)
        mutable std::string value;  // stale while textPending
        double number = 0;          // the shadow, valid while hasNumber
        bool hasNumber = false;
        mutable bool textPending = false;

        const std::string& text() const {
            if (textPending) {
                value = formatNumber(number);
                textPending = false;
            }
            return value;
        }
    };
    std::vector<Entry> entries{Entry{}};
    std::unordered_map<std::string, std::int32_t, FoldedHash, FoldedEqual> index;

    std::int32_t count() const { return static_cast<std::int32_t>(entries.size()) - 1; }
};

// A whole table set aside by `Variablen` S or by a function call. `held` tells whether a table is
// saved at all: an empty table is a valid thing to save, so the entry count cannot be the mark.
struct SavedVarTable {
    bool held = false;
    VariableTable table;
};

// A name that a program line uses on every run, with the position it was found at. The position
// holds while the table is the same one (no `Variablen` swap, no function call's own table, no
// clearing); `epoch` tells. Reads trim a name and writes do not, so a name with blanks at its
// ends may mean two variables and is looked up every time.
struct VarRef {
    VarRef() = default;
    explicit VarRef(std::string_view n);
    std::string name;
    bool remembers = false;   // the name has no blanks at its ends
    std::uint64_t epoch = 0;  // 0: not found yet
    std::int32_t position = 0;
};

// Result of `AddToVar`: ok is false when the stored text is not a number.
// The new value of a counter. Kept in double precision: in single precision a counter past
// 16777216 loses its last digits and a loop to 20000000 would run one pass too many.
struct AddResult {
    double value = 0.0;
    bool ok = true;
};

class VariableStore {
  public:
    VariableStore();
    // Positions are 16-bit signed numbers in the scripts' world: at most 32767 variables.
    static constexpr std::int32_t kMaxVariables = 32767;

    // Plain table write, without the special targets (bypassSpecial): the name is taken exactly
    // as written, spaces included. False when a new name would exceed kMaxVariables; nothing is
    // stored then.
    bool SetVar(std::string_view name, std::string_view value);
    // The same for a number: the text the number formats to, with the number kept as its shadow
    // when the text reads back as exactly that number (whole numbers below 10^15).
    bool SetNumber(std::string_view name, double value);
    // The shadow of a variable, when it has one; false sends the caller to the text.
    bool numberOf(std::string_view name, double& out) const;
    // The same through a remembered position; `ref.name` is taken exactly as written for the
    // writes and trimmed for the reads, like the forms above.
    bool SetVar(VarRef& ref, std::string_view value);
    bool SetNumber(VarRef& ref, double value);
    bool numberOf(VarRef& ref, double& out);
    AddResult AddToVar(VarRef& ref, double step);
    const std::string* find(VarRef& ref);
    // The value of the variable whose name equals the trimmed `name` ("" when there is none).
    std::string GetVar(std::string_view name) const;
    // The stored value without a copy, or nullptr. Valid until the next write to the table.
    const std::string* find(std::string_view name) const;
    // Adds `step` to a numeric variable; a missing name gives 0 and creates nothing.
    AddResult AddToVar(std::string_view name, double step);
    // Empties the table (and the named pictures, of which this runtime has none).
    void ClearVars();

    std::int32_t count() const { return table_.count(); }
    // Name and value at a position (1 … count); position 0 is the empty entry.
    const VariableTable::Entry& at(std::int32_t position) const {
        const VariableTable::Entry& e = table_.entries[static_cast<std::size_t>(position)];
        e.text();
        return e;
    }

    // Moves the whole table into `saved` and leaves this one empty; and back.
    void saveTo(SavedVarTable& saved);
    void restoreFrom(SavedVarTable& saved);

    // The table set aside by the `Variablen` command (function calls keep their own).
    SavedVarTable saved;
    // State of the substitution and the assignment command.
    SubstState subst;

    // Set when a write was refused because the table is full; cleared by whoever reports it.
    bool overflow = false;

  private:
    // The entry of `name`, made empty when missing; null when the table is full.
    VariableTable::Entry* entryFor(std::string_view name);
    // The entry `ref` names, through its remembered position when that still holds; null when
    // the name is missing (and `create` is false) or the table is full.
    VariableTable::Entry* entryFor(VarRef& ref, bool create);
    static AddResult addTo(VariableTable::Entry& e, double step);

    VariableTable table_;
    // Changes whenever table_ becomes another table, so remembered positions expire.
    std::uint64_t epoch_;
};

// Reads a number the way the platform's locale-aware conversion does on a German system:
// "," is the decimal separator, "." groups thousands, blanks around are allowed. False when
// the text is not a number.
bool readLocaleNumber(std::string_view text, double& out);

}  // namespace orbek
