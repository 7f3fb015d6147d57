// The pseudo-terminal device of the serial tests.
#include "support/fake_serial_device.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <stdexcept>

namespace orbek::test {

FakeSerialDevice::FakeSerialDevice(std::map<std::string, std::string> answers)
    : answers_(std::move(answers)) {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    path_ = name;
    // The slave end stays open here, so that the terminal keeps its settings between the
    // runtime's opens, as a real port does.
    thread_ = std::thread([this] { serve(); });
}

FakeSerialDevice::~FakeSerialDevice() {
    stop_ = true;
    thread_.join();
    ::close(slave_);
    ::close(master_);
}

std::string FakeSerialDevice::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

std::string FakeSerialDevice::receivedAtLeast(std::size_t size) {
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard lock(mutex_);
            if (received_.size() >= size) return received_;
        }
        ::usleep(10000);
    }
    return received();
}

termios FakeSerialDevice::settingsAtRequest() {
    std::lock_guard lock(mutex_);
    return atRequest_;
}

termios FakeSerialDevice::settings() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
}

void FakeSerialDevice::serve() {
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
        char buf[256];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        std::lock_guard lock(mutex_);
        received_.append(buf, static_cast<std::size_t>(n));
        pending_.append(buf, static_cast<std::size_t>(n));
        auto it = answers_.find(pending_);
        if (it == answers_.end()) continue;
        ::tcgetattr(slave_, &atRequest_);
        pending_.clear();
        if (!it->second.empty() && ::write(master_, it->second.data(), it->second.size()) < 0) {
            // the runtime closed the port already: nothing to answer to
        }
    }
}

}  // namespace orbek::test
