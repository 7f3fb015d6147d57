// Xvfb for tests on a display number of its own choosing.
#include "support/xvfb_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// posix_spawn is handed this, so the child inherits the test's own environment.
extern char** environ;

namespace orbek::test {

namespace {

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Looks only in these three folders, not in PATH. It returns an empty string when none has an
// executable of that name.
std::string findOnPath(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string p = std::string(dir) + "/" + name;
        if (::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

}  // namespace

// argv starts with the program path and ends with a null pointer. 0 means the spawn failed, since
// no real child has pid 0.
pid_t startProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
    return pid;
}

// Polls every 10 ms, counting only the sleeps. A child ended by a signal gives 128 + the signal
// number; -1 comes after `ms` or when waitpid fails.
int waitProgram(pid_t pid, int ms) {
    for (int waited = 0;; waited += 10) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0 || waited >= ms) return -1;
        ::usleep(10000);
    }
}

// Checks ms / 10 + 1 times. With 0 ms it checks once and sleeps once.
bool waitForFile(const std::string& path, int ms) {
    for (int waited = 0; waited <= ms; waited += 10) {
        if (exists(path)) return true;
        ::usleep(10000);
    }
    return false;
}

// Xvfb picks the display number itself (-displayfd) and writes it to a pipe once it listens,
// so tests running at the same time never race for one number.
XvfbDisplay::XvfbDisplay() {
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) {
        problem_ = "Xvfb is not installed";
        return;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
        problem_ = "no pipe for Xvfb";
        return;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid_ = startProgram(xvfb, {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"});
    ::close(fds[1]);
    std::string number;
    // Reads one byte at a time up to the newline. Each byte may wait up to 10 s, and a timeout,
    // error or end-of-file leaves a partial or empty number.
    for (bool done = false; pid_ > 0 && !done;) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1) break;
        if (c == '\n')
            done = true;
        else
            number += c;
    }
    ::close(fds[0]);
    if (pid_ > 0 && !number.empty()) {
        name_ = ":" + number;
        return;
    }
    // A server that started but never reported a number is ended, so it does not outlive the
    // failed constructor.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        waitProgram(pid_, 2000);
    }
    pid_ = 0;
    problem_ = "Xvfb did not start";
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // SIGTERM first. If the server still runs after 3 s, SIGKILL, then wait again to reap it.
    if (waitProgram(pid_, 3000) < 0) {
        ::kill(pid_, SIGKILL);
        waitProgram(pid_, 3000);
    }
}

}  // namespace orbek::test
