// Providers of processes (/proc) and services (the service manager's records).
#include <dirent.h>
#include <unistd.h>

#include <algorithm>

#include "platform/wmi_sources.h"

namespace orbek::wmisrc {

namespace {

// Filled by readProcess; each field stays zero or empty when its source is missing or unreadable.
// Tick counts are clock ticks as /proc/<pid>/stat gives them, rssKb is in kilobytes and vsizeBytes
// in bytes.
struct ProcessInfo {
    long long pid = 0, ppid = 0, threads = 0, rssKb = 0, vsizeBytes = 0, priority = 0;
    long long startTicks = 0, userTicks = 0, kernelTicks = 0;
    std::string name, exe, commandLine;
};

// Returns the text after the last '/', or the whole path when there is none; "/usr/bin/bash" gives
// "bash" and a path ending in '/' gives "".
std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Fails only when the stat text has no parenthesised name, as when the process is gone and readAll
// returns ""; unreadable status, exe or cmdline data just leaves those fields zero or empty.
bool readProcess(long long pid, ProcessInfo& p) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/";
    const std::string stat = readAll(dir + "stat");
    // The name in parentheses may itself hold ")" and spaces: the fields follow the last ")".
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    p.pid = pid;
    p.name = stat.substr(open + 1, close - open - 1);
    std::vector<std::string_view> f;
    std::string_view rest = std::string_view(stat).substr(close + 1);
    // Splits on runs of spaces. Trailing spaces add one empty field and the last field keeps the
    // line's newline; number() reads only leading digits, so both read harmlessly.
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        const std::size_t sp = rest.find(' ');
        f.push_back(rest.substr(0, sp));
        if (sp == std::string_view::npos) break;
        // The space stays and is dropped by the next pass's skip loop.
        rest.remove_prefix(sp);
    }
    // Fields counted from the state (field 3 of stat) as f[0].
    if (f.size() > 20) {
        // With f[0] as field 3, f[i] is stat field i + 3: ppid 4, utime 14, stime 15, priority 18,
        // num_threads 20, starttime 22, vsize 23; the size check guarantees f[20] exists.
        p.ppid = number(f[1]);
        p.userTicks = number(f[11]);
        p.kernelTicks = number(f[12]);
        p.priority = number(f[15]);
        p.threads = number(f[17]);
        p.startTicks = number(f[19]);
        p.vsizeBytes = number(f[20]);
    }
    // VmRSS reads like "1234 kB", so number() yields kilobytes; a process without a VmRSS line
    // gets 0.
    p.rssKb = number(field(readAll(dir + "status"), "VmRSS"));
    char buf[4096];
    // readlink adds no terminator, so n bytes are copied by length; on failure n is -1, exe stays
    // empty and the name stays the comm text.
    const ssize_t n = ::readlink((dir + "exe").c_str(), buf, sizeof buf - 1);
    if (n > 0) {
        p.exe.assign(buf, static_cast<std::size_t>(n));
        const std::string deleted = " (deleted)";
        // Drops the " (deleted)" marker the kernel appends to a removed file's link, unless the
        // path is nothing but that marker.
        if (p.exe.size() > deleted.size() && p.exe.ends_with(deleted))
            p.exe.resize(p.exe.size() - deleted.size());
        p.name = baseName(p.exe);  // the comm field is cut at 15 characters
    }
    std::string cmd = readAll(dir + "cmdline");
    while (!cmd.empty() && cmd.back() == '\0') cmd.pop_back();
    // cmdline holds NUL-separated arguments; trailing NULs were dropped above so no trailing space
    // appears, e.g. "ls\0-l\0" becomes "ls -l".
    std::replace(cmd.begin(), cmd.end(), '\0', ' ');
    p.commandLine = cmd;
    return true;
}

