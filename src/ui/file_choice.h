// The texts of the file chooser: its filter list and its result for several files.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp1252.h"

namespace orbek {

// The filter pair of an empty filter value.
inline constexpr Cp1252Literal kAllFilesDescription{"Alle Dateien"};
inline constexpr std::string_view kAllFilesPattern = "*.*";

// A filter value as (description, patterns) pairs: entries separated by "\", an entry
// "description=patterns" or just "patterns" (then also its description); patterns separated
// by ";". An empty value gives the single pair "Alle Dateien" / "*.*".
std::vector<std::pair<std::string, std::string>> parseFileFilters(std::string_view value);

// The result of a choice of several files: the folder and each name, every part in double
// quotes, the parts joined by ";". A single file is its plain full path.
std::string multipleFilesResult(std::string_view folder, const std::vector<std::string>& names);

}  // namespace orbek
