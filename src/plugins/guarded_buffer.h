// A text buffer handed to a plugin, with an inaccessible page right behind its last byte: a
// plugin that writes past the size it was given faults inside its own call (which the guarded
// call catches) instead of overwriting the runtime's memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbek {

class GuardedBuffer {
  public:
    // `size` bytes, filled with `text` (cut to size - 1) and a NUL.
    GuardedBuffer(std::size_t size, std::string_view text = {});
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    char* data() { return data_; }
    std::size_t size() const { return size_; }
    // The bytes up to the first NUL (all of them when there is none).
    std::string text() const;
    // The first n bytes (at most the size).
    std::string prefix(std::size_t n) const;

  private:
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace orbek
