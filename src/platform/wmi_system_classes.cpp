// Providers of the operating system, the computer, its processors, the BIOS and batteries:
// /etc/os-release, uname, /proc/meminfo, /proc/cpuinfo, /sys/class/dmi/id and
// /sys/class/power_supply.
#include <dirent.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

#include "platform/win_path.h"
#include "platform/wmi_sources.h"

namespace orbek::wmisrc {

namespace {

// Ends in '/' so file names are appended directly.
constexpr const char* kDmi = "/sys/class/dmi/id/";

// Reads KEY=value lines and returns the first value for key with one pair of matching surrounding
// quotes removed; "" when the key is absent or the file unreadable.
std::string osRelease(std::string_view key) {
    const std::string all = readAll("/etc/os-release");
    std::size_t pos = 0;
    while (pos < all.size()) {
        std::size_t end = all.find('\n', pos);
        if (end == std::string::npos) end = all.size();
        std::string_view line = std::string_view(all).substr(pos, end - pos);
        pos = end + 1;
        // Requiring '=' right after the key keeps "VERSION" from matching a "VERSION_ID=" line.
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=') {
            std::string_view v = line.substr(key.size() + 1);
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            return std::string(v);
        }
    }
    return {};
}

// Kilobyte counts as /proc/meminfo gives them.
struct Memory {
    long long totalKb = 0, availableKb = 0, swapTotalKb = 0, swapFreeKb = 0;
};

// A field missing from meminfo reads as 0.
Memory memory() {
    const std::string info = readAll("/proc/meminfo");
    return {number(field(info, "MemTotal")), number(field(info, "MemAvailable")),
            number(field(info, "SwapTotal")), number(field(info, "SwapFree"))};
}

// Uses the same digit test as processes(), but it is a separate read, so the counts may differ
// while processes come and go.
int processCount() {
    int n = 0;
    if (DIR* d = ::opendir("/proc")) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] >= '1' && e->d_name[0] <= '9') ++n;
        ::closedir(d);
    }
    return n;
}

// The uname result is ignored; the zeroed struct gives "" if the call fails.
std::string machine() {
    utsname u{};
    ::uname(&u);
    return u.machine;
}

// Only these five machine names count as 64-bit; any other, such as "i686", reports 32-bit.
bool is64Bit() {
    const std::string m = machine();
    return m == "x86_64" || m == "aarch64" || m == "ppc64le" || m == "s390x" || m == "riscv64";
}

