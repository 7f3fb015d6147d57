// Folder enumeration with Windows attribute masks.
#include "platform/find_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/cp1252.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "platform/file_attributes.h"
#include "platform/win_path.h"

namespace orbek {

std::string folderPart(std::string_view path) {
    const std::size_t sep = path.find_last_of("\\/");
    if (sep != std::string_view::npos) return std::string(path.substr(0, sep + 1));
    if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2));
    return {};
}

std::vector<FoundEntry> findEntries(std::string_view pattern, int mask) {
    std::vector<FoundEntry> out;
    const std::string folder = folderPart(pattern);
    std::string leaf(pattern.substr(folder.size()));
    if (leaf.empty()) leaf.assign(1, '*');
    std::string dir = folder.empty() ? std::string(".") : nativePath(folder);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    if (dir.back() != '/') dir += '/';
    const bool wild = hasWildcards(leaf);
    const int excluded = (winattr::Hidden | winattr::System | winattr::Folder) & ~mask;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        const std::string shown = utf8ToCp1252(n);
        if (wild ? !matchFileWildcard(leaf, shown) : !equalsNoCase(leaf, shown)) continue;
        const std::string full = dir + n;
        struct stat lst {};
        if (::lstat(full.c_str(), &lst) != 0) continue;
        struct stat st = lst;
        const bool link = S_ISLNK(lst.st_mode);
        if (link && ::stat(full.c_str(), &st) != 0) st = lst;
        FoundEntry f;
        f.name = shown;
        f.attributes = readAttributes(full);
        if (f.attributes < 0) f.attributes = 0;
        if (f.attributes & excluded) continue;
        f.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
        f.written = st.st_mtim;
        f.link = link;
        out.push_back(std::move(f));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const FoundEntry& a, const FoundEntry& b) {
        return compareNoCase(a.name, b.name) < 0;
    });
    return out;
}

}  // namespace orbek
