// List values and list targets.
#include "ui/list_values.h"

#include <cmath>

#include "base/number_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "ui/list_fill.h"
#include "ui/list_system.h"
#include "ui/window_core.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

// A position from a script (from 1) as a 0-based index; -1 when it is no whole number in range.
int indexOf(Runtime& rt, const ListSystem& ls, int e, std::string_view text) {
    // The position is an expression; it is rounded half to even (2.5 gives 2), so "3" in a list of
    // 5 gives index 2.
    const double v = Rechne(rt, text);
    if (!std::isfinite(v)) return -1;
    const double n = roundHalfEven(v);
    if (n < 1 || n > ls.count(e)) return -1;
    return static_cast<int>(n) - 1;
}

// The number after a key word: "TEXT3" or "TEXT(3)" give "3".
std::string_view numberPart(std::string_view rest) {
    rest = trimView(rest);
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')')
        rest = rest.substr(1, rest.size() - 2);
    return rest;
}

// A value outside the 32-bit range becomes 0 rather than being clamped; NaN and infinity also give
// 0.
std::int32_t dataOf(double v) {
    if (!std::isfinite(v)) return 0;
    const double r = roundHalfEven(v);
    if (r >= 2147483648.0 || r < -2147483648.0) return 0;
    return static_cast<std::int32_t>(r);
}

}  // namespace

// An empty id finds nothing; a combo box wins over a list box with the same id.
int findList(WindowSystem& ws, int w, std::string_view id) {
    if (id.empty()) return 0;
    if (int e = findElementOfKind(ws, w, ElementKind::Combo, id)) return e;
    return findElementOfKind(ws, w, ElementKind::List, id);
}

// Only the current entry changes (no marks); the first entry starting with the prefix, letter case
// ignored, is taken.
bool selectByPrefix(ListSystem& ls, int e, std::string_view prefix) {
    const std::vector<std::string> all = ls.texts(e);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (startsWithNoCase(all[i], prefix)) {
            ls.setCurrent(e, static_cast<int>(i));
            return true;
        }
    }
    return false;
}

// Both sides are upper-cased before likeMatch, so the wildcard search ignores letter case; the
// answer counts from 1, and 0 means no match.
int searchList(const ListSystem& ls, int e, std::string_view pattern) {
    const std::string p = upper(pattern);
    const std::vector<std::string> all = ls.texts(e);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (likeMatch(upper(all[i]), p)) return static_cast<int>(i) + 1;
    return 0;
}

std::string listDefaultValue(const ListSystem& ls, int e) {
    // With no current entry this gives "0".
    return std::to_string(ls.current(e) + 1);
}

std::optional<std::string> readListItem(Runtime& rt, const ListSystem& ls, int e,
                                        std::string_view item) {
    // NAME(x): x between the first "(" and the next ")".
    std::string name(item);
    std::string x;
    bool hasArgument = false;
    if (const std::size_t open = item.find('('); open != std::string_view::npos) {
        const std::size_t close = item.find(')', open + 1);
        x = std::string(item.substr(
            open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
        name = std::string(item.substr(0, open));
        if (close != std::string_view::npos) name += item.substr(close + 1);
        hasArgument = true;
    }
    if (name == "?" || name == "ANZAHL") return std::to_string(ls.count(e));
    if (name == "LISTE") {
        std::string out;
        const std::vector<std::string> all = ls.texts(e);
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (i) out += "\r\n";
            out += all[i];
        }
        return out;
    }
    if (name == "MARKIERT") {
        const int i = indexOf(rt, ls, e, x);
        // Marks answer "-1" for set and "0" otherwise, also for positions out of range.
        return std::string(i >= 0 && ls.selected(e, i) ? "-1" : "0");
    }
    if (name == "EXTRA") {
        const int i = indexOf(rt, ls, e, x);
        return i >= 0 ? std::to_string(ls.data(e, i)) : std::string("0");
    }
    if (name == "SUCHE") {
        const int at = searchList(ls, e, x);
        // No match answers the empty text, not "0".
        return at > 0 ? std::to_string(at) : std::string();
    }
    if (name == "TEXT") {
        // TEXT without an argument is a combo box's text or a list box's current entry.
        if (!hasArgument) return ls.currentText(e);
        const int i = indexOf(rt, ls, e, x);
        return i >= 0 ? ls.text(e, i) : std::string();
    }
    if (name.size() > 4 && name.compare(0, 4, "TEXT") == 0 && !hasArgument) {
        const int i = indexOf(rt, ls, e, std::string_view(name).substr(4));
        return i >= 0 ? ls.text(e, i) : std::string();
    }
    // A plain position: its selection mark.
    if (!name.empty() && !hasArgument &&
        name.find_first_not_of("0123456789") == std::string::npos && name.size() < 10) {
        const long n = std::stol(name);
        if (n >= 1 && n <= ls.count(e))
            return std::string(ls.selected(e, static_cast<int>(n) - 1) ? "-1" : "0");
    }
    return std::nullopt;
}

// Answers true for every key it knows, even when nothing changed, and false for an unknown key.
bool setListTarget(Runtime& rt, ListSystem& ls, int e, std::string_view key,
                   std::string_view value) {
    // The current entry takes the first line and the other lines are inserted after it: current 2
    // and "a" CR LF "b" make entry 2 "a" and a new entry 3 "b". With no current entry nothing
    // changes.
    if (key.empty()) {
        const int cur = ls.current(e);
        if (cur < 0) return true;
        const std::vector<std::string> lines = listLines(value);
        ls.setText(e, cur, lines.front());
        for (std::size_t i = 1; i < lines.size(); ++i)
            ls.insert(e, cur + static_cast<int>(i), lines[i]);
        return true;
    }
    if (key == "TEXT") {
        if (ls.isCombo(e))
            ls.setComboText(e, value);
        else
            selectByPrefix(ls, e, value);
        return true;
    }
    // The new entries have data 0 and no marks, and none is current.
    if (key == "LISTE") {
        std::vector<ListEntry> entries;
        for (std::string& line : listLines(value)) entries.push_back({std::move(line), 0, false});
        ls.replaceAll(e, entries, -1);
        return true;
    }
    // The exact key "TEXT" was handled above, so here TEXT is followed by a position.
    if (key.rfind("TEXT", 0) == 0) {
        const int i = indexOf(rt, ls, e, numberPart(key.substr(4)));
        if (i >= 0) ls.setText(e, i, value);
        return true;
    }
    if (key.rfind("EXTRA", 0) == 0) {
        const int i = indexOf(rt, ls, e, numberPart(key.substr(5)));
        if (i >= 0) ls.setData(e, i, dataOf(Rechne(rt, value)));
        return true;
    }
    if (key.rfind("MARKIERT", 0) == 0) {
        const int i = indexOf(rt, ls, e, numberPart(key.substr(8)));
        // Any nonzero value sets the mark; 0 clears it.
        if (i >= 0) ls.setSelected(e, i, Rechne(rt, value) != 0);
        return true;
    }
    return false;
}

}  // namespace orbek
