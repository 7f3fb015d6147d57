// CreateFolderTree and DeleteFolderTree.
#include "sys/folder_tree.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/text.h"
#include "interp/errors.h"
#include "platform/file_attributes.h"
#include "platform/safe_file_ops.h"
#include "platform/win_path.h"
#include "sys/file_ops_texts.h"

namespace orbek {

namespace {

bool isSep(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool CreateFolderTree(std::string_view path) {
    std::string p(path);
    if (p.size() >= 2 && p[1] == ':' && (p.size() == 2 || !isSep(p[2])))
        p.insert(p.begin() + 2, '\\');
    if (p.empty() || !isSep(p.back())) p += '\\';
    const bool unc = p.size() >= 2 && isSep(p[0]) && isSep(p[1]);
    // A Linux path ("/home/…") has its first component after the root; Windows paths start
    // creating from the fourth character.
    const bool linuxPath = p[0] == '/' && !unc;
    std::size_t from = unc ? 2 : (linuxPath ? 1 : 3);
    bool serverSkipped = !unc;
    for (std::size_t i = from; i < p.size(); ++i) {
        if (!isSep(p[i])) continue;
        if (!serverSkipped) {
            serverSkipped = true;
            continue;
        }
        const std::string native = nativePath(p.substr(0, i + 1));
        if (::mkdir(native.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(nativePath(p).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFolderTree(Runtime& rt, std::string_view path, bool withFiles) {
    if (trimView(path).empty()) {
        RaiseError(rt, filetext::kNoFolderToDelete.view(), filetext::kWhenDeletingFolder.view(),
                   false);
        return false;
    }
    std::string native = nativePath(path);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0) return false;
    if (isDriveRoot(native)) return false;
    // A link to a folder is removed itself; what it points to is never touched.
    if (S_ISLNK(st.st_mode)) return ::unlink(native.c_str()) == 0;
    if (!S_ISDIR(st.st_mode)) return false;

    std::vector<std::string> files, folders;
    if (DIR* d = ::opendir(native.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            const std::string full = native + "/" + n;
            struct stat est {};
            if (::lstat(full.c_str(), &est) != 0) continue;
            if (S_ISDIR(est.st_mode)) {
                folders.push_back(full);
            } else {
                if (!S_ISLNK(est.st_mode)) writeAttributes(full, winattr::Normal);
                files.push_back(full);
            }
        }
        ::closedir(d);
    }
    if (withFiles)
        for (const std::string& f : files)
            if (removeEntry(f) != 0) return false;
    for (const std::string& f : folders)
        if (!DeleteFolderTree(rt, f, withFiles)) return false;
    forgetAttributes(native);
    return ::rmdir(native.c_str()) == 0;
}

}  // namespace orbek
