// Windows attributes in the extended attribute "user.orbek.attrib", or in a small store file
// keyed by device and inode where extended attributes are not supported.
#include "platform/file_attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

constexpr const char* kXattrName = "user.orbek.attrib";
bool fallbackOnly = false;

using InodeKey = std::pair<unsigned long long, unsigned long long>;

std::string storePath() {
    std::string data;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        data = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        data = std::string(h) + "/.local/share";
    else
        data = "/tmp";
    return data + "/orbek/attributes";
}

// The store file: one line "device inode bits" per entry. Reading it is cached and done again
// only when the file changed (another process may write it), so that asking for the attributes
// of an ordinary file costs one stat.
std::map<InodeKey, int> parseStore(const std::string& text);

std::map<InodeKey, int> loadStore() {
    struct Cache {
        bool valid = false;
        struct stat seen {};
        std::map<InodeKey, int> entries;
    };
    static Cache cache;
    const std::string path = storePath();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        cache.valid = false;
        return {};
    }
    if (cache.valid && st.st_ino == cache.seen.st_ino && st.st_size == cache.seen.st_size &&
        st.st_mtim.tv_sec == cache.seen.st_mtim.tv_sec &&
        st.st_mtim.tv_nsec == cache.seen.st_mtim.tv_nsec)
        return cache.entries;
    const auto text = readWholeFile(path);
    if (!text) return {};
    cache.entries = parseStore(*text);
    cache.seen = st;
    cache.valid = true;
    return cache.entries;
}

std::map<InodeKey, int> parseStore(const std::string& text) {
    std::map<InodeKey, int> m;
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        unsigned long long dev = 0, ino = 0;
        int bits = 0;
        if (std::sscanf(text.substr(b, e - b).c_str(), "%llu %llu %d", &dev, &ino, &bits) == 3)
            m[{dev, ino}] = bits;
        b = e + 1;
    }
    return m;
}

int saveStore(const std::map<InodeKey, int>& m) {
    std::string out;
    for (const auto& [k, bits] : m)
        out += std::to_string(k.first) + ' ' + std::to_string(k.second) + ' ' +
               std::to_string(bits) + '\n';
    const std::string path = storePath();
    makeFolders(path.substr(0, path.rfind('/')));
    return replaceFileAtomically(path, out);
}

InodeKey keyOf(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

// The stored bits, or -1 when none are stored.
int storedBits(const std::string& path, const struct stat& st) {
    if (!fallbackOnly) {
        char buf[16];
        const ssize_t n = ::getxattr(path.c_str(), kXattrName, buf, sizeof buf - 1);
        if (n > 0) {
            buf[n] = 0;
            return std::atoi(buf) & winattr::Stored;
        }
        // The file system keeps attributes and this entry has none: nothing is stored, since
        // the store is written only where the attribute cannot be.
        if (n < 0 && errno == ENODATA) return -1;
        // Otherwise the store may know the entry: it was written while the attribute was
        // unavailable (another file system, or a symbolic link).
    }
    const auto m = loadStore();
    const auto it = m.find(keyOf(st));
    return it == m.end() ? -1 : it->second & winattr::Stored;
}

bool statEntry(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0 || ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

namespace detail {
void useAttributeFallbackOnly(bool on) { fallbackOnly = on; }
}  // namespace detail

int readAttributes(const std::string& linuxPath) {
    struct stat st {};
    if (!statEntry(linuxPath, st)) return -1;
    const bool folder = S_ISDIR(st.st_mode);
    int bits = storedBits(linuxPath, st);
    if (bits < 0) bits = folder ? 0 : winattr::Archive;
    if ((st.st_mode & S_IWUSR) == 0) bits |= winattr::ReadOnly;
    if (folder) bits |= winattr::Folder;
    return bits;
}

int writeAttributes(const std::string& linuxPath, int bits) {
    pathFactsChanged();
    struct stat st {};
    if (!statEntry(linuxPath, st)) return ENOENT;
    bits &= winattr::Stored;
    if (!S_ISLNK(st.st_mode)) {
        const mode_t mode =
            (bits & winattr::ReadOnly) ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
        if ((mode & 07777) != (st.st_mode & 07777) && ::chmod(linuxPath.c_str(), mode & 07777) != 0)
            return errno;
    }
    const std::string text = std::to_string(bits);
    if (!fallbackOnly &&
        ::setxattr(linuxPath.c_str(), kXattrName, text.data(), text.size(), 0) == 0) {
        return 0;
    }
    auto m = loadStore();
    m[keyOf(st)] = bits;
    return saveStore(m);
}

bool isWriteProtected(const std::string& linuxPath) {
    const int a = readAttributes(linuxPath);
    return a >= 0 && (a & winattr::ReadOnly) != 0;
}

void markChanged(const std::string& linuxPath) {
    const int a = readAttributes(linuxPath);
    if (a >= 0 && (a & winattr::Archive) == 0) writeAttributes(linuxPath, a | winattr::Archive);
}

void forgetAttributes(const std::string& linuxPath) {
    struct stat st {};
    if (::lstat(linuxPath.c_str(), &st) != 0) return;
    auto m = loadStore();
    if (m.erase(keyOf(st)) > 0) saveStore(m);
}

}  // namespace orbek
