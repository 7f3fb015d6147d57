// The file kept open for appending between `DateiSchreiben … |A` lines.
#include "sys/held_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win_path.h"

namespace orbek {

bool HeldAppend::tryAppend(std::string_view scriptPath, std::string_view bytes, int& err) {
    if (fd_ < 0 || scriptPath != scriptPath_ || generation_ != pathFactsGeneration()) return false;
    // Another program may have renamed, deleted or replaced the file since the last line.
    struct stat st{};
    if (::stat(linuxPath_.c_str(), &st) != 0 || st.st_dev != dev_ || st.st_ino != ino_) {
        release();
        return false;
    }
    err = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            release();
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void HeldAppend::hold(std::string_view scriptPath, const std::string& linuxPath) {
    release();
    const int fd = ::open(linuxPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    scriptPath_.assign(scriptPath);
    linuxPath_ = linuxPath;
    generation_ = pathFactsGeneration();
}

void HeldAppend::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    scriptPath_.clear();
    linuxPath_.clear();
}

}  // namespace orbek
