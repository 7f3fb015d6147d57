// Folder listings.
#include "interp/dir_listing.h"

#include "base/text.h"
#include "base/wildcard.h"
#include "platform/file_attributes.h"
#include "platform/find_entries.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

// Entries of a folder (script path) with their attributes, "." and ".." left out, sorted.
// Hidden and system entries are listed too; the callers filter on the attributes.
std::vector<FoundEntry> readFolder(std::string_view folder) {
    const std::string pattern = folder.empty() ? std::string("*") : joinScriptPath(folder, "*");
    return findEntries(pattern, winattr::Hidden | winattr::System | winattr::Folder);
}

std::size_t lastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

std::string joinScriptPath(std::string_view folder, std::string_view name) {
    return joinPath(folder, name);
}

std::vector<std::string> listMatches(std::string_view patterns, const ListRequest& request) {
    std::vector<std::string> out;
    std::string folder;  // carried over to patterns without a folder part
    std::size_t b = 0;
    while (b <= patterns.size()) {
        std::size_t e = patterns.find(';', b);
        if (e == std::string_view::npos) e = patterns.size();
        const std::string_view piece = trimView(patterns.substr(b, e - b));
        b = e + 1;
        if (piece.empty()) continue;
        std::string_view pattern = piece;
        const std::size_t sep = lastSeparator(piece);
        if (sep != std::string_view::npos) {
            folder = std::string(piece.substr(0, sep + 1));
            pattern = piece.substr(sep + 1);
        } else if (piece.size() >= 2 && piece[1] == ':') {
            folder = std::string(piece.substr(0, 2));
            pattern = piece.substr(2);
        }
        if (pattern.empty()) pattern = "*";
        for (const FoundEntry& en : readFolder(folder)) {
            if ((en.attributes & attr::Folder) && !request.foldersToo) continue;
            if ((en.attributes & request.required) != request.required) continue;
            if (!matchFileWildcard(pattern, en.name)) continue;
            out.push_back(request.fullPath ? folder + en.name : en.name);
            if (request.firstOnly) break;
        }
    }
    return out;
}

std::vector<std::string> listSubfolders(std::string_view folder, bool fullPath) {
    std::vector<std::string> out;
    for (const FoundEntry& en : readFolder(folder))
        if (en.attributes & attr::Folder)
            out.push_back(fullPath ? joinScriptPath(folder, en.name) : en.name);
    return out;
}

}  // namespace orbek