// Name of the effective user; "" when it has no passwd entry.
std::string userName() {
    if (passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
    return {};
}

// One processor block of /proc/cpuinfo per logical processor, grouped by socket.
struct Socket {
    // vendor and model come from the socket's last block, mhz is the highest seen, logical counts
    // blocks and cores is the "cpu cores" value or else a count of blocks.
    std::string vendor, model;
    double mhz = 0;
    int cores = 0, logical = 0;
};

// Blocks are split at blank lines and keyed by "physical id"; blocks without a "processor" line
// are skipped, and without ids all blocks land in socket 0. Two sockets of four blocks each give
// two entries with logical 4.
std::map<int, Socket> sockets() {
    std::map<int, Socket> out;
    const std::string info = readAll("/proc/cpuinfo");
    std::size_t pos = 0;
    while (pos < info.size()) {
        std::size_t end = info.find("\n\n", pos);
        if (end == std::string::npos) end = info.size();
        const std::string_view block = std::string_view(info).substr(pos, end - pos);
        // Skips both newlines of the separator; past the end the loop stops.
        pos = end + 2;
        if (field(block, "processor").empty()) continue;
        const std::string id = field(block, "physical id");
        Socket& s = out[id.empty() ? 0 : static_cast<int>(number(id))];
        s.vendor = field(block, "vendor_id");
        s.model = field(block, "model name");
        if (s.model.empty()) s.model = field(block, "Model");
        // number() reads only the integer part, so "2400.500" counts as 2400.
        s.mhz = std::max(s.mhz, static_cast<double>(number(field(block, "cpu MHz"))));
        const std::string cores = field(block, "cpu cores");
        // "cpu cores" repeats the per-socket core count in each block, so it replaces; without it
        // each block adds one core.
        s.cores = cores.empty() ? s.cores + 1 : static_cast<int>(number(cores));
        ++s.logical;
    }
    return out;
}

// cpuinfo_max_freq is in kHz, so 3600000 gives 3600 MHz; only cpu0 is read, and 0 means unknown.
long long maxClockMhz() {
    std::string line;
    if (readLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", line))
        return number(line) / 1000;
    return 0;
}

std::vector<WmiRow> operatingSystem() {
    utsname u{};
    ::uname(&u);
    const Memory m = memory();
    // Falls back to "Linux" when PRETTY_NAME is absent; the file is read once for the test and
    // again for the value.
    const std::string caption =
        osRelease("PRETTY_NAME").empty() ? "Linux" : osRelease("PRETTY_NAME");
    // Memory stays in kilobytes here; the virtual totals add swap to physical memory, so 8000000
    // kB of memory and 2000000 kB of swap give 10000000.
    return {{
        text(caption),                                    // Caption
        text(caption + "|/"),                             // Name
        text(u.release),                                  // Version
        text(u.version),                                  // BuildNumber
        text(is64Bit() ? "64-bit" : "32-bit"),            // OSArchitecture
        text(hostName()),                                 // CSName
        text(osRelease("NAME")),                          // Manufacturer
        WmiValue::number(m.totalKb),                      // TotalVisibleMemorySize
        WmiValue::number(m.availableKb),                  // FreePhysicalMemory
        WmiValue::number(m.totalKb + m.swapTotalKb),      // TotalVirtualMemorySize
        WmiValue::number(m.availableKb + m.swapFreeKb),   // FreeVirtualMemory
        WmiValue::text(cimDateTime(bootTime())),          // LastBootUpTime
        WmiValue::text(cimDateTime(std::time(nullptr))),  // LocalDateTime
        WmiValue::number(processCount()),                 // NumberOfProcesses
        WmiValue::truth(true),                            // Primary
        WmiValue::number(18),                             // OSType (18: a Windows NT kind)
        WmiValue::text(WindowsFolder()),                  // WindowsDirectory (the script's view)
        WmiValue::text(SystemFolder()),                   // SystemDirectory
        WmiValue::text("C:"),                             // SystemDrive
    }};
}

std::vector<WmiRow> computerSystem() {
    const Memory m = memory();
    // NumberOfProcessors is the count of sockets, NumberOfLogicalProcessors the sum of their
    // blocks.
    const auto all = sockets();
    int logical = 0;
    for (const auto& [id, s] : all) logical += s.logical;
    char domain[256] = {};
    // A failing call, an empty name or "(none)" means no domain, reported as "WORKGROUP" with
    // PartOfDomain false.
    const bool hasDomain = ::getdomainname(domain, sizeof domain - 1) == 0 && domain[0] &&
                           std::string_view(domain) != "(none)";
    // TotalPhysicalMemory is in bytes, unlike the kilobytes of Win32_OperatingSystem.
    return {{
        text(hostName()),                                      // Name
        text(hostName()),                                      // Caption
        text(hasDomain ? domain : "WORKGROUP"),                // Domain
        WmiValue::truth(hasDomain),                            // PartOfDomain
        sysText(std::string(kDmi) + "sys_vendor"),             // Manufacturer
        sysText(std::string(kDmi) + "product_name"),           // Model
        WmiValue::number(m.totalKb * 1024),                    // TotalPhysicalMemory
        WmiValue::number(static_cast<long long>(all.size())),  // NumberOfProcessors
        WmiValue::number(logical),                             // NumberOfLogicalProcessors
        text(userName()),                                      // UserName
        text(is64Bit() ? "x64-based PC" : "X86-based PC"),     // SystemType
    }};
}

// One row per socket in ascending id order, e.g. DeviceID "CPU0"; MaxClockSpeed comes from cpufreq
// when known, else the socket's current speed.
std::vector<WmiRow> processors() {
    std::vector<WmiRow> rows;
    const long long maxMhz = maxClockMhz();
    for (const auto& [id, s] : sockets()) {
        const long long mhz = static_cast<long long>(s.mhz);
        rows.push_back({
            WmiValue::text("CPU" + std::to_string(id)),   // DeviceID
            text(s.model),                                // Name
            text(s.model),                                // Caption
            text(s.vendor),                               // Manufacturer
            WmiValue::number(s.cores),                    // NumberOfCores
            WmiValue::number(s.logical),                  // NumberOfLogicalProcessors
            WmiValue::number(maxMhz > 0 ? maxMhz : mhz),  // MaxClockSpeed
            WmiValue::number(mhz),                        // CurrentClockSpeed
            WmiValue::number(is64Bit() ? 64 : 32),        // AddressWidth
            WmiValue::number(is64Bit() ? 64 : 32),        // DataWidth
            WmiValue::number(is64Bit() ? 9 : 0),          // Architecture (9 x64, 0 x86)
        });
    }
    return rows;
}

std::vector<WmiRow> bios() {
    // There is one BIOS; fields the system does not show (or shows only to root) are null.
    const std::string dmi = kDmi;
    // One read serves the four version properties.
    WmiValue version = sysText(dmi + "bios_version");
    WmiValue date = WmiValue::none();
    std::string line;
    // Only a ten-character MM/DD/YYYY text is converted, reordered to YYYYMMDD with midnight and a
    // zero offset appended; any other length leaves ReleaseDate null.
    if (readLine(dmi + "bios_date", line) && line.size() == 10) {  // MM/DD/YYYY
        date = WmiValue::text(line.substr(6, 4) + line.substr(0, 2) + line.substr(3, 2) +
                              "000000.000000+000");
    }
    return {{
        sysText(dmi + "bios_vendor"),     // Manufacturer
        version,                          // Name
        version,                          // SMBIOSBIOSVersion
        version,                          // Version
        version,                          // Caption
        date,                             // ReleaseDate
        sysText(dmi + "product_serial"),  // SerialNumber
    }};
}

// Entries of /sys/class/power_supply in name order, dot entries excluded; only those whose type
// file reads "Battery" give rows, so mains supplies are skipped.
std::vector<WmiRow> batteries() {
    std::vector<WmiRow> rows;
    const std::string base = "/sys/class/power_supply/";
    DIR* d = ::opendir(base.c_str());
    if (!d) return rows;
    std::set<std::string> names;
    while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') names.insert(e->d_name);
    ::closedir(d);
    for (const std::string& n : names) {
        const std::string dir = base + n + "/";
        std::string type, status, capacity;
        if (!readLine(dir + "type", type) || type != "Battery") continue;
        // A missing or unlisted status, such as "Not charging", maps to 2.
        readLine(dir + "status", status);
        // Windows' codes: 1 discharging, 2 on mains, 3 fully charged, 6 charging.
        const int code = status == "Discharging" ? 1
                         : status == "Full"      ? 3
                         : status == "Charging"  ? 6
                                                 : 2;
        WmiValue charge = WmiValue::none();
        // The capacity file's number is used as given; an unreadable file leaves the charge null.
        if (readLine(dir + "capacity", capacity)) charge = WmiValue::number(number(capacity));
        // Name falls back to the directory name when model_name is unreadable.
        WmiValue model = sysText(dir + "model_name");
        rows.push_back({
            text(n),                       // DeviceID
            model.null ? text(n) : model,  // Name
            WmiValue::number(code),        // BatteryStatus
            charge,                        // EstimatedChargeRemaining
            WmiValue::text("OK"),          // Status
        });
    }
    return rows;
}

}  // namespace

// Five classes, each with the function that builds its rows; each row's values must keep the order
// of its class's properties.
std::vector<WmiClass> systemClasses() {
    using P = WmiProperty;
    std::vector<WmiClass> v;
    v.push_back({"Win32_OperatingSystem",
                 {P{"Caption"}, P{"Name"}, P{"Version"}, P{"BuildNumber"}, P{"OSArchitecture"},
                  P{"CSName"}, P{"Manufacturer"}, P{"TotalVisibleMemorySize", cim::Uint64},
                  P{"FreePhysicalMemory", cim::Uint64}, P{"TotalVirtualMemorySize", cim::Uint64},
                  P{"FreeVirtualMemory", cim::Uint64}, P{"LastBootUpTime", cim::DateTime},
                  P{"LocalDateTime", cim::DateTime}, P{"NumberOfProcesses", cim::Uint32},
                  P{"Primary", cim::Boolean}, P{"OSType", cim::Uint16}, P{"WindowsDirectory"},
                  P{"SystemDirectory"}, P{"SystemDrive"}},
                 operatingSystem});
    v.push_back(
        {"Win32_ComputerSystem",
         {P{"Name"}, P{"Caption"}, P{"Domain"}, P{"PartOfDomain", cim::Boolean}, P{"Manufacturer"},
          P{"Model"}, P{"TotalPhysicalMemory", cim::Uint64}, P{"NumberOfProcessors", cim::Uint32},
          P{"NumberOfLogicalProcessors", cim::Uint32}, P{"UserName"}, P{"SystemType"}},
         computerSystem});
    v.push_back({"Win32_Processor",
                 {P{"DeviceID"}, P{"Name"}, P{"Caption"}, P{"Manufacturer"},
                  P{"NumberOfCores", cim::Uint32}, P{"NumberOfLogicalProcessors", cim::Uint32},
                  P{"MaxClockSpeed", cim::Uint32}, P{"CurrentClockSpeed", cim::Uint32},
                  P{"AddressWidth", cim::Uint16}, P{"DataWidth", cim::Uint16},
                  P{"Architecture", cim::Uint16}},
                 processors});
    v.push_back({"Win32_BIOS",
                 {P{"Manufacturer"}, P{"Name"}, P{"SMBIOSBIOSVersion"}, P{"Version"}, P{"Caption"},
                  P{"ReleaseDate", cim::DateTime}, P{"SerialNumber"}},
                 bios});
    v.push_back({"Win32_Battery",
                 {P{"DeviceID"}, P{"Name"}, P{"BatteryStatus", cim::Uint16},
                  P{"EstimatedChargeRemaining", cim::Uint16}, P{"Status"}},
                 batteries});
    return v;
}

}  // namespace orbek::wmisrc
