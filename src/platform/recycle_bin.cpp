// Moving entries into the freedesktop trash of the user.
#include "platform/recycle_bin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_attributes.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

// The trash info file wants the original path percent-encoded like a URL path.
std::string percentEncoded(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

}  // namespace

std::string recycleBinFolder() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/Trash";
    const char* h = std::getenv("HOME");
    return std::string(h && *h ? h : "/tmp") + "/.local/share/Trash";
}

int moveToRecycleBin(const std::string& linuxPath) {
    struct stat st {};
    if (::lstat(linuxPath.c_str(), &st) != 0) return errno;
    if (isDriveRoot(linuxPath)) return EPERM;
    const std::string trash = recycleBinFolder();
    if (!makeFolders(trash + "/files") || !makeFolders(trash + "/info")) return EACCES;
    std::string original = absolutePath(linuxPath);
    while (original.size() > 1 && original.back() == '/') original.pop_back();
    const std::string leaf = original.substr(original.rfind('/') + 1);
    // The info file is created exclusively first: it reserves the name in the trash.
    for (int n = 1; n < 10000; ++n) {
        const std::string name = n == 1 ? leaf : leaf + "." + std::to_string(n);
        const std::string info = trash + "/info/" + name + ".trashinfo";
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        char when[32];
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &tm);
        const std::string text =
            "[Trash Info]\nPath=" + percentEncoded(original) + "\nDeletionDate=" + when + "\n";
        const bool written =
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        const std::string target = trash + "/files/" + name;
        struct stat exists {};
        if (!written || ::lstat(target.c_str(), &exists) == 0) {
            ::unlink(info.c_str());
            if (!written) return EIO;
            continue;
        }
        if (::rename(linuxPath.c_str(), target.c_str()) != 0) {
            const int err = errno;
            ::unlink(info.c_str());
            return err;
        }
        return 0;
    }
    return EEXIST;
}

}  // namespace orbek
