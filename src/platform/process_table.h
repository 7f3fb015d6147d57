// The processes of the machine as /proc shows them, their priorities, and ending one.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orbek {

struct ProcessRecord {
    pid_t pid = 0;
    pid_t parent = 0;
    int threads = 0;
    int nice = 0;
    bool realtime = false;         // scheduled FIFO or round robin
    uid_t uid = 0;                 // the real user id
    std::string exeName;           // the program's file name, without folder (UTF-8)
    std::uint64_t cpuTicks = 0;    // processor time used so far (user and system), clock ticks
    std::uint64_t startTicks = 0;  // when it started, clock ticks since the machine booted
};

// Clock ticks since the machine booted (the clock of `startTicks`), and ticks per second.
std::uint64_t ticksSinceBoot();
long ticksPerSecond();

// Every process that /proc lists, in ascending identifier order. Processes that end while the
// list is read are left out.
std::vector<ProcessRecord> listProcesses();
// One process; false when it does not exist (any more).
bool readProcess(pid_t pid, ProcessRecord& out);

// Priority numbers as scripts use them: 1 idle, 2 normal, 3 high, 4 realtime, 0 any other.
// Reading: realtime scheduling is 4; nice 10 and above is idle, 1 to 9 (below normal) is 0,
// -5 to 0 is normal, -6 and below is high.
int priorityNumberOf(const ProcessRecord& p);
// Setting: 1 nice 19, 2 nice 0, 3 nice -10, 4 round-robin scheduling. Only processes of the
// running user are changed; false when refused or the number is not 1 to 4.
bool setPriorityNumber(pid_t pid, int number);

// Ends a process of the running user at once (SIGKILL). Processes of other users are never
// touched, also when the runtime has the rights to do so. False when refused or failed.
bool endProcess(pid_t pid);

// True when the process exists and belongs to the running user (same real user id).
bool sameUserProcess(pid_t pid);

}  // namespace orbek
