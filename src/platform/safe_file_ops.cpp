// Guarded removal, copying and renaming of files and folders.
#include "platform/safe_file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") out.push_back(n);
    }
    ::closedir(d);
    return out;
}

std::string joined(const std::string& dir, const std::string& name) {
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

int copyData(int in, int out) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += w;
        }
    }
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    struct stat x {
    }, y{};
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

int removeEntry(const std::string& linuxPath) {
    struct stat st {};
    if (::lstat(linuxPath.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) return ::unlink(linuxPath.c_str()) == 0 ? 0 : errno;
    if (isDriveRoot(linuxPath)) return EPERM;
    if (isWriteProtected(linuxPath)) return EACCES;
    forgetAttributes(linuxPath);
    if (S_ISDIR(st.st_mode)) return ::rmdir(linuxPath.c_str()) == 0 ? 0 : errno;
    return ::unlink(linuxPath.c_str()) == 0 ? 0 : errno;
}

int removeTree(const std::string& linuxPath, bool honourReadOnly) {
    struct stat st {};
    if (::lstat(linuxPath.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) return ::unlink(linuxPath.c_str()) == 0 ? 0 : errno;
    if (isDriveRoot(linuxPath)) return EPERM;
    if (!honourReadOnly && isWriteProtected(linuxPath)) {
        const int a = readAttributes(linuxPath);
        writeAttributes(linuxPath, a & ~winattr::ReadOnly);
    }
    if (S_ISDIR(st.st_mode)) {
        for (const std::string& n : entriesOf(linuxPath))
            if (const int err = removeTree(joined(linuxPath, n), honourReadOnly)) return err;
    }
    return removeEntry(linuxPath);
}

int copyFileSafe(const std::string& from, const std::string& to) {
    struct stat src {};
    if (::stat(from.c_str(), &src) != 0) return errno;
    if (S_ISDIR(src.st_mode)) return EISDIR;
    struct stat dst {};
    if (::stat(to.c_str(), &dst) == 0) {
        // Checked before anything is opened: opening the destination for writing would
        // truncate the source when both are the same file.
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) return EBUSY;
        if (S_ISDIR(dst.st_mode)) return EISDIR;
        if (isWriteProtected(to)) return EACCES;
    }
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    std::string temp = to + ".orbek-XXXXXX";
    const int out = ::mkstemp(temp.data());
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = copyData(in, out);
    ::close(in);
    if (!err && ::fchmod(out, src.st_mode & 07777) != 0) err = errno;
    if (!err) {
        const timespec times[2] = {src.st_atim, src.st_mtim};
        ::futimens(out, times);
    }
    if (::close(out) != 0 && !err) err = errno;
    if (!err && ::rename(temp.c_str(), to.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(temp.c_str());
        return err;
    }
    const int a = readAttributes(from);
    writeAttributes(to, (a < 0 ? 0 : a) | winattr::Archive);
    return 0;
}

int copyTree(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return errno;
    if (S_ISLNK(st.st_mode)) {
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(from.c_str(), target.data(), target.size());
        if (n < 0) return errno;
        target.resize(static_cast<std::size_t>(n));
        return ::symlink(target.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    if (!S_ISDIR(st.st_mode)) return copyFileSafe(from, to);
    char a[PATH_MAX], b[PATH_MAX];
    const std::string parent =
        to.substr(0, to.find_last_of('/') == std::string::npos ? 0 : to.find_last_of('/'));
    if (::realpath(from.c_str(), a) && ::realpath(parent.empty() ? "." : parent.c_str(), b)) {
        const std::string src = std::string(a) + "/";
        const std::string dst = std::string(b) + "/";
        if (dst.compare(0, src.size(), src) == 0) return EINVAL;
    }
    if (::mkdir(to.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    for (const std::string& n : entriesOf(from))
        if (const int err = copyTree(joined(from, n), joined(to, n))) return err;
    return 0;
}

int renameNoReplace(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return errno;
    if (sameFile(from, to)) {
        // Only the spelling changes (or nothing at all).
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // The file system cannot rename without replacing: check, then rename.
        struct stat existing {};
        if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
        if (::rename(from.c_str(), to.c_str()) == 0) return 0;
        err = errno;
    }
    if (err == EXDEV && S_ISREG(st.st_mode)) {
        struct stat existing {};
        if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
        if (const int c = copyFileSafe(from, to)) return c;
        return ::unlink(from.c_str()) == 0 ? 0 : errno;
    }
    return err;
}

}  // namespace orbek
