// Mount table, statvfs and the /dev/disk links behind the drive queries.
#include "platform/volume_info.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orbek {

namespace {

// Undoes the octal escapes of the mount table ("\040" for a blank).
std::string unescapeOctal(const std::string& s) {
    // Worked example: in "/mnt/My\040Disk" the backslash is followed by "040", strtol reads it in
    // base 8 as 32 (a blank), and i skips the three digits, giving "/mnt/My Disk"; only the first
    // digit after the backslash is tested before decoding.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 3).c_str(), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Undoes udev's "\x20" escapes in /dev/disk/by-label names.
std::string unescapeHex(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
            // Worked example: "My\x20Disk" turns the two digits after "\x" into 0x20, a blank; i
            // advances by 3 so that the loop's ++i lands just past them.
            out += static_cast<char>(std::strtol(s.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Returns "" when the path cannot be resolved, and every caller in this file treats "" as failure.
std::string realPath(const std::string& p) {
    char buf[PATH_MAX];
    return ::realpath(p.c_str(), buf) ? std::string(buf) : std::string();
}

// The name in /dev/disk/<folder> whose link leads to `device`; "" when none does.
std::string diskLinkName(const std::string& folder, const std::string& device) {
    // The device and each link are both resolved, so a source given through another symlink still
    // matches the same kernel node; the first match in readdir order wins.
    const std::string dev = realPath(device);
    if (dev.empty()) return {};
    std::string found;
    if (DIR* d = ::opendir(("/dev/disk/" + folder).c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            if (realPath("/dev/disk/" + folder + "/" + e->d_name) == dev) {
                found = e->d_name;
                break;
            }
        }
        ::closedir(d);
    }
    return found;
}

bool startsWithPath(const std::string& path, const std::string& prefix) {
    // A prefix must end at a component boundary: "/mnt/data" holds "/mnt/data" and "/mnt/data/x"
    // but not "/mnt/database".
    if (prefix == "/") return true;
    return path.compare(0, prefix.size(), prefix) == 0 &&
           (path.size() == prefix.size() || path[prefix.size()] == '/');
}

bool removableDevice(const std::string& device) {
    const std::string dev = realPath(device);
    // Only nodes under /dev are looked up in sysfs; an unresolvable device resolves to "" and so
    // also gives false.
    if (dev.rfind("/dev/", 0) != 0) return false;
    std::string name = dev.substr(5);
    // A partition's disk: sdb1 → sdb, mmcblk0p1 → mmcblk0.
    for (int tries = 0; tries < 2; ++tries) {
        std::ifstream in("/sys/block/" + name + "/removable");
        int v = 0;
        if (in >> v) return v == 1;
        while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
        if (!name.empty() && name.back() == 'p') name.pop_back();
    }
    return false;
}

}  // namespace

std::optional<MountEntry> mountOf(const std::string& linuxPath) {
    // Resolving first lets a symlinked path be compared with the real mount points listed in
    // mountinfo.
    const std::string path = realPath(linuxPath);
    if (path.empty()) return std::nullopt;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    std::optional<MountEntry> best;
    while (std::getline(in, line)) {
        // id parent major:minor root mountpoint options [optional…] - type source superoptions
        std::istringstream f(line);
        std::string id, parent, dev, root, point, options, word;
        f >> id >> parent >> dev >> root >> point >> options;
        // Skips the variable number of optional fields up to the "-" separator, after which come
        // the type and the source.
        while (f >> word && word != "-") {
        }
        MountEntry e;
        f >> e.type >> e.device;
        e.mountPoint = unescapeOctal(point);
        e.device = unescapeOctal(e.device);
        if (!startsWithPath(path, e.mountPoint)) continue;
        // The longest mount point wins; among equal ones the later (it covers the earlier).
        if (!best || e.mountPoint.size() >= best->mountPoint.size()) best = e;
    }
    return best;
}

int driveKind(const std::string& linuxRoot) {
    struct stat st {};
    if (linuxRoot.empty() || ::stat(linuxRoot.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return drivekind::NoRoot;
    // The type checks below come before the removable test, so a tmpfs or network mount never
    // reaches the sysfs lookup.
    const auto m = mountOf(linuxRoot);
    if (!m) return drivekind::Unknown;
    const std::string& t = m->type;
    if (t == "tmpfs" || t == "ramfs") return drivekind::RamDisk;
    if (t == "nfs" || t == "nfs4" || t == "cifs" || t == "smb3" || t == "smbfs" ||
        t == "fuse.sshfs" || t == "sshfs" || t == "9p" || t == "afs")
        return drivekind::Remote;
    if (t == "iso9660" || t == "udf") return drivekind::CdRom;
    if (removableDevice(m->device)) return drivekind::Removable;
    return drivekind::Fixed;
}

bool volumeSize(const std::string& linuxPath, std::uint64_t& total, std::uint64_t& free) {
    struct statvfs v {};
    if (linuxPath.empty() || ::statvfs(linuxPath.c_str(), &v) != 0) return false;
    // The counts are in f_frsize units and are widened before multiplying: 1,000,000 blocks of
    // 4096 bytes is 4,096,000,000 bytes, more than 32 bits hold.
    total = static_cast<std::uint64_t>(v.f_blocks) * v.f_frsize;
    free = static_cast<std::uint64_t>(v.f_bfree) * v.f_frsize;
    return true;
}

std::string windowsFileSystemName(const std::string& t) {
    if (t == "vfat" || t == "msdos") return "FAT32";
    if (t == "ntfs" || t == "ntfs3" || t == "fuseblk") return "NTFS";
    if (t == "exfat") return "exFAT";
    if (t == "iso9660") return "CDFS";
    // Any other type is shown in upper case: "ext4" becomes "EXT4".
    std::string out = t;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::uint32_t serialFromUuid(const std::string& uuid) {
    std::string hex;
    for (char c : uuid) {
        if (c == '-') continue;
        // A non-hex character before eight digits are collected gives 0, as does an empty id.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
        hex += c;
        // Stopping at eight digits keeps the value within 32 bits: "ABCD-1234" yields "ABCD1234",
        // which is 0xABCD1234.
        if (hex.size() == 8) break;
    }
    if (hex.empty()) return 0;
    return static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
}

std::optional<VolumeDescription> describeVolume(const std::string& linuxPath) {
    struct statvfs v {};
    if (linuxPath.empty() || ::statvfs(linuxPath.c_str(), &v) != 0) return std::nullopt;
    VolumeDescription d;
    // Case-preserved names, Unicode names, access rights; read-only volumes say so.
    constexpr std::uint32_t kCasePreserved = 0x2, kUnicode = 0x4, kAcls = 0x8, kReadOnly = 0x80000;
    // Every volume reports these three bits; only the read-only bit depends on the mount.
    d.flags = kCasePreserved | kUnicode | kAcls;
    if (v.f_flag & ST_RDONLY) d.flags |= kReadOnly;
    if (const auto m = mountOf(linuxPath)) {
        d.fileSystem = windowsFileSystemName(m->type);
        // Sources outside /dev (tmpfs, network shares) have no /dev/disk links, so their label
        // stays "" and their serial stays 0.
        if (m->device.rfind("/dev/", 0) == 0) {
            // The link name carries udev's escapes, so "My\x20Disk" becomes "My Disk".
            d.label = unescapeHex(diskLinkName("by-label", m->device));
            d.serial = serialFromUuid(diskLinkName("by-uuid", m->device));
        }
    }
    return d;
}

}  // namespace orbek
