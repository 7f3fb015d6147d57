// Small PE files for the version-string tests: a DOS header pointing at the "PE" header, a
// section table, and the raw data of each section after it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbek::test {

struct PeSection {
    std::string name;         // up to 8 bytes
    std::string data;         // raw data, placed after the headers in this order
    bool noPosition = false;  // write 0 as the raw data position
};

std::string peFile(const std::vector<PeSection>& sections, std::uint16_t optionalHeaderSize = 224);

// ASCII text (NULs included) as UTF-16LE.
std::string utf16(std::string_view ascii);

}  // namespace orbek::test
