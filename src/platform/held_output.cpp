// The held appended output: buffer, flush, change check, and the flush on fatal signals.
#include "platform/held_output.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/file_attributes.h"
#include "platform/win_path.h"

namespace orbek {

namespace held_detail {
std::atomic<bool> attention{false};
}  // namespace held_detail

namespace {

// Who writes the buffer out: nobody, the main flow, or a signal handler. The handler takes it
// only when nobody has it; when the main flow has it, the handler leaves the signal for the
// main flow to raise once its flush is done, so that no byte is written twice.
enum Owner : int { Free = 0, MainFlow = 1, SignalHandler = 2 };

// Everything the signal handler reads lives in plain static storage: no allocation, no
// object that could be half changed.
struct HeldFile {
    std::atomic<int> fd{-1};
    std::atomic<std::size_t> committed{0};  // bytes of `buffer` complete and not yet written
    std::atomic<int> owner{Free};
    volatile sig_atomic_t pendingSignal = 0;
    char path[PATH_MAX] = {};  // the Linux path, for the change check
    char buffer[kHeldOutputBound];
    dev_t device = 0;
    ino_t inode = 0;
};
HeldFile held;

// Main-flow only.
std::string heldScriptPath;
std::uint64_t heldGeneration = 0;
bool checkBeforeNextAppend = false;
HeldOutputError pendingError;
std::uint64_t activity = 0;
bool signalsInstalled = false;
bool exitFlushRegistered = false;

constexpr int kFlushedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Writes everything, retrying short writes and interruptions. 0 or an errno value.
// Async-signal-safe.
int writeFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// True when the held path still leads to the held file. Async-signal-safe.
bool pathStillLeadsToHeldFile() {
    struct stat st {};
    return ::stat(held.path, &st) == 0 && st.st_dev == held.device && st.st_ino == held.inode;
}

// Writes `size` bytes of the buffer to the held file, or, when its path now leads elsewhere,
// appends them to whatever file the path names now. 0 or an errno value. Async-signal-safe.
int writeHeldBytes(std::size_t size, bool movedAway) {
    if (!movedAway) return writeFully(held.fd.load(), held.buffer, size);
    const int fd = ::open(held.path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return errno;
    int err = writeFully(fd, held.buffer, size);
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

void onFatalSignal(int sig) {
    const int savedErrno = errno;
    int expected = Free;
    if (held.owner.compare_exchange_strong(expected, SignalHandler)) {
        const std::size_t size = held.committed.load();
        if (held.fd.load() >= 0 && size > 0)
            (void)writeHeldBytes(size, !pathStillLeadsToHeldFile());
    } else if (expected == MainFlow) {
        held.pendingSignal = sig;
        errno = savedErrno;
        return;
    }
    // Die of the signal as the process would have without us.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    errno = savedErrno;
}

// Installed once a file is held, and only over the default action: a signal the process was
// told to ignore (nohup) stays ignored.
void installSignalFlush() {
    if (signalsInstalled) return;
    signalsInstalled = true;
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : kFlushedSignals) sigaddset(&action.sa_mask, sig);
    for (int sig : kFlushedSignals) {
        struct sigaction previous {};
        if (::sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_DFL &&
            (previous.sa_flags & SA_SIGINFO) == 0)
            ::sigaction(sig, &action, nullptr);
    }
}

void flushAtExit() { releaseHeldOutput(); }

void updateAttention() {
    held_detail::attention.store(held.fd.load() >= 0 || pendingError.err != 0,
                                 std::memory_order_relaxed);
}

void closeHeld() {
    const int fd = held.fd.exchange(-1);
    if (fd >= 0) ::close(fd);
    held.committed.store(0);
    heldScriptPath.clear();
    held.path[0] = '\0';
    updateAttention();
}

// Takes the buffer for the main flow; a signal handler that has it is about to end the process.
void lockForMainFlow() {
    int expected = Free;
    while (!held.owner.compare_exchange_weak(expected, MainFlow)) {
        expected = Free;
        ::sched_yield();
    }
}

void unlockForMainFlow() {
    held.owner.store(Free);
    if (const int sig = held.pendingSignal; sig != 0) {
        // A signal came while the buffer was being written: it is empty now, so die of it.
        ::signal(sig, SIG_DFL);
        ::raise(sig);
    }
}

}  // namespace

bool appendHeld(std::string_view scriptPath, std::string_view bytes) {
    if (held.fd.load() < 0 || scriptPath != heldScriptPath ||
        heldGeneration != pathFactsGeneration())
        return false;
    if (checkBeforeNextAppend) {
        // A flush point passed: a program we started, or one running beside us, may have
        // replaced or deleted the file. The buffer is empty here.
        checkBeforeNextAppend = false;
        if (!pathStillLeadsToHeldFile()) {
            releaseHeldOutput();
            return false;
        }
    }
    if (held.committed.load() + bytes.size() > kHeldOutputBound) {
        flushHeldOutput();
        checkBeforeNextAppend = false;         // just checked by the flush
        if (held.fd.load() < 0) return false;  // the flush failed or the file moved away
    }
    if (bytes.size() > kHeldOutputBound) {
        lockForMainFlow();
        const int err = writeFully(held.fd.load(), bytes.data(), bytes.size());
        unlockForMainFlow();
        ++activity;
        if (err != 0) {
            pendingError = {err, heldScriptPath};
            closeHeld();
        }
        return true;
    }
    // The bytes first, then the count: a signal handler writes only what the count covers.
    const std::size_t at = held.committed.load();
    std::memcpy(held.buffer + at, bytes.data(), bytes.size());
    held.committed.store(at + bytes.size());
    return true;
}

void holdForAppending(std::string_view scriptPath, const std::string& path) {
    releaseHeldOutput();
    // Absolute, so that the change check finds the same name after a change of folder.
    std::string linuxPath = path;
    if (linuxPath.empty() || linuxPath[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return;
        linuxPath = std::string(cwd) + "/" + linuxPath;
    }
    if (linuxPath.size() >= sizeof held.path) return;
    const int fd = ::open(linuxPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    std::memcpy(held.path, linuxPath.c_str(), linuxPath.size() + 1);
    held.device = st.st_dev;
    held.inode = st.st_ino;
    heldScriptPath.assign(scriptPath);
    heldGeneration = pathFactsGeneration();
    checkBeforeNextAppend = false;
    installSignalFlush();
    if (!exitFlushRegistered) {
        exitFlushRegistered = true;
        std::atexit(flushAtExit);
    }
    held.fd.store(fd);
    updateAttention();
}

void flushHeldOutput() {
    // Every flush point is a moment at which others may change files too.
    ++activity;
    if (held.fd.load() < 0) return;
    checkBeforeNextAppend = true;
    const std::size_t size = held.committed.load();
    if (size == 0) return;
    const bool movedAway = !pathStillLeadsToHeldFile();
    // A file that took the held one's place is written as a fresh append would: not when it
    // is read-only.
    const bool refused = movedAway && isWriteProtected(held.path);
    lockForMainFlow();
    const int err = refused ? EACCES : writeHeldBytes(size, movedAway);
    held.committed.store(0);
    unlockForMainFlow();
    if (err != 0) {
        pendingError = {err, heldScriptPath};
        closeHeld();
    } else if (movedAway) {
        // The next append opens the file the name leads to now, by the full way.
        closeHeld();
    }
}

void releaseHeldOutput() {
    flushHeldOutput();
    closeHeld();
}

void beforeFileAccess() {
    if (heldOutputNeedsAttention())
        flushHeldOutput();
    else
        ++activity;
}

bool isHeldFile(dev_t device, ino_t inode) {
    return held.fd.load() >= 0 && held.device == device && held.inode == inode;
}

std::uint64_t fileActivityGeneration() { return activity; }

bool heldOutputFailed() { return pendingError.err != 0; }

HeldOutputError takeHeldOutputError() {
    HeldOutputError e = std::move(pendingError);
    pendingError = {};
    updateAttention();
    return e;
}

}  // namespace orbek
