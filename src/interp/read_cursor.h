// State that `DateiLesen` keeps between commands: the file read last, a handle kept open by a
// sequential read, the read position and whether the end was reached (DATEI.ENDE).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>

namespace orbek {

struct ReadCursor {
    std::string lastPath;              // Linux path of the file read last
    std::string lastName;              // the script's name for it, while a handle is kept
    std::uint64_t lastGeneration = 0;  // path facts the name was resolved under
    int keptHandle = -1;        // file left open by a sequential read that did not reach the end
    std::int32_t position = 1;  // 1-based byte position after the last read
    bool atEnd = false;

    ReadCursor() = default;
    ReadCursor(const ReadCursor&) = delete;
    ReadCursor& operator=(const ReadCursor&) = delete;
    ~ReadCursor() { closeKept(); }

    void closeKept() {
        if (keptHandle >= 0) ::close(keptHandle);
        keptHandle = -1;
        lastName.clear();
    }
    // Back to the state of a fresh script start.
    void reset() {
        closeKept();
        lastPath.clear();
        position = 1;
        atEnd = false;
    }
};

}  // namespace orbek
