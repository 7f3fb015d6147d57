// Folder path checks of the folder form.
#include "ui/folder_path_check.h"

#include <string_view>

#include "base/text.h"

namespace orbek {

namespace {

// Characters that no folder name may hold (the separators are checked where they do not
// separate).
constexpr std::string_view kBadInName = "/*?\"<>|";

// Every component after `from`, split at `separator`, free of the bad characters.
bool componentsValid(const std::string& path, std::size_t from, char separator) {
    for (std::size_t i = from; i < path.size(); ++i) {
        const char c = path[i];
        if (c == separator) continue;
        if (kBadInName.find(c) != std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

bool checkFolderPath(std::string& path, const FolderPathRules& r) {
    path = trim(path);
    if (!path.empty() && path[0] == '\\' && (path.size() < 2 || path[1] != '\\'))
        path = r.defaultDrive + path;
    if (r.mustExist || r.mustNotExist) {
        const bool exists = r.folderExists && r.folderExists(path);
        if (r.mustExist && !exists) return false;
        if (r.mustNotExist && exists) return false;
    }
    if (path.find_first_of("*?") != std::string::npos) return false;
    if (!path.empty() && path[0] == '/') return componentsValid(path, 1, '/');
    const bool network = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
    if (!network) {
        if (path.size() < 2 || path[1] != ':') return false;
        if (path.size() > 2 && path[2] != '\\') path.insert(2, 1, '\\');
        if (path.find("\\\\") != std::string::npos) return false;
        if (!r.driveReady || !r.driveReady(upperChar(path[0]))) return false;
    }
    if (path.size() == 3 && !network) return true;
    return componentsValid(path, 3, '\\');
}

}  // namespace orbek
