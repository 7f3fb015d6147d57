// Version strings ("ProductVersion", "FileVersion", "CompanyName" …) of Windows programs, read
// the simple way the runtime always read them: find the ".rsrc" section through the section
// table and search its raw bytes for the name as UTF-16 text. Nothing in the file is trusted.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orbek {

// Reads up to `n` bytes at `offset`; fewer (or none) past the end.
using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t n)>;

struct ResourceSection {
    std::uint64_t position = 0;  // file position of the raw data
    std::uint32_t size = 0;      // raw size as the section table gives it
};

// The resource section of a file of `length` bytes, or nothing when the file is no PE file or
// has none.
std::optional<ResourceSection> findResourceSection(const ReadAt& read, std::uint64_t length);

// `GetVInfo`: the value after the first occurrence of `name` + NUL (letter case ignored) in the
// section, read as 16-bit characters; one alignment NUL is skipped, and the value must end
// within 100 characters. "" when the name is missing or the value cannot be read.
std::string versionValue(const ReadAt& read, const ResourceSection& section, std::string_view name);

// Both steps on a whole file in memory, and on a file on disk (Linux path).
std::string versionStringOf(std::string_view file, std::string_view name);
std::string fileVersionString(const std::string& linuxPath, std::string_view name);

}  // namespace orbek
