// Planning where the list command's new entries go.
#include "ui/list_fill.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "base/text.h"

namespace orbek {

namespace {

// The plain letter an accented cp1252 capital sorts with; 0 when it has none.
const char* plainLetters(unsigned char c) {
    if (c >= 0xC0 && c <= 0xC5) return "A";
    if (c == 0xC6) return "AE";
    if (c == 0xC7) return "C";
    if (c >= 0xC8 && c <= 0xCB) return "E";
    if (c >= 0xCC && c <= 0xCF) return "I";
    if (c == 0xD0) return "D";
    if (c == 0xD1) return "N";
    if ((c >= 0xD2 && c <= 0xD6) || c == 0xD8) return "O";
    if (c >= 0xD9 && c <= 0xDC) return "U";
    if (c == 0xDD || c == 0x9F) return "Y";
    if (c == 0xDF) return "SS";
    if (c == 0x8A) return "S";
    if (c == 0x8E) return "Z";
    if (c == 0x8C) return "OE";
    return nullptr;
}

// One entry as the sort sees it: the primary key, and the upper-cased text that orders entries
// whose primary keys are equal (A before Ä).
struct SortKey {
    std::string primary;
    std::string secondary;
    double number = 0;
};

}  // namespace

std::string listSortKey(std::string_view text) {
    const std::string up = upper(text);
    std::string key;
    key.reserve(up.size());
    for (char ch : up) {
        if (const char* plain = plainLetters(static_cast<unsigned char>(ch)))
            key += plain;
        else
            key += ch;
    }
    return key;
}

std::vector<std::string> listLines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t b = 0;
    while (true) {
        const std::size_t lf = text.find('\n', b);
        std::string_view line = text.substr(b, lf == std::string_view::npos ? lf : lf - b);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out.emplace_back(line);
        if (lf == std::string_view::npos) break;
        b = lf + 1;
    }
    return out;
}

std::vector<int> planListFill(const std::vector<std::string>& existing,
                              const std::vector<std::string>& added, const ListFillOptions& options,
                              const std::function<double(std::string_view)>& numberOf) {
    std::vector<int> order(existing.size());
    std::iota(order.begin(), order.end(), 0);

    // The new entries that stay after the uniqueness test, which also sees the new entries
    // added before them.
    std::vector<int> kept;
    kept.reserve(added.size());
    if (options.unique) {
        std::unordered_set<std::string> seen;
        seen.reserve(existing.size() + added.size());
        for (const std::string& s : existing) seen.insert(upper(s));
        for (std::size_t k = 0; k < added.size(); ++k)
            if (seen.insert(upper(added[k])).second) kept.push_back(static_cast<int>(k));
    } else {
        kept.resize(added.size());
        std::iota(kept.begin(), kept.end(), 0);
    }
    const auto source = [&](int v) -> const std::string& {
        return v >= 0 ? existing[static_cast<std::size_t>(v)]
                      : added[static_cast<std::size_t>(-v - 1)];
    };

    if (options.numeric || options.alphabetic) {
        // Keys once per entry: the numeric value or the case-free text.
        std::vector<SortKey> keys(existing.size() + added.size());
        const auto keyOf = [&](int v) -> SortKey& {
            return keys[v >= 0 ? static_cast<std::size_t>(v)
                               : existing.size() + static_cast<std::size_t>(-v - 1)];
        };
        const auto fill = [&](int v) {
            SortKey& k = keyOf(v);
            if (options.numeric) {
                k.number = numberOf ? numberOf(source(v)) : 0;
            } else {
                k.primary = listSortKey(source(v));
                k.secondary = upper(source(v));
            }
        };
        for (int v : order) fill(v);
        for (int k : kept) fill(-k - 1);
        // before(a, b): a belongs in front of b.
        const auto less = [&](const SortKey& a, const SortKey& b) {
            if (options.numeric) return a.number < b.number;
            if (a.primary != b.primary) return a.primary < b.primary;
            return a.secondary < b.secondary;
        };
        const auto before = [&](int a, int b) {
            return options.descending ? less(keyOf(b), keyOf(a)) : less(keyOf(a), keyOf(b));
        };
        bool sorted = true;
        for (std::size_t i = 1; i < order.size() && sorted; ++i)
            sorted = !before(order[i], order[i - 1]);
        if (sorted) {
            // Inserting one by one before the first entry that sorts after the new one is a
            // stable merge of the sorted list with the new entries in their order.
            std::vector<int> fresh;
            fresh.reserve(kept.size());
            for (int k : kept) fresh.push_back(-k - 1);
            std::stable_sort(fresh.begin(), fresh.end(), before);
            std::vector<int> merged;
            merged.reserve(order.size() + fresh.size());
            std::merge(order.begin(), order.end(), fresh.begin(), fresh.end(),
                       std::back_inserter(merged), before);
            return merged;
        }
        // An unsorted list: each new entry goes before the first one that sorts after it.
        for (int k : kept) {
            const int v = -k - 1;
            auto at = std::find_if(order.begin(), order.end(), [&](int e) { return before(v, e); });
            order.insert(at, v);
        }
        return order;
    }

    const std::size_t n = options.insertAt > 0 ? static_cast<std::size_t>(options.insertAt) : 0;
    std::size_t next = 0;
    // Appended while the list is shorter than n; from then on each goes to position n, so the
    // rest ends up there in reverse order.
    while (next < kept.size() && (n == 0 || order.size() < n)) order.push_back(-kept[next++] - 1);
    if (next < kept.size()) {
        std::vector<int> block;
        block.reserve(kept.size() - next);
        for (std::size_t i = kept.size(); i > next; --i) block.push_back(-kept[i - 1] - 1);
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(n - 1), block.begin(),
                     block.end());
    }
    return order;
}

}  // namespace orbek
