// Appended output held back in memory: the one file `DateiSchreiben … |A` keeps open, and the
// bytes written to it that have not reached it yet.
//
// Bytes wait in a bounded buffer until something could observe the file: every path lookup of
// this layer, a started program, a dialog, a wait, an event the host runs, the program end, or
// one of the signals SIGINT, SIGTERM and SIGHUP (whose handler writes them before the process
// dies of the signal as before). Process-wide, because the signal handler must find it.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbek {

// The most bytes held back; a longer append is written at once.
inline constexpr std::size_t kHeldOutputBound = 64 * 1024;

namespace held_detail {
// True while a file is held open or a flush failed and the failure was not reported yet.
extern std::atomic<bool> attention;
}  // namespace held_detail

inline bool heldOutputNeedsAttention() {
    return held_detail::attention.load(std::memory_order_relaxed);
}

// Appends `bytes` to the held file when `scriptPath` names it and nothing of ours changed how
// paths resolve since. After a flush point the path is checked once (one stat: device and
// inode), since another program may have replaced or deleted the file meanwhile. False when the
// caller must take the full way.
bool appendHeld(std::string_view scriptPath, std::string_view bytes);

// Keeps `linuxPath` open for appending, after the full way appended to it successfully.
void holdForAppending(std::string_view scriptPath, const std::string& linuxPath);

// Writes what is held. The path is checked first: when it no longer leads to the held file, the
// bytes go to the file it leads to now (created if needed), as a fresh append would. A failure
// is kept for takeHeldOutputError. Cheap when nothing is held.
void flushHeldOutput();

// Flushes, then closes the held file.
void releaseHeldOutput();

// The point before any file access of ours: held bytes reach their file, and the read-ahead of
// a sequential read knows to check its file again.
void beforeFileAccess();

// True when the held file is the file with this device and inode.
bool isHeldFile(dev_t device, ino_t inode);

// Moves on whenever our own writing, a file command, a program we started or anything else
// that ran meanwhile (a flush point) may have changed a file; facts read from a file are
// rechecked when it moved.
std::uint64_t fileActivityGeneration();

// A flush that failed: the errno value and the script's name of the file; err 0 when none.
struct HeldOutputError {
    int err = 0;
    std::string scriptPath;
};
HeldOutputError takeHeldOutputError();
bool heldOutputFailed();

}  // namespace orbek
