// Fuzz target: the icon reader of PE files. Every icon group it reports must come out as a
// well-formed one-image .ico file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/pe_icons.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int groups = orbek::countPeIcons(bytes);
    for (int i = 0; i <= groups && i < 8; ++i)
        for (int want : {16, 32, 48}) {
            const auto ico = orbek::extractPeIcon(bytes, i, want);
            if (!ico) continue;
            if (i >= groups) std::abort();  // a group beyond the count
            if (ico->size() < 22 || ico->compare(0, 6, std::string_view("\0\0\1\0\1\0", 6)) != 0)
                std::abort();
        }
    return 0;
}
