// Starting programs with an argument list (posix_spawn, never a shell) and waiting for them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orbek {

struct SpawnRequest {
    std::string program;            // Linux path of the executable (no PATH search)
    std::vector<std::string> args;  // argv[1...], UTF-8
    std::string workingFolder;      // Linux path; "" keeps the current folder
    // Descriptors that become the child's standard input, output and error; -1 keeps ours.
    int stdinFd = -1, stdoutFd = -1, stderrFd = -1;
};

struct SpawnResult {
    pid_t pid = 0;  // 0 when the start failed
    int error = 0;  // errno of the failure
};

// Starts the program as a child of this process. The child gets its own process group, so a
// Ctrl+C meant for the runtime does not reach it.
SpawnResult spawnProgram(const SpawnRequest& request);

// Outcome of one wait step for a child started by spawnProgram.
enum class ChildState { Running, Ended, Unknown };

// Waits up to `timeoutMs` for the child to end. When it ended, `exitCode` is its exit status
// (128 + the signal number when a signal ended it) and the child is reaped.
ChildState waitChild(pid_t pid, int timeoutMs, int& exitCode);

// Reaps every ended child that nobody waits for, so that started programs do not stay behind
// as zombies.
void reapEndedChildren();

}  // namespace orbek
