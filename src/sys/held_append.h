// The file that `DateiSchreiben … |A` keeps open between lines, so that a loop appending to one
// file costs one check and one write per line instead of a lookup, an attribute check and an
// open and close every time. Every byte is written at once; nothing is held back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace orbek {

class HeldAppend {
public:
    HeldAppend() = default;
    HeldAppend(const HeldAppend&) = delete;
    HeldAppend& operator=(const HeldAppend&) = delete;
    ~HeldAppend() { release(); }

    // Appends `bytes` when `scriptPath` names the held file and nothing has changed how it
    // resolves: the same folder, no attribute change by this process, and the path still leads
    // to the same file (one stat). Returns false when the caller must take the full way; `err`
    // is then untouched.
    bool tryAppend(std::string_view scriptPath, std::string_view bytes, int& err);
    // Keeps `linuxPath` open for appending after the full way wrote to it successfully.
    void hold(std::string_view scriptPath, const std::string& linuxPath);
    void release();

private:
    std::string scriptPath_;
    std::string linuxPath_;
    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace orbek
