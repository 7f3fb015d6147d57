// Folder enumeration as the Windows directory search does it: a wildcard pattern in the last
// component, an attribute mask that admits hidden, system and folder entries, and the
// attributes, size and write time of every entry.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace orbek {

struct FoundEntry {
    std::string name;    // cp1252, as stored
    int attributes = 0;  // winattr bits; a link to a folder counts as a folder
    std::uint64_t size = 0;
    timespec written{};
    bool link = false;  // a symbolic link: never descended into when deleting
};

// The folder part of a script path: up to and including the last "\" or "/", else the drive
// ("X:"), else "".
std::string folderPart(std::string_view path);

// Entries of the pattern's folder whose name matches its last component ("*", "?", no case);
// a pattern ending in a separator lists every entry. An entry that is hidden, system or a
// folder is listed only when `mask` holds that bit. "." and ".." are never listed. Sorted
// case-insensitively, which is the directory order scripts see.
std::vector<FoundEntry> findEntries(std::string_view pattern, int mask);

}  // namespace orbek
