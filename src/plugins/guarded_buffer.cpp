// The buffer sits at the end of its mapping, directly before a PROT_NONE page.
#include "plugins/guarded_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace orbek {

GuardedBuffer::GuardedBuffer(std::size_t size, std::string_view text)
    : size_(std::max<std::size_t>(size, 1)) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t dataPages = (size_ + page - 1) / page;
    mappingSize_ = (dataPages + 1) * page;
    mapping_ =
        ::mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) throw std::bad_alloc();
    char* base = static_cast<char*>(mapping_);
    ::mprotect(base + dataPages * page, page, PROT_NONE);
    data_ = base + dataPages * page - size_;
    const std::size_t n = std::min(text.size(), size_ - 1);
    // An empty view may carry no address at all, which memcpy must not be given.
    if (n > 0) std::memcpy(data_, text.data(), n);
    data_[n] = '\0';
}

GuardedBuffer::~GuardedBuffer() {
    if (mapping_) ::munmap(mapping_, mappingSize_);
}

std::string GuardedBuffer::text() const {
    const void* nul = std::memchr(data_, '\0', size_);
    return std::string(data_, nul ? static_cast<const char*>(nul) - data_ : size_);
}

std::string GuardedBuffer::prefix(std::size_t n) const {
    return std::string(data_, std::min(n, size_));
}

}  // namespace orbek
