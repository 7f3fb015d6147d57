// Whole-file replacement by temporary file, fsync and rename; whole-file reads.
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orbek {

namespace {

// "a/b" gives "a", "/x" gives "/", and a bare name gives "."; this folder is flushed after the
// rename.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Loops over short writes and retries calls interrupted by a signal; any other error returns false
// with errno left from write.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int replaceFileAtomically(const std::string& linuxPath, const std::string& bytes) {
    const std::string folder = folderOf(linuxPath);
    // The temporary file sits next to the target so the rename stays within one file system;
    // mkostemp replaces the six X with a unique suffix.
    std::string temp = linuxPath + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;

    // mkostemp creates 0600; the replacement must keep what the user gave the original.
    mode_t mode = 0644;
    struct stat st {};
    if (::stat(linuxPath.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and restored at once; 0644 with
        // mask 022 stays 0644, with 077 it becomes 0600.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // Each step runs only while all before it succeeded, and the first errno is kept; close runs
    // in every case so the descriptor is released.
    int err = 0;
    if (::fchmod(fd, mode) != 0) err = errno;
    if (err == 0 && !writeAll(fd, bytes)) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), linuxPath.c_str()) != 0) err = errno;
    // On failure the temporary file is removed and the target keeps its old content.
    if (err != 0) {
        ::unlink(temp.c_str());
        return err;
    }
    // The rename itself is durable only once the folder is flushed too.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or flush the folder does not change the result.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return 0;
}

int readRegularFile(const std::string& linuxPath, std::string& out) {
    out.clear();
    // Non-blocking, so that a FIFO without a writer does not stop the open.
    const int fd = ::open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = ENODEV;
    if (err != 0) {
        ::close(fd);
        return err;
    }
    // The size only reserves space; reading continues until read returns 0.
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A read error leaves out empty, never partial.
    if (err != 0) out.clear();
    return err;
}

std::optional<std::string> readWholeFile(const std::string& linuxPath) {
    std::string out;
    if (readRegularFile(linuxPath, out) != 0) return std::nullopt;
    return out;
}

bool makeFolders(const std::string& linuxFolder) {
    // Creates each prefix ending before a '/', then the whole path; starting at 1 skips the empty
    // prefix of an absolute path, so "/a/b" creates "/a", then "/a/b". mkdir errors such as an
    // existing folder are ignored; only the final stat decides.
    for (std::size_t i = 1; i <= linuxFolder.size(); ++i)
        if (i == linuxFolder.size() || linuxFolder[i] == '/')
            ::mkdir(linuxFolder.substr(0, i).c_str(), 0755);
    struct stat st {};
    return ::stat(linuxFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace orbek
