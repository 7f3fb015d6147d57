// Icons inside Windows programs and libraries (.exe, .dll): a small reader of the resource
// section of a PE file. It trusts nothing in the file: every offset and count is checked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbek {

// The icon group number `index` (from 0, in the order of the resource directory) of the PE
// file `file`, as the bytes of an .ico file holding the one image of that group that is
// nearest to `size` × `size` pixels (deepest colours first). Nothing when the file is no PE
// file, has no such group, or any part of it is out of bounds.
std::optional<std::string> extractPeIcon(std::string_view file, int index, int size = 32);

// The number of icon groups the file holds (0 for anything that is not a PE file).
int countPeIcons(std::string_view file);

}  // namespace orbek
