// The label lines of the loaded program, upper-cased once: jumps, calls and every event look
// labels up, and the program does not change between loads (external functions are appended
// and removed again, which changes its size or storage).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orbek {

struct LabelIndex {
    const void* data = nullptr;  // the program's line storage and size the index was built for
    std::size_t size = 0;
    std::unordered_map<std::string, int> lastByName;  // upper-cased name -> its last line
    std::vector<std::pair<std::string, int>> labels;  // every label, last line first
};

}  // namespace orbek
