// Providers of logical disks (the drive table with statvfs and /proc/mounts) and network
// adapters (/sys/class/net, getifaddrs, /proc/net/route, /etc/resolv.conf).
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "base/text.h"
#include "platform/win_path.h"
#include "platform/wmi_sources.h"

namespace orbek::wmisrc {

namespace {

// The mount that holds a path: the longest mount point of /proc/mounts that is a prefix of it.
void mountOf(const std::string& path, std::string& device, std::string& type) {
    // Lines read "device mountpoint type options ..."; a, b and c are the first three spaces.
    // device and type stay untouched when no line matches, e.g. when /proc/mounts is unreadable.
    const std::string mounts = readAll("/proc/mounts");
    std::size_t best = 0;
    std::size_t pos = 0;
    while (pos < mounts.size()) {
        std::size_t end = mounts.find('\n', pos);
        if (end == std::string::npos) end = mounts.size();
        const std::string line = mounts.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t a = line.find(' '), b = line.find(' ', a + 1), c = line.find(' ', b + 1);
        if (a == std::string::npos || b == std::string::npos || c == std::string::npos) continue;
        const std::string point = line.substr(a + 1, b - a - 1);
        // A point matches when equal to the path, when it is "/", or when it prefixes the path at
        // a '/' boundary, so "/home" covers "/home/u" but not "/homework".
        const bool under = path == point || point == "/" ||
                           (path.size() > point.size() &&
                            path.compare(0, point.size(), point) == 0 && path[point.size()] == '/');
        // The longest point wins; with ">=" a later line of equal length replaces an earlier one,
        // so the last mount listed on a point is chosen.
        if (under && point.size() >= best) {
            best = point.size();
            device = line.substr(0, a);
            type = line.substr(b + 1, c - b - 1);
        }
    }
}

// stat follows symlinks, so a link to a folder counts as a folder.
bool isFolder(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One row per drive letter from A to Z in order, each mapped to a folder by nativePath.
std::vector<WmiRow> logicalDisks() {
    std::vector<WmiRow> rows;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string var = std::string("ORBEK_DRIVE_") + letter;
        // A variable that is present but empty does not count as set.
        const bool set = std::getenv(var.c_str()) && *std::getenv(var.c_str());
        const std::string root = nativePath(std::string(1, letter) + ":\\");
        // C: and Z: are always there; other letters when set or when their folder exists.
        if (!(letter == 'C' || letter == 'Z' || set) && !isFolder(root)) continue;
        struct statvfs fs {};
        // C: and Z: are listed even without a folder; statvfs then fails and FileSystem, Size and
        // FreeSpace are null.
        const bool known = ::statvfs(root.c_str(), &fs) == 0;
        std::string device, type;
        char resolved[4096];
        // realpath resolves links so the mount lookup sees the real location; on failure the
        // unresolved root is used.
        mountOf(::realpath(root.c_str(), resolved) ? resolved : root, device, type);
        // e.g. "ext4" becomes "EXT4".
        for (char& c : type) c = upperChar(c);
        const std::string id = std::string(1, letter) + ":";
        // Size counts all blocks but FreeSpace only f_bavail, the blocks free to unprivileged
        // users; with f_frsize 4096 and 1000 such blocks FreeSpace is 4096000. VolumeName is the
        // mount's device, "" rather than null when nothing matched.
        rows.push_back({
            WmiValue::text(id),                     // DeviceID
            WmiValue::text(id),                     // Name
            WmiValue::text(id),                     // Caption
            WmiValue::number(3),                    // DriveType (3 local disk)
            WmiValue::number(12),                   // MediaType (12 fixed disk)
            known ? text(type) : WmiValue::none(),  // FileSystem
            known ? WmiValue::number(static_cast<long long>(fs.f_blocks) *
                                     static_cast<long long>(fs.f_frsize))
                  : WmiValue::none(),  // Size
            known ? WmiValue::number(static_cast<long long>(fs.f_bavail) *
                                     static_cast<long long>(fs.f_frsize))
                  : WmiValue::none(),  // FreeSpace
            text(device),              // VolumeName
            text(root),                // ProviderName (the folder)
        });
    }
    return rows;
}

// addresses and masks are parallel: masks[i] belongs to addresses[i].
struct Adapter {
    std::vector<std::string> addresses, masks;
};

// Starting at the first newline skips the header line. Each line begins with interface,
// destination and gateway in hex; only default routes (destination 0) with a nonzero gateway
// count, in file order.
std::vector<std::string> gateways(const std::string& iface) {
    std::vector<std::string> out;
    const std::string route = readAll("/proc/net/route");
    std::size_t pos = route.find('\n');
    // pos always sits on a newline; the text after a final newline is an empty line that sscanf
    // rejects before pos becomes npos.
    while (pos != std::string::npos && pos < route.size()) {
        std::size_t end = route.find('\n', pos + 1);
        const std::string line =
            route.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
        pos = end;
        char name[64] = {};
        unsigned dest = 0, gw = 0;
        if (std::sscanf(line.c_str(), "%63s %x %x", name, &dest, &gw) == 3 && iface == name &&
            dest == 0 && gw != 0) {
            in_addr a{};
            // The kernel prints the in_addr value as stored, so the parsed number goes into s_addr
            // without a byte swap.
            a.s_addr = gw;
            // inet_ntoa returns a static buffer, copied into the vector at once.
            out.push_back(::inet_ntoa(a));
        }
    }
    return out;
}

// Takes the first word after "nameserver" on each line that starts with it, in file order; lines
// with nothing after the keyword are skipped.
std::vector<std::string> dnsServers() {
    std::vector<std::string> out;
    const std::string conf = readAll("/etc/resolv.conf");
    std::size_t pos = 0;
    while (pos < conf.size()) {
        std::size_t end = conf.find('\n', pos);
        if (end == std::string::npos) end = conf.size();
        std::string line = conf.substr(pos, end - pos);
        pos = end + 1;
        // rfind at position 0 is a starts-with test, so indented or commented lines do not match.
        if (line.rfind("nameserver", 0) != 0) continue;
        // 10 is the length of "nameserver".
        std::size_t b = line.find_first_not_of(" \t", 10);
        if (b == std::string::npos) continue;
        const std::size_t e = line.find_first_of(" \t", b);
        out.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
    }
    return out;
}

// Interfaces and their indexes come from if_nameindex, addresses from getifaddrs keyed by name;
// one row per interface, ordered by index through the set of (index, name) pairs.
std::vector<WmiRow> networkAdapters() {
    std::vector<WmiRow> rows;
    std::set<std::pair<long long, std::string>> ifaces;  // by index
    if (struct if_nameindex* list = ::if_nameindex()) {
        for (auto* i = list; i->if_index != 0 && i->if_name; ++i)
            ifaces.insert({static_cast<long long>(i->if_index), i->if_name});
        ::if_freenameindex(list);
    }
    std::map<std::string, Adapter> addrs;
    ifaddrs* all = nullptr;
    if (::getifaddrs(&all) == 0) {
        for (ifaddrs* a = all; a; a = a->ifa_next) {
            if (!a->ifa_addr || !a->ifa_name) continue;
            const int family = a->ifa_addr->sa_family;
            // Only IPv4 and IPv6 entries are kept; others, such as link-layer ones, are skipped.
            if (family != AF_INET && family != AF_INET6) continue;
            char buf[INET6_ADDRSTRLEN] = {}, mask[INET6_ADDRSTRLEN] = {};
            const void* src = family == AF_INET
                                  ? static_cast<const void*>(
                                        &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr)
                                  : static_cast<const void*>(
                                        &reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr);
            ::inet_ntop(family, src, buf, sizeof buf);
            // IPv4 masks are kept in dotted form.
            if (a->ifa_netmask && family == AF_INET)
                ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_netmask)->sin_addr,
                            mask, sizeof mask);
            else if (a->ifa_netmask) {
                // Windows gives the prefix length for IPv6 addresses.
                int bits = 0;
                for (unsigned char byte :
                     reinterpret_cast<sockaddr_in6*>(a->ifa_netmask)->sin6_addr.s6_addr)
                    for (int k = 0; k < 8; ++k) bits += (byte >> k) & 1;
                // Counting set bits gives the prefix length of a contiguous mask:
                // ffff:ffff:ffff:ffff:: gives 64.
                std::snprintf(mask, sizeof mask, "%d", bits);
            }
            // operator[] creates the adapter's entry on its first address.
            Adapter& ad = addrs[a->ifa_name];
            // IPv4 addresses come first, as Windows lists them.
            const auto at = family == AF_INET ? ad.addresses.begin() +
                                                    static_cast<long>(std::count_if(
                                                        ad.addresses.begin(), ad.addresses.end(),
                                                        [](const std::string& s) {
                                                            // IPv6 text always contains ':' and IPv4 text never
                                                            // does.
                                                            return s.find(':') == std::string::npos;
                                                        }))
                                              : ad.addresses.end();
            // IPv4 goes right after the existing IPv4 entries and IPv6 at the end, so for [v4a,
            // v6a] a new IPv4 address lands at index 1. The offset is taken before inserting so
            // the mask goes to the same index.
            const auto offset = at - ad.addresses.begin();
            ad.addresses.insert(at, buf);
            ad.masks.insert(ad.masks.begin() + offset, mask);
        }
        ::freeifaddrs(all);
    }
    // Read once and given to each enabled adapter.
    const std::vector<std::string> dns = dnsServers();
    for (const auto& [index, name] : ifaces) {
        std::string mac;
        // An unreadable address file leaves mac empty, and an all-zero address is reported as
        // null.
        readLine("/sys/class/net/" + name + "/address", mac);
        for (char& c : mac) c = upperChar(c);
        const auto it = addrs.find(name);
        // An interface counts as IP-enabled when getifaddrs gave it any IPv4 or IPv6 address.
        const bool enabled = it != addrs.end() && !it->second.addresses.empty();
        // Gateways are looked up per interface whether or not it is enabled.
        const std::vector<std::string> gw = gateways(name);
        rows.push_back({
            WmiValue::number(index),  // Index
            WmiValue::number(index),  // InterfaceIndex
            text(name),               // Description
            text(name),               // Caption
            text(name),               // SettingID
            mac.empty() || mac == "00:00:00:00:00:00" ? WmiValue::none()
                                                      : WmiValue::text(mac),    // MACAddress
            WmiValue::truth(enabled),                                           // IPEnabled
            enabled ? WmiValue::list(it->second.addresses) : WmiValue::none(),  // IPAddress
            enabled ? WmiValue::list(it->second.masks) : WmiValue::none(),      // IPSubnet
            gw.empty() ? WmiValue::none() : WmiValue::list(gw),                 // DefaultIPGateway
            enabled && !dns.empty() ? WmiValue::list(dns)
                                    : WmiValue::none(),  // DNSServerSearchOrder
            text(hostName()),                            // DNSHostName
        });
    }
    return rows;
}

}  // namespace

// The four properties marked true are those whose rows hold lists; property order must match the
// value order in the row builders.
std::vector<WmiClass> storageNetworkClasses() {
    using P = WmiProperty;
    std::vector<WmiClass> v;
    v.push_back({"Win32_LogicalDisk",
                 {P{"DeviceID"}, P{"Name"}, P{"Caption"}, P{"DriveType", cim::Uint32},
                  P{"MediaType", cim::Uint32}, P{"FileSystem"}, P{"Size", cim::Uint64},
                  P{"FreeSpace", cim::Uint64}, P{"VolumeName"}, P{"ProviderName"}},
                 logicalDisks});
    v.push_back({"Win32_NetworkAdapterConfiguration",
                 {P{"Index", cim::Uint32}, P{"InterfaceIndex", cim::Uint32}, P{"Description"},
                  P{"Caption"}, P{"SettingID"}, P{"MACAddress"}, P{"IPEnabled", cim::Boolean},
                  P{"IPAddress", cim::String, true}, P{"IPSubnet", cim::String, true},
                  P{"DefaultIPGateway", cim::String, true},
                  P{"DNSServerSearchOrder", cim::String, true}, P{"DNSHostName"}},
                 networkAdapters});
    return v;
}

}  // namespace orbek::wmisrc
