// Where new entries of the list command go: the sorted, unique and positioned insertion of
// entries into a list, worked out on plain texts before the list itself is touched.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbek {

struct ListFillOptions {
    bool unique = false;      // U: skip entries already present (letter case ignored)
    bool alphabetic = false;  // S: insert sorted, letter case ignored
    bool numeric = false;     // T: insert sorted by numeric value (wins over S)
    bool descending = false;  // 3: with S or T, the other way round
    int insertAt = 0;         // B: insert at this position (from 1) while the list is that long
};

// The list after adding `added` to `existing`: each value is an index into `existing` (0 and
// up) or, as -(k + 1), the index k into `added`. The old entries keep their order. Each new
// entry goes where inserting it alone would put it: before the first entry that sorts after it
// (S, T), at position n (B), else at the end. `numberOf` gives an entry's numeric value (T).
std::vector<int> planListFill(const std::vector<std::string>& existing,
                              const std::vector<std::string>& added, const ListFillOptions& options,
                              const std::function<double(std::string_view)>& numberOf);

// The key by which entries sort when letter case is ignored: upper case, with accented
// letters next to their plain letter (Ä with A, ß as SS), so that "Äpfel" sorts among the A.
std::string listSortKey(std::string_view text);

// Lines of the list command's text: split at CR LF (or a lone LF); an empty text is one empty
// entry.
std::vector<std::string> listLines(std::string_view text);

}  // namespace orbek