// Takes each /proc entry whose name starts with a digit 1-9 and sorts the pids, so rows come out
// in ascending pid order.
std::vector<WmiRow> processes() {
    std::vector<long long> pids;
    if (DIR* d = ::opendir("/proc")) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] >= '1' && e->d_name[0] <= '9') pids.push_back(number(e->d_name));
        ::closedir(d);
    }
    std::sort(pids.begin(), pids.end());
    // Falls back to 100 ticks per second when sysconf reports nothing usable.
    const long ticks = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
    const long long boot = bootTime();
    // Times of the CPU are counted in units of 100 ns, as Windows counts them.
    const long long unitsPerTick = 10000000LL / ticks;
    std::vector<WmiRow> rows;
    for (long long pid : pids) {
        ProcessInfo p;
        if (!readProcess(pid, p)) continue;  // it ended while we looked
        // Values follow the property order of Win32_Process in processClasses. CreationDate
        // divides starttime by ticks for seconds after boot: 12345 ticks at 100 per second add 123
        // seconds, the fraction dropped.
        rows.push_back({
            text(p.name),                                                    // Name
            text(p.name),                                                    // Caption
            WmiValue::number(p.pid),                                         // ProcessId
            WmiValue::text(std::to_string(p.pid)),                           // Handle
            WmiValue::number(p.ppid),                                        // ParentProcessId
            p.exe.empty() ? WmiValue::none() : text(p.exe),                  // ExecutablePath
            p.commandLine.empty() ? WmiValue::none() : text(p.commandLine),  // CommandLine
            WmiValue::number(p.threads),                                     // ThreadCount
            WmiValue::number(p.rssKb * 1024),                                // WorkingSetSize
            WmiValue::number(p.vsizeBytes),                                  // VirtualSize
            WmiValue::number(p.priority),                                    // Priority
            WmiValue::text(cimDateTime(boot + p.startTicks / ticks)),        // CreationDate
            WmiValue::number(p.userTicks * unitsPerTick),                    // UserModeTime
            WmiValue::number(p.kernelTicks * unitsPerTick),                  // KernelModeTime
            WmiValue::number(0),                                             // SessionId
        });
    }
    return rows;
}

// One row per record of readServices, in its order, and none when no source is set; Started is
// true only for the exact state "Running", while Status and ServiceType are constant.
std::vector<WmiRow> services() {
    std::vector<WmiRow> rows;
    for (const ServiceRecord& s : readServices()) {
        const bool running = s.state == "Running";
        rows.push_back({
            text(s.name),                                              // Name
            text(s.displayName),                                       // DisplayName
            text(s.displayName),                                       // Caption
            text(s.state),                                             // State
            WmiValue::truth(running),                                  // Started
            text(s.startMode),                                         // StartMode
            WmiValue::text("OK"),                                      // Status
            s.pathName.empty() ? WmiValue::none() : text(s.pathName),  // PathName
            WmiValue::number(s.processId),                             // ProcessId
            WmiValue::text("Own Process"),                             // ServiceType
        });
    }
    return rows;
}

}  // namespace

// Each class pairs its property list with the function that builds its rows; row values must keep
// the order of these properties.
std::vector<WmiClass> processClasses() {
    using P = WmiProperty;
    std::vector<WmiClass> v;
    v.push_back({"Win32_Process",
                 {P{"Name"}, P{"Caption"}, P{"ProcessId", cim::Uint32}, P{"Handle"},
                  P{"ParentProcessId", cim::Uint32}, P{"ExecutablePath"}, P{"CommandLine"},
                  P{"ThreadCount", cim::Uint32}, P{"WorkingSetSize", cim::Uint64},
                  P{"VirtualSize", cim::Uint64}, P{"Priority", cim::Uint32},
                  P{"CreationDate", cim::DateTime}, P{"UserModeTime", cim::Uint64},
                  P{"KernelModeTime", cim::Uint64}, P{"SessionId", cim::Uint32}},
                 processes});
    v.push_back({"Win32_Service",
                 {P{"Name"}, P{"DisplayName"}, P{"Caption"}, P{"State"}, P{"Started", cim::Boolean},
                  P{"StartMode"}, P{"Status"}, P{"PathName"}, P{"ProcessId", cim::Uint32},
                  P{"ServiceType"}},
                 services});
    return v;
}

}  // namespace orbek::wmisrc
