// Readers of Linux's sources for the class providers, the class table and the CIM time form.
#include "platform/wmi_sources.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>

#include "base/cp1252.h"
#include "base/text.h"

namespace orbek {

namespace wmisrc {

// Binary mode keeps the bytes unchanged; an unreadable file and an empty one both give "".
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fails on an unreadable or empty file; any run of trailing CR and LF is removed.
bool readLine(const std::string& path, std::string& line) {
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::getline(in, line)) return false;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return true;
}

// Returns the first line whose key, trimmed of trailing blanks before the first ':', equals key
// exactly; "MemTotal:   16384 kB" gives "16384 kB". Lines without ':' are skipped.
std::string field(std::string_view text, std::string_view key) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view k = line.substr(0, colon);
        while (!k.empty() && (k.back() == ' ' || k.back() == '\t')) k.remove_suffix(1);
        if (k != key) continue;
        std::string_view v = line.substr(colon + 1);
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
        return std::string(v);
    }
    return {};
}

// Skips leading spaces but not tabs, takes an optional '-', then digits up to the first non-digit:
// "1234 kB" gives 1234, "-5" gives -5, "abc" gives 0.
long long number(std::string_view text) {
    long long n = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // 922337203685477580 is LLONG_MAX / 10; once n passes it the remaining digits are ignored.
        if (n > 922337203685477580LL) break;
        n = n * 10 + (text[i] - '0');
    }
    return negative ? -n : n;
}

WmiValue sysText(const std::string& path) {
    std::string line;
    if (!readLine(path, line)) return WmiValue::none();
    return text(line);
}

// The zeroed buffer and the one-byte-short length keep a terminator even when the name is
// truncated.
std::string hostName() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return "localhost";
    return buf;
}

long long bootTime() {
    const std::string stat = readAll("/proc/stat");
    // Searching with the leading newline finds btime only at a line start; 7 is the length of
    // "\nbtime ". Gives 0 when absent.
    const std::size_t at = stat.find("\nbtime ");
    return at == std::string::npos ? 0 : number(std::string_view(stat).substr(at + 7));
}

WmiValue text(std::string_view utf8) { return WmiValue::text(utf8ToCp1252(utf8)); }

}  // namespace wmisrc

const std::vector<WmiClass>& wmiClasses() {
    // Built once on first call, and C++ makes this static's initialisation thread-safe. Classes
    // are gathered from the four providers in this order, which is also the lookup order.
    static const std::vector<WmiClass> classes = [] {
        std::vector<WmiClass> all;
        for (auto part : {wmisrc::systemClasses, wmisrc::processClasses,
                          wmisrc::storageNetworkClasses, wmisrc::accountClasses})
            for (WmiClass& c : part()) all.push_back(std::move(c));
        return all;
    }();
    return classes;
}

// Case-insensitive linear search returning the first match; the pointer refers into the static
// table and stays valid for the program's life.
const WmiClass* findWmiClass(std::string_view name) {
    for (const WmiClass& c : wmiClasses())
        if (equalsNoCase(c.name, name)) return &c;
    return nullptr;
}

std::string cimDateTime(long long unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    ::localtime_r(&t, &local);
    // tm_gmtoff is seconds east of UTC; as minutes it prints with a sign and three digits, so two
    // hours east gives "+120" and UTC "+000".
    const long offset = local.tm_gmtoff / 60;
    char buf[96];  // room for any value of the fields, so nothing is cut
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d.000000%c%03ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', offset < 0 ? -offset : offset);
    return buf;
}

namespace {
// Guards the source function so it may be set and read from different threads.
std::mutex serviceMutex;
std::function<std::vector<ServiceRecord>()>& serviceSource() {
    static std::function<std::vector<ServiceRecord>()> source;
    return source;
}
}  // namespace

void setServiceSource(std::function<std::vector<ServiceRecord>()> source) {
    std::lock_guard lock(serviceMutex);
    serviceSource() = std::move(source);
}

std::vector<ServiceRecord> readServices() {
    std::function<std::vector<ServiceRecord>()> source;
    {
        std::lock_guard lock(serviceMutex);
        // The function is copied under the lock and called after release, so a slow source does
        // not hold the lock and a source may itself call setServiceSource; an unset one yields no
        // records.
        source = serviceSource();
    }
    return source ? source() : std::vector<ServiceRecord>{};
}

}  // namespace orbek
