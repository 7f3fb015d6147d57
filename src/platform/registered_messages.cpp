// The table of registered message names: one line "NUMBER NAME" per name, guarded by flock so
// that two scripts registering at the same moment get one number.
#include "platform/registered_messages.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/instance_lock.h"

namespace orbek {

namespace {

class FileLock {
  public:
    explicit FileLock(int fd) : fd_(fd) { locked_ = fd_ >= 0 && flock(fd_, LOCK_EX) == 0; }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return locked_; }
    int fd() const { return fd_; }

  private:
    int fd_;
    bool locked_ = false;
};

bool readAll(int fd, std::string& out) {
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, static_cast<std::size_t>(n));
    }
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string registeredMessageFile() {
    const std::string folder = instanceLockFolder();
    return folder.empty() ? std::string() : folder + "/orbek-messages";
}

std::uint32_t registeredMessageNumber(std::string_view upperName, std::string_view fixedName,
                                      std::uint32_t fixedNumber) {
    if (upperName.empty() || upperName.find_first_of("\r\n") != std::string_view::npos) return 0;
    if (upperName == fixedName) return fixedNumber;
    const std::string path = registeredMessageFile();
    if (path.empty()) return 0;
    FileLock lock(::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.locked()) return 0;
    std::string table;
    if (!readAll(lock.fd(), table)) return 0;
    std::set<std::uint32_t> taken{fixedNumber};
    std::size_t at = 0;
    while (at < table.size()) {
        std::size_t end = table.find('\n', at);
        if (end == std::string::npos) end = table.size();
        const std::string_view line(table.data() + at, end - at);
        at = end + 1;
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        const std::uint32_t number = static_cast<std::uint32_t>(
            std::strtoul(std::string(line.substr(0, blank)).c_str(), nullptr, 10));
        if (number < kFirstRegisteredMessage || number > kLastRegisteredMessage) continue;
        if (line.substr(blank + 1) == upperName) return number;
        taken.insert(number);
    }
    std::uint32_t number = kFirstRegisteredMessage;
    while (number <= kLastRegisteredMessage && taken.count(number)) ++number;
    if (number > kLastRegisteredMessage) return 0;  // the table is full
    if (!writeAll(lock.fd(), std::to_string(number) + " " + std::string(upperName) + "\n"))
        return 0;
    return number;
}

}  // namespace orbek
