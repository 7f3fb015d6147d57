// What the machine and the running process are: user, computer, processor, memory.
#pragma once

#include <cstdint>
#include <string>

namespace orbek {

std::string loggedOnUserName();  // the running user's login name (UTF-8)
std::string computerName();      // the host name

// The processor as /proc/cpuinfo describes the first one.
struct ProcessorInfo {
    std::string name;  // "model name" (or "Hardware"/"cpu model" on other architectures)
    int mhz = 0;       // "cpu MHz" rounded, else the cpufreq maximum; 0 when unknown
};
ProcessorInfo processorInfo();
int processorCount();  // processors online
// The type number Windows reports to a 32-bit program: 586 on the x86 family, else 0.
int processorTypeNumber();

// Memory figures in bytes.
struct MemoryInfo {
    std::uint64_t physicalTotal = 0;  // MemTotal
    std::uint64_t physicalFree = 0;   // MemAvailable
    std::uint64_t commitLimit = 0;    // CommitLimit
    std::uint64_t commitFree = 0;     // CommitLimit − Committed_AS, 0 when over-committed
    std::uint64_t virtualTotal = 0;   // the address-space limit of this process
    std::uint64_t virtualFree = 0;    // that limit less the process's mapped size (VmSize)
};
MemoryInfo memoryInfo();

// Reads "Key:   123 kB" lines; exposed for tests. Missing keys stay 0.
MemoryInfo parseMemInfo(const std::string& meminfo);

}  // namespace orbek
