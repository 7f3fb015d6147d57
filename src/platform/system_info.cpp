// /proc/cpuinfo, /proc/meminfo, /proc/self/status and the resource limits.
#include "platform/system_info.h"

#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/numbers.h"

namespace orbek {

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trimmed(std::string s) {
    const std::size_t a = s.find_first_not_of(" \t");
    const std::size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The value after ":" of the first line whose key is `key`, in a "key : value" text.
std::string fieldOf(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (trimmed(line.substr(0, colon)) == key) return trimmed(line.substr(colon + 1));
    }
    return {};
}

std::uint64_t kib(const std::string& text, const std::string& key) {
    const std::string v = fieldOf(text, key);
    return v.empty() ? 0 : std::strtoull(v.c_str(), nullptr, 10) * 1024ull;
}

// The user-space address range of the architecture, the limit when RLIMIT_AS is unlimited.
std::uint64_t addressSpaceSize() {
    if constexpr (sizeof(void*) == 8) return 0x7FFFFFFFF000ull;  // 47 bits less one page
    return 0xC0000000ull;                                        // 3 GiB on 32-bit kernels
}

}  // namespace

std::string loggedOnUserName() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    return {};
}

std::string computerName() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

ProcessorInfo processorInfo() {
    const std::string info = readWhole("/proc/cpuinfo");
    ProcessorInfo p;
    for (const char* key : {"model name", "Hardware", "cpu model", "cpu"}) {
        p.name = fieldOf(info, key);
        if (!p.name.empty()) break;
    }
    const std::string mhz = fieldOf(info, "cpu MHz");
    if (!mhz.empty()) {
        p.mhz = static_cast<int>(std::lround(leadingDecimalNumber(mhz)));
    } else {
        const std::string khz =
            trimmed(readWhole("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
        if (!khz.empty()) p.mhz = static_cast<int>(std::strtol(khz.c_str(), nullptr, 10) / 1000);
    }
    return p;
}

int processorCount() {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

int processorTypeNumber() {
#if defined(__x86_64__) || defined(__i386__)
    return 586;
#else
    return 0;
#endif
}

MemoryInfo parseMemInfo(const std::string& text) {
    MemoryInfo m;
    m.physicalTotal = kib(text, "MemTotal");
    m.physicalFree = kib(text, "MemAvailable");
    if (m.physicalFree == 0) m.physicalFree = kib(text, "MemFree");
    m.commitLimit = kib(text, "CommitLimit");
    const std::uint64_t committed = kib(text, "Committed_AS");
    m.commitFree = m.commitLimit > committed ? m.commitLimit - committed : 0;
    return m;
}

MemoryInfo memoryInfo() {
    MemoryInfo m = parseMemInfo(readWhole("/proc/meminfo"));
    rlimit lim{};
    m.virtualTotal = addressSpaceSize();
    if (::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY &&
        lim.rlim_cur < m.virtualTotal)
        m.virtualTotal = lim.rlim_cur;
    const std::uint64_t used = kib(readWhole("/proc/self/status"), "VmSize");
    m.virtualFree = m.virtualTotal > used ? m.virtualTotal - used : 0;
    return m;
}

}  // namespace orbek
