// The block that a sequential `DateiLesen … |N` reads ahead, so that reading a file line by
// line costs no system call per line.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace orbek {

class ReadAhead {
  public:
    // Starts over with the handle `fd` (just opened); false when it cannot be examined.
    bool attach(int fd);
    // True while the block belongs to `fd`.
    bool attachedTo(int fd) const { return fd_ >= 0 && fd_ == fd; }
    void detach();

    // True while nothing of ours may have changed any file since the file was last examined.
    bool upToDate() const;
    // Looks at the file again when our own writing or a file command may have changed it: a
    // changed size or modification time drops the block. 0 or an errno value.
    int recheckIfStale();
    // The line starting at byte `from` (0-based) without its line end, and the offset after
    // it; false at the end of the file.
    bool lineAt(std::int64_t from, std::string& line, std::int64_t& after);
    // True when `offset` is at or beyond the end of the file. A block that reached the end is
    // confirmed with one look at the file, since another program may have appended meanwhile.
    bool atEnd(std::int64_t offset);

    int error() const { return error_; }
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

  private:
    int refill();
    int examine();  // fstat: size, time, device and inode
    void dropBlock();

    static constexpr std::size_t kFirstBlock = 4096;
    static constexpr std::size_t kLargestBlock = 65536;

    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::int64_t size_ = 0;
    timespec mtime_{};
    std::uint64_t activitySeen_ = 0;
    std::int64_t start_ = 0;  // file offset of data_[0]
    std::string data_;
    std::size_t block_ = kFirstBlock;
    bool reachedEnd_ = false;
    int error_ = 0;
};

}  // namespace orbek
