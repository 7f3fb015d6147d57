// Xvfb for tests: the first display number from 90 up without a lock file or socket.
#include "support/xvfb_display.h"

#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace orbek::test {

namespace {

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

bool socketAnswers(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

std::string findOnPath(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        const std::string p = std::string(dir) + "/" + name;
        if (::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

}  // namespace

pid_t startProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
    return pid;
}

int waitProgram(pid_t pid, int ms) {
    for (int waited = 0;; waited += 10) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0 || waited >= ms) return -1;
        ::usleep(10000);
    }
}

bool waitForFile(const std::string& path, int ms) {
    for (int waited = 0; waited <= ms; waited += 10) {
        if (exists(path)) return true;
        ::usleep(10000);
    }
    return false;
}

XvfbDisplay::XvfbDisplay() {
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) {
        problem_ = "Xvfb is not installed";
        return;
    }
    for (int n = 90; n < 190; ++n) {
        const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
        if (exists("/tmp/.X" + std::to_string(n) + "-lock") || exists(sock)) continue;
        name_ = ":" + std::to_string(n);
        pid_ = startProgram(xvfb, {name_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (pid_ <= 0) break;
        bool ended = false;
        for (int i = 0; i < 500 && !ended; ++i) {
            if (socketAnswers(sock)) return;
            ended = waitProgram(pid_, 10) >= 0;  // the number was taken after all
        }
        if (!ended) {
            ::kill(pid_, SIGTERM);
            waitProgram(pid_, 2000);
        }
        pid_ = 0;
    }
    problem_ = "Xvfb did not start";
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (waitProgram(pid_, 3000) < 0) {
        ::kill(pid_, SIGKILL);
        waitProgram(pid_, 3000);
    }
}

}  // namespace orbek::test
