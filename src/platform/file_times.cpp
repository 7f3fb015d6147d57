// File times: statx for the birth time, utimensat for write and access times, and the extended
// attribute "user.orbek.created" for a creation time set by a script.
#include "platform/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace orbek {

namespace {

constexpr const char* kCreatedXattr = "user.orbek.created";

timespec fromStatx(const struct statx_timestamp& t) {
    timespec r{};
    r.tv_sec = static_cast<time_t>(t.tv_sec);
    r.tv_nsec = static_cast<long>(t.tv_nsec);
    return r;
}

std::optional<timespec> storedCreation(const std::string& path) {
    char buf[48];
    const ssize_t n = ::getxattr(path.c_str(), kCreatedXattr, buf, sizeof buf - 1);
    if (n <= 0) return std::nullopt;
    buf[n] = 0;
    long long sec = 0;
    long nsec = 0;
    if (std::sscanf(buf, "%lld.%ld", &sec, &nsec) < 1) return std::nullopt;
    timespec t{};
    t.tv_sec = static_cast<time_t>(sec);
    t.tv_nsec = nsec;
    return t;
}

}  // namespace

std::optional<FileTimes> readFileTimes(const std::string& linuxPath) {
    struct statx sx {};
    if (::statx(AT_FDCWD, linuxPath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        return std::nullopt;
    }
    FileTimes t;
    t.written = fromStatx(sx.stx_mtime);
    t.accessed = fromStatx(sx.stx_atime);
    if (auto c = storedCreation(linuxPath))
        t.created = *c;
    else if (sx.stx_mask & STATX_BTIME)
        t.created = fromStatx(sx.stx_btime);
    else
        t.created = t.written;
    return t;
}

int writeFileTimes(const std::string& linuxPath, const std::optional<timespec>& created,
                   const std::optional<timespec>& written,
                   const std::optional<timespec>& accessed) {
    struct stat st {};
    if (::stat(linuxPath.c_str(), &st) != 0) return errno;
    if (written || accessed) {
        timespec ts[2];
        ts[0].tv_sec = 0;
        ts[0].tv_nsec = UTIME_OMIT;
        ts[1] = ts[0];
        if (accessed) ts[0] = *accessed;
        if (written) ts[1] = *written;
        if (::utimensat(AT_FDCWD, linuxPath.c_str(), ts, 0) != 0) return errno;
    }
    if (created) {
        char buf[48];
        const int n = std::snprintf(buf, sizeof buf, "%lld.%09ld",
                                    static_cast<long long>(created->tv_sec), created->tv_nsec);
        if (::setxattr(linuxPath.c_str(), kCreatedXattr, buf, static_cast<std::size_t>(n), 0) != 0)
            return errno;
    }
    return 0;
}

}  // namespace orbek
