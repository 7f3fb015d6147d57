// Reading ahead for sequential line reads: blocks that grow to 64 KiB, checked against the
// file's size and time whenever something of ours may have changed it.
#include "sys/read_ahead.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/held_output.h"

namespace orbek {

bool ReadAhead::attach(int fd) {
    detach();
    fd_ = fd;
    if (examine() == 0) return true;
    detach();
    return false;
}

void ReadAhead::detach() {
    fd_ = -1;
    dropBlock();
    block_ = kFirstBlock;
    error_ = 0;
}

void ReadAhead::dropBlock() {
    data_.clear();
    start_ = 0;
    reachedEnd_ = false;
}

int ReadAhead::examine() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return errno;
    const bool changed = st.st_size != size_ || st.st_mtim.tv_sec != mtime_.tv_sec ||
                         st.st_mtim.tv_nsec != mtime_.tv_nsec;
    if (changed) dropBlock();
    device_ = st.st_dev;
    inode_ = st.st_ino;
    size_ = st.st_size;
    mtime_ = st.st_mtim;
    activitySeen_ = fileActivityGeneration();
    return 0;
}

bool ReadAhead::upToDate() const { return activitySeen_ == fileActivityGeneration(); }

int ReadAhead::recheckIfStale() {
    if (isHeldFile(device_, inode_)) flushHeldOutput();  // our own appends come first
    return activitySeen_ == fileActivityGeneration() ? 0 : examine();
}

int ReadAhead::refill() {
    const std::size_t had = data_.size();
    data_.resize(had + block_);
    ssize_t n;
    do {
        n = ::pread(fd_, data_.data() + had, block_,
                    static_cast<off_t>(start_ + static_cast<std::int64_t>(had)));
    } while (n < 0 && errno == EINTR);
    data_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n <= 0) {
        if (n < 0) error_ = errno;
        reachedEnd_ = true;
        return 0;
    }
    // Blocks start small, since a script may read a few lines only, and grow for long reads.
    if (block_ < kLargestBlock) block_ *= 2;
    return static_cast<int>(n);
}

bool ReadAhead::lineAt(std::int64_t from, std::string& line, std::int64_t& after) {
    line.clear();
    const std::int64_t blockEnd = start_ + static_cast<std::int64_t>(data_.size());
    if (from < start_ || from > blockEnd) {
        dropBlock();
        start_ = from;
    }
    std::size_t at = static_cast<std::size_t>(from - start_);
    for (;;) {
        const std::size_t nl = data_.find('\n', at);
        if (nl != std::string::npos) {
            std::size_t end = nl;
            if (end > at && data_[end - 1] == '\r') --end;
            line.assign(data_, at, end - at);
            after = start_ + static_cast<std::int64_t>(nl + 1);
            return true;
        }
        if (reachedEnd_) {
            if (at >= data_.size()) return false;
            line.assign(data_, at, std::string::npos);
            after = start_ + static_cast<std::int64_t>(data_.size());
            return true;
        }
        // Keep only the unfinished line, then read the next block behind it.
        data_.erase(0, at);
        start_ += static_cast<std::int64_t>(at);
        at = 0;
        refill();
    }
}

bool ReadAhead::atEnd(std::int64_t offset) {
    if (offset < size_) return false;
    if (examine() != 0) return true;
    return offset >= size_;
}

}  // namespace orbek
