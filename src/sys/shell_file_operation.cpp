// ShellFileOperation on Linux: the copy and delete the shell offers, with the recycle bin as the
// freedesktop trash. No confirmation is asked: scripts run it for their own files.
#include "sys/shell_file_operation.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "base/cp1252.h"
#include "base/wildcard.h"
#include "platform/atomic_file.h"
#include "platform/file_attributes.h"
#include "platform/find_entries.h"
#include "platform/recycle_bin.h"
#include "platform/safe_file_ops.h"
#include "platform/system_error.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

// Drops one trailing backslash or slash, but never from a one-character path, so "\" and "/" stay
// as they are while "C:\dir\" becomes "C:\dir".
std::string withoutTrailingSeparator(std::string_view p) {
    std::string s(p);
    if (s.size() > 1 && (s.back() == '\\' || s.back() == '/')) s.pop_back();
    return s;
}

// stat follows symbolic links, so a link to a folder counts as a folder; a path that stat cannot
// reach is not a folder.
bool isFolder(const std::string& linuxPath) {
    struct stat st {};
    return ::stat(linuxPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int ShellFileOperation(Runtime&, int operation, std::string_view sourceText,
                       std::string_view destinationText, int flags) {
    const std::string source = withoutTrailingSeparator(sourceText);
    const std::string destination = withoutTrailingSeparator(destinationText);
    if (source.empty()) return systemErrorNumber(ENOENT);
    const std::string folder = folderPart(source);
    std::vector<std::string> sources;
    // Only the part after the folder is tested, so wildcards in folder components are taken
    // literally.
    if (hasWildcards(source.substr(folder.size()))) {
        for (const FoundEntry& e :
             findEntries(source, winattr::Hidden | winattr::System | winattr::Folder))
            sources.push_back(nativePath(folder + e.name));
        // A pattern with no match fails here, while a plain missing source is left to the copy or
        // delete to report.
        if (sources.empty()) return systemErrorNumber(ENOENT);
    } else {
        sources.push_back(nativePath(source));
    }
    if (operation == shellop::Delete) {
        for (const std::string& s : sources) {
            const int err =
                (flags & shellop::AllowUndo) ? moveToRecycleBin(s) : removeTree(s, false);
            if (err) return systemErrorNumber(err);
        }
        return 0;
    }
    // NoConfirmation is never read; any operation other than Delete or Copy, or a Copy without
    // destination, is EINVAL.
    if (operation != shellop::Copy || destination.empty()) return systemErrorNumber(EINVAL);
    std::string dest = nativePath(destination);
    // Several sources, or a destination folder that exists, take the sources inside it.
    const bool intoFolder = sources.size() > 1 || isFolder(dest);
    // With several sources a missing destination folder is created; one source to a missing
    // destination is copied under that name.
    if (intoFolder && !isFolder(dest) && !makeFolders(dest)) return systemErrorNumber(ENOENT);
    for (const std::string& s : sources) {
        const std::string target =
            intoFolder ? dest + "/" + s.substr(s.find_last_of('/') + 1) : dest;
        if (const int err = copyTree(s, target)) return systemErrorNumber(err);
    }
    return 0;
}

}  // namespace orbek
