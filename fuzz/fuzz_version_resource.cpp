// Fuzz target: the version-string reader of PE files on whole files. Whatever the headers claim,
// a value is at most the 99 characters that fit the window after its name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/version_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::string_view name : {"ProductVersion", "FileVersion", "CompanyName", "x"})
        if (orbek::versionStringOf(bytes, name).size() > 99) std::abort();
    return 0;
}
