// posix_spawn with an argument list; waiting with a bounded poll.
#include "platform/process_spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

#include "platform/held_output.h"

extern char** environ;

namespace orbek {

namespace {

// Children started here and not yet reaped; only these are reaped by reapEndedChildren, so a
// child that another part of the program waits for is never taken from it.
std::mutex g_childrenMutex;
std::set<pid_t> g_children;

void forget(pid_t pid) {
    std::lock_guard<std::mutex> lock(g_childrenMutex);
    g_children.erase(pid);
}

int decodeStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 0;
}

}  // namespace

SpawnResult spawnProgram(const SpawnRequest& r) {
    // The program may read what we appended so far.
    flushHeldOutput();
    SpawnResult out;
    if (r.program.empty()) {
        out.error = ENOENT;
        return out;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(r.program.c_str()));
    for (const std::string& a : r.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!r.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, r.workingFolder.c_str());
    if (r.stdinFd >= 0) posix_spawn_file_actions_adddup2(&actions, r.stdinFd, 0);
    if (r.stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, r.stdoutFd, 1);
    if (r.stderrFd >= 0) posix_spawn_file_actions_adddup2(&actions, r.stderrFd, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A fresh process group, and the default signal mask and handlers.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, r.program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        out.error = rc;
        return out;
    }
    out.pid = pid;
    std::lock_guard<std::mutex> lock(g_childrenMutex);
    g_children.insert(pid);
    return out;
}

ChildState waitChild(pid_t pid, int timeoutMs, int& exitCode) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
        exitCode = decodeStatus(status);
        forget(pid);
        return ChildState::Ended;
    }
    if (r < 0) return ChildState::Unknown;  // not our child, or already reaped
    // A pidfd wakes up exactly when the child ends; without one, poll in short steps.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, timeoutMs);
        ::close(fd);
    } else {
        for (int waited = 0; waited < timeoutMs; waited += 10) {
            ::usleep(10000);
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                info.si_pid == pid)
                break;
        }
    }
    r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
        exitCode = decodeStatus(status);
        forget(pid);
        return ChildState::Ended;
    }
    return r < 0 ? ChildState::Unknown : ChildState::Running;
}

void reapEndedChildren() {
    std::set<pid_t> copy;
    {
        std::lock_guard<std::mutex> lock(g_childrenMutex);
        copy = g_children;
    }
    for (pid_t pid : copy) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid || r < 0) forget(pid);
    }
}

}  // namespace orbek
