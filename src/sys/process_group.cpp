// The PROZESS group: processes from /proc by identifier or program-name pattern; priorities;
// ending a process of the running user.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/cp1252.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "platform/process_spawn.h"
#include "platform/process_table.h"
#include "platform/system_info.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"
#include "vars/builtin_names.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kPrioritaet{"PRIORITÄT"};

bool isProcessNumber(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool nameMatches(const ProcessRecord& p, const std::string& lowerPattern) {
    return likeMatch(lower(utf8ToCp1252(p.exeName)), lowerPattern);
}

// `FindProcess`: the first process whose identifier is the number, or whose file name matches
// the pattern (letter case ignored).
bool findProcess(std::string_view wanted, ProcessRecord& out) {
    reapEndedChildren();
    const std::string s = trim(wanted);
    if (isProcessNumber(s)) return readProcess(static_cast<pid_t>(std::atol(s.c_str())), out);
    const std::string pattern = lower(s);
    for (ProcessRecord& p : listProcesses()) {
        if (nameMatches(p, pattern)) {
            out = std::move(p);
            return true;
        }
    }
    return false;
}

std::string processIdList(std::string_view patternText) {
    reapEndedChildren();
    const std::string pattern = lower(trim(patternText));
    std::string out;
    for (const ProcessRecord& p : listProcesses()) {
        if (!pattern.empty() && !nameMatches(p, pattern)) continue;
        if (!out.empty()) out += ',';
        out += std::to_string(p.pid);
    }
    return out;
}

// USAGE: the share of the machine's processor time (all processors) that the process used since
// the last read of its usage, in whole percent; the first read covers the time since it started.
std::string usage(Runtime& rt, const ProcessRecord& p) {
    const std::uint64_t now = ticksSinceBoot();
    SysState::UsageSample& last = rt.sys->usageSamples[p.pid];
    if (last.at == 0 || last.startTicks != p.startTicks) last = {p.startTicks, 0, p.startTicks};
    const std::uint64_t elapsed = now > last.at ? now - last.at : 0;
    const std::uint64_t used = p.cpuTicks > last.cpuTicks ? p.cpuTicks - last.cpuTicks : 0;
    last.cpuTicks = p.cpuTicks;
    last.at = now;
    if (elapsed == 0) return "0";
    const double share =
        100.0 * static_cast<double>(used) / (static_cast<double>(elapsed) * processorCount());
    return std::to_string(std::lround(std::min(share, 100.0)));
}

std::string readProcessItem(Runtime& rt, const Bracket& br) {
    const std::string_view item = br.item;
    const std::string wanted = trim(br.parameter);
    if (item == "LISTE") return processIdList(wanted);
    if (wanted.empty()) {
        if (item == kPrioritaet.view()) {
            ProcessRecord self;
            return readProcess(::getpid(), self) ? std::to_string(priorityNumberOf(self)) : "0";
        }
        if (item == "EXE") return {};
        return "0";
    }
    ProcessRecord p;
    if (!findProcess(wanted, p)) return {};
    if (item == "EXE") return utf8ToCp1252(p.exeName);
    if (item == "USAGE") return usage(rt, p);
    if (item == "ID") return std::to_string(p.pid);
    if (item == "PARENTID") return std::to_string(p.parent);
    if (item == "THREADS") return std::to_string(p.threads);
    if (item == kPrioritaet.view()) return std::to_string(priorityNumberOf(p));
    return {};
}

bool setProcessItem(Runtime& rt, const Target& t) {
    std::int64_t value = 0;
    if (!builtin::wholeNumber(rt, t.value, value)) value = 0;
    pid_t pid = ::getpid();
    if (!t.parameter.empty()) {
        ProcessRecord p;
        if (!findProcess(t.parameter, p)) return true;
        pid = p.pid;
    }
    if (t.item == kPrioritaet.view()) {
        setPriorityNumber(pid, static_cast<int>(value));
    } else if (t.item == "BEENDEN" && !t.parameter.empty()) {
        if (pid == ::getpid()) {
            // Ending the runtime itself is an end of the program with that exit code.
            rt.ExitCode = static_cast<std::int32_t>(value);
            ProgramEnd(rt, endkind::Plain);
        } else {
            // Linux cannot hand another process an exit code: it ends by SIGKILL.
            endProcess(pid);
        }
    }
    return true;
}

}  // namespace

void registerProcessGroup(SpecialRegistry& r) {
    r.addGroup("PROZESS", readProcessItem);
    r.addTargetGroup("PROZESS", setProcessItem);
}

}  // namespace orbek
