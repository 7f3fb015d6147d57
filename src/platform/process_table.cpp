// Reading /proc/<pid>/stat and status; priorities through nice values and the scheduler.
#include "platform/process_table.h"

#include <dirent.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orbek {

namespace {

std::string readSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The program's file name: the executable's link when it can be read, else the first word of
// the command line, else the kernel's short name.
std::string exeNameOf(pid_t pid, const std::string& comm) {
    const std::string dir = "/proc/" + std::to_string(pid);
    char buf[4096];
    const ssize_t n = ::readlink((dir + "/exe").c_str(), buf, sizeof buf - 1);
    if (n > 0) {
        std::string target(buf, static_cast<std::size_t>(n));
        const std::string deleted = " (deleted)";
        if (target.size() > deleted.size() &&
            target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
            target.resize(target.size() - deleted.size());
        return baseName(target);
    }
    const std::string cmdline = readSmallFile(dir + "/cmdline");
    const std::string first = cmdline.substr(0, cmdline.find('\0'));
    if (!first.empty()) return baseName(first.substr(0, first.find(' ')));
    return comm;
}

}  // namespace

long ticksPerSecond() {
    const long t = ::sysconf(_SC_CLK_TCK);
    return t > 0 ? t : 100;
}

std::uint64_t ticksSinceBoot() {
    timespec now{};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
    const auto perSecond = static_cast<std::uint64_t>(ticksPerSecond());
    return static_cast<std::uint64_t>(now.tv_sec) * perSecond +
           static_cast<std::uint64_t>(now.tv_nsec) * perSecond / 1000000000u;
}

bool readProcess(pid_t pid, ProcessRecord& out) {
    const std::string dir = "/proc/" + std::to_string(pid);
    const std::string stat = readSmallFile(dir + "/stat");
    // "pid (comm) state ppid ..." — the short name may hold blanks and parentheses, so the
    // fields are counted from the last ")".
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    const std::string comm = stat.substr(open + 1, close - open - 1);
    std::istringstream fields(stat.substr(close + 1));
    std::vector<std::string> f;
    std::string word;
    while (fields >> word) f.push_back(word);
    // f[0] is field 3 (state); ppid is field 4, nice 19, threads 20, policy 41.
    if (f.size() < 18) return false;
    ProcessRecord r;
    r.pid = pid;
    r.parent = static_cast<pid_t>(std::atol(f[1].c_str()));
    r.nice = std::atoi(f[16].c_str());
    r.threads = std::atoi(f[17].c_str());
    // utime and stime are fields 14 and 15, starttime field 22.
    r.cpuTicks =
        std::strtoull(f[11].c_str(), nullptr, 10) + std::strtoull(f[12].c_str(), nullptr, 10);
    if (f.size() > 19) r.startTicks = std::strtoull(f[19].c_str(), nullptr, 10);
    if (f.size() > 38) {
        const int policy = std::atoi(f[38].c_str());
        r.realtime = policy == SCHED_FIFO || policy == SCHED_RR;
    }
    std::istringstream status(readSmallFile(dir + "/status"));
    std::string line;
    bool uidFound = false;
    while (std::getline(status, line)) {
        if (line.rfind("Uid:", 0) == 0) {
            r.uid = static_cast<uid_t>(std::strtoul(line.c_str() + 4, nullptr, 10));
            uidFound = true;
            break;
        }
    }
    if (!uidFound) return false;
    r.exeName = exeNameOf(pid, comm);
    out = std::move(r);
    return true;
}

std::vector<ProcessRecord> listProcesses() {
    std::vector<pid_t> pids;
    if (DIR* d = ::opendir("/proc")) {
        while (const dirent* e = ::readdir(d)) {
            const char* n = e->d_name;
            if (*n < '1' || *n > '9') continue;
            char* end = nullptr;
            const long v = std::strtol(n, &end, 10);
            if (*end == '\0') pids.push_back(static_cast<pid_t>(v));
        }
        ::closedir(d);
    }
    std::sort(pids.begin(), pids.end());
    std::vector<ProcessRecord> out;
    out.reserve(pids.size());
    for (pid_t pid : pids) {
        ProcessRecord r;
        if (readProcess(pid, r)) out.push_back(std::move(r));
    }
    return out;
}

int priorityNumberOf(const ProcessRecord& p) {
    if (p.realtime) return 4;
    if (p.nice >= 10) return 1;
    if (p.nice >= 1) return 0;
    if (p.nice >= -5) return 2;
    return 3;
}

bool sameUserProcess(pid_t pid) {
    ProcessRecord r;
    return pid > 0 && readProcess(pid, r) && r.uid == ::getuid();
}

bool setPriorityNumber(pid_t pid, int number) {
    if (number < 1 || number > 4 || !sameUserProcess(pid)) return false;
    sched_param param{};
    if (number == 4) {
        param.sched_priority = 1;
        return ::sched_setscheduler(pid, SCHED_RR, &param) == 0;
    }
    // Leaving realtime scheduling first, so that a nice value counts again.
    ::sched_setscheduler(pid, SCHED_OTHER, &param);
    const int nice = number == 1 ? 19 : number == 2 ? 0 : -10;
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice) == 0;
}

bool endProcess(pid_t pid) {
    if (!sameUserProcess(pid)) return false;
    return ::kill(pid, SIGKILL) == 0;
}

}  // namespace orbek
