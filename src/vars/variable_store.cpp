// The variable table.
#include "vars/variable_store.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/number_text.h"
#include "base/text.h"

namespace orbek {

std::size_t FoldedHash::operator()(std::string_view s) const noexcept {
    // FNV-1a over the upper-cased bytes: names that differ only in letter case hash alike.
    std::size_t h = 14695981039346656037ull;
    for (char c : s) {
        // The cast to unsigned char keeps cp1252 bytes above 127 from sign-extending before they
        // are mixed into the hash.
        h ^= static_cast<unsigned char>(upperChar(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    // The index needs this to agree with FoldedHash: any two names it calls equal must hash alike,
    // or one variable could get two entries.
    return equalsNoCase(a, b);
}

namespace {
// Epochs are unique across every store of the process, so a position remembered for one
// runtime's table can never pass for one of another.
std::uint64_t nextTableEpoch() {
    // Atomic, so stores on different threads never draw the same epoch. The counter starts at 0
    // and is pre-incremented, so the first epoch is 1 and a VarRef's epoch 0 ("not found yet")
    // matches no store.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Whole numbers below 10^15 format to plain digits that read back as exactly the same number;
// only they may live as a shadow. Negative zero formats as "0", which reads back as +0.
bool shadowable(double v) {
    // Examples: 3.0 passes; 2.5 fails the trunc test; 1e15 fails the bound; -0.0 fails and is
    // stored as its text instead.
    return std::fabs(v) < 1e15 && v == std::trunc(v) && !(v == 0.0 && std::signbit(v));
}
}  // namespace

VariableTable::Entry* VariableStore::entryFor(std::string_view name) {
    auto it = table_.index.find(name);
    if (it != table_.index.end()) {
        VariableTable::Entry& e = table_.entries[static_cast<std::size_t>(it->second)];
        // Writing "ZAHL" after "Zahl" keeps the one entry and respells it "ZAHL". The name is not
        // trimmed: writes take it exactly as given.
        if (e.name != name) e.name.assign(name);
        return &e;
    }
    // count() leaves out the empty position 0, so the refusal comes once 32767 names exist;
    // nothing is added and only the flag records it.
    if (table_.count() >= kMaxVariables) {
        overflow = true;
        return nullptr;
    }
    // The size before the push is the new entry's index, so the first name gets position 1.
    const auto position = static_cast<std::int32_t>(table_.entries.size());
    // Growing the vector may reallocate: Entry pointers handed out earlier are only good until the
    // next new name, while positions stay valid.
    table_.entries.push_back({std::string(name), std::string()});
    table_.index.emplace(std::string(name), position);
    return &table_.entries.back();
}

// A name like " a" is read as "a" but written as " a", so no position is remembered for it.
VarRef::VarRef(std::string_view n) : name(n), remembers(trimView(n).size() == n.size()) {}

VariableStore::VariableStore() : epoch_(nextTableEpoch()) {}

VariableTable::Entry* VariableStore::entryFor(VarRef& ref, bool create) {
    if (ref.epoch == epoch_) {
        // No bounds check: a matching epoch proves the position came from this very table, and
        // every way of emptying or replacing the table draws a new epoch.
        VariableTable::Entry& e = table_.entries[static_cast<std::size_t>(ref.position)];
        // A write in other letter case changed the spelling; this write brings its own back.
        if (create && e.name != ref.name) e.name.assign(ref.name);
        return &e;
    }
    VariableTable::Entry* e = nullptr;
    if (create) {
        e = entryFor(ref.name);
    } else {
        auto it = table_.index.find(trimView(ref.name));
        if (it != table_.index.end()) e = &table_.entries[static_cast<std::size_t>(it->second)];
    }
    // A missed read remembers nothing, so a name created later is found on the next use.
    if (!e || !ref.remembers) return e;
    ref.epoch = epoch_;
    // The pointer's distance from the vector's start is the entry's position.
    ref.position = static_cast<std::int32_t>(e - table_.entries.data());
    return e;
}

bool VariableStore::SetVar(VarRef& ref, std::string_view value) {
    VariableTable::Entry* e = entryFor(ref, true);
    if (!e) return false;
    e->value.assign(value);
    // A text write drops the shadow and any pending formatting, so the new text is the only value.
    e->hasNumber = false;
    e->textPending = false;
    return true;
}

bool VariableStore::SetNumber(VarRef& ref, double value) {
    // Such numbers go in as text through the name path; the ref's remembered position is neither
    // used nor updated.
    if (!shadowable(value)) return SetVar(ref.name, formatNumber(value));
    VariableTable::Entry* e = entryFor(ref, true);
    if (!e) return false;
    e->number = value;
    e->hasNumber = true;
    // The stored text is now stale; text() formats it from the shadow on the first read.
    e->textPending = true;
    return true;
}

bool VariableStore::numberOf(VarRef& ref, double& out) {
    const VariableTable::Entry* e = entryFor(ref, false);
    if (!e || !e->hasNumber) return false;
    out = e->number;
    return true;
}

const std::string* VariableStore::find(VarRef& ref) {
    const VariableTable::Entry* e = entryFor(ref, false);
    // text() may format the shadow here, which is why a read needs the non-const entry path.
    return e ? &e->text() : nullptr;
}

bool VariableStore::SetVar(std::string_view name, std::string_view value) {
    VariableTable::Entry* e = entryFor(name);
    if (!e) return false;
    e->value.assign(value);
    e->hasNumber = false;
    e->textPending = false;
    return true;
}

bool VariableStore::SetNumber(std::string_view name, double value) {
    if (!shadowable(value)) return SetVar(name, formatNumber(value));
    VariableTable::Entry* e = entryFor(name);
    if (!e) return false;
    e->number = value;
    e->hasNumber = true;
    e->textPending = true;
    return true;
}

bool VariableStore::numberOf(std::string_view name, double& out) const {
    // Reads trim the name and remember nothing.
    auto it = table_.index.find(trimView(name));
    if (it == table_.index.end()) return false;
    const VariableTable::Entry& e = table_.entries[static_cast<std::size_t>(it->second)];
    if (!e.hasNumber) return false;
    out = e.number;
    return true;
}

const std::string* VariableStore::find(std::string_view name) const {
    auto it = table_.index.find(trimView(name));
    return it == table_.index.end() ? nullptr
                                    : &table_.entries[static_cast<std::size_t>(it->second)].text();
}

std::string VariableStore::GetVar(std::string_view name) const {
    const std::string* v = find(name);
    return v ? *v : std::string();
}

AddResult VariableStore::AddToVar(std::string_view name, double step) {
    auto it = table_.index.find(trimView(name));
    // A missing name gives 0 with ok true and creates no entry.
    if (it == table_.index.end()) return {0.0, true};
    return addTo(table_.entries[static_cast<std::size_t>(it->second)], step);
}

AddResult VariableStore::AddToVar(VarRef& ref, double step) {
    VariableTable::Entry* e = entryFor(ref, false);
    return e ? addTo(*e, step) : AddResult{0.0, true};
}

AddResult VariableStore::addTo(VariableTable::Entry& e, double step) {
    double current = 0;
    if (e.hasNumber)
        current = e.number;
    else if (!readLocaleNumber(e.value, current))
        return {0.0, false};
    // Rounding to 15 decimals removes the binary remainder of sums such as 0,1 + 0,2. Whole
    // sums (every counting loop) have none and skip the detour through text.
    double sum = current + step;
    // Example: 0,1 + 0,2 gives 0.30000000000000004, printed as "0.300000000000000" and read back
    // as 0.3. Infinities and NaN skip the detour.
    if (sum != std::trunc(sum) && std::isfinite(sum)) {
        char buf[400];  // the longest fixed form of a double with 15 decimals fits
        const auto printed =
            std::to_chars(buf, buf + sizeof buf, sum, std::chars_format::fixed, 15);
        if (printed.ec == std::errc()) std::from_chars(buf, printed.ptr, sum);
    }
    if (shadowable(sum)) {
        e.number = sum;
        e.hasNumber = true;
        e.textPending = true;
    } else {
        e.value = formatNumber(sum);
        e.hasNumber = false;
        e.textPending = false;
    }
    return {sum, true};
}

void VariableStore::ClearVars() {
    epoch_ = nextTableEpoch();
    // resize(1) keeps the empty entry at position 0; the new epoch expires every remembered
    // position.
    table_.entries.resize(1);
    table_.index.clear();
}

void VariableStore::saveTo(SavedVarTable& savedTable) {
    savedTable.table = std::move(table_);
    savedTable.held = true;
    // The fresh table again holds only position 0.
    table_ = VariableTable{};
    epoch_ = nextTableEpoch();
}

void VariableStore::restoreFrom(SavedVarTable& savedTable) {
    table_ = std::move(savedTable.table);
    savedTable.table = VariableTable{};
    savedTable.held = false;
    // The restored table gets a new epoch too, so positions remembered before saveTo are looked up
    // anew rather than trusted.
    epoch_ = nextTableEpoch();
}

bool readLocaleNumber(std::string_view text, double& out) {
    std::string_view s = trimView(text);
    // Plain whole numbers, the usual content of counters, are read without a copy.
    if (!s.empty() && s.size() <= 15) {
        // Fast path: an optional minus and only digits, e.g. "-42" gives -42. At most 15
        // characters cannot overflow int64. A lone "-" or "+5" falls through to the general path.
        std::size_t k = (s[0] == '-') ? 1 : 0;
        if (k < s.size()) {
            std::int64_t v = 0;
            for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) v = v * 10 + (s[k] - '0');
            if (k == s.size()) {
                out = static_cast<double>(s[0] == '-' ? -v : v);
                return true;
            }
        }
    }
    std::string digits;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) digits += s[i++];
    bool any = false, decimal = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            any = true;
        } else if (c == '.' && !decimal) {
            // Dots are dropped anywhere before the comma: "1.234,5" becomes "1234.5". A dot after
            // the comma ends the digits, and the check below then rejects it.
            continue;  // thousands separator
        } else if (c == ',' && !decimal) {
            digits += '.';
            decimal = true;
        } else {
            break;
        }
    }
    if (!any) return false;
    // "1,5E3" becomes "1.5e3", that is 1500. The exponent needs at least one digit.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        const std::size_t first = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp += s[j++];
        if (j == first) return false;
        digits += exp;
        i = j;
    }
    // Anything left over, such as "12abc", makes the whole text no number.
    if (i != s.size()) return false;
    const char* first = digits.data();
    if (*first == '+') ++first;  // from_chars takes no plus sign
    // from_chars, unlike strtod, ignores the C locale, which Qt sets from the environment.
    if (std::from_chars(first, digits.data() + digits.size(), out).ec != std::errc()) return false;
    return std::isfinite(out);
}

}  // namespace orbek
