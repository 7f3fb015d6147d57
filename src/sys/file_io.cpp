// File access with errno results.
#include "sys/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/atomic_file.h"
#include "platform/file_attributes.h"

namespace orbek {

namespace {

// Writes everything, retrying short writes. 0 or an errno value.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int closeChecked(int fd, int err) {
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

}  // namespace

// Read-only as the file layer keeps it (enforced for root as well).
bool isReadOnlyFile(const std::string& nativePath) { return isWriteProtected(nativePath); }

namespace {
// A successful write sets the archive bit again, as Windows does for a changed file.
int changed(const std::string& nativePath, int err) {
    if (err == 0) markChanged(nativePath);
    return err;
}
}  // namespace

int readWholeFile(const std::string& nativePath, std::string& out) {
    return readRegularFile(nativePath, out);
}

int openForReading(const std::string& nativePath) {
    // Opened without blocking, so that a FIFO without a writer does not stop the script; only
    // regular files are read, because a device or a pipe may never end.
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -errno;
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = ENODEV;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        return -err;
    }
    return fd;
}

int writeFileBytes(const std::string& nativePath, std::string_view bytes, bool append) {
    if (isReadOnlyFile(nativePath)) return EACCES;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(nativePath.c_str(), flags, 0666);
    if (fd < 0) return errno;
    return changed(nativePath, closeChecked(fd, writeAll(fd, bytes)));
}

int writeFileAt(const std::string& nativePath, std::string_view bytes, std::int64_t offset) {
    if (isReadOnlyFile(nativePath)) return EACCES;
    const int fd = ::open(nativePath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const off_t at = offset < 0 ? ::lseek(fd, 0, SEEK_END) : ::lseek(fd, offset, SEEK_SET);
    if (at < 0) return closeChecked(fd, errno);
    return changed(nativePath, closeChecked(fd, writeAll(fd, bytes)));
}

int replaceFileContent(const std::string& nativePath, std::string_view bytes) {
    char resolved[PATH_MAX];
    const std::string target = ::realpath(nativePath.c_str(), resolved) ? resolved : nativePath;
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (isWriteProtected(target)) return EACCES;
    // The replacement is a new file: carry the stored Windows attributes over to it.
    const int oldBits = readAttributes(target);

    const std::size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    std::string temp = folder + "/.orbek-edit-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    int err = 0;
    if (::fchmod(fd, st.st_mode & 07777) != 0) err = errno;
    if (err == 0 && ::geteuid() == 0) (void)!::fchown(fd, st.st_uid, st.st_gid);
    if (err == 0) err = writeAll(fd, bytes);
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    err = closeChecked(fd, err);
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return err;
    }
    if (oldBits > 0) writeAttributes(target, (oldBits & winattr::Stored) | winattr::Archive);
    return changed(target, 0);
}

}  // namespace orbek
