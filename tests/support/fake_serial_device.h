// A device at the far end of a pseudo-terminal: it collects what the runtime sends and, when a
// request it knows has arrived, answers with the bytes set for it.
#pragma once

#include <termios.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace orbek::test {

class FakeSerialDevice {
  public:
    // `answers` maps a request (the bytes received since the last answer) to its answer.
    explicit FakeSerialDevice(std::map<std::string, std::string> answers = {});
    ~FakeSerialDevice();
    FakeSerialDevice(const FakeSerialDevice&) = delete;
    FakeSerialDevice& operator=(const FakeSerialDevice&) = delete;

    // The path of the port the runtime opens.
    const std::string& portPath() const { return path_; }
    // Everything received so far.
    std::string received();
    // Everything received once it has at least `size` bytes, or after two seconds.
    std::string receivedAtLeast(std::size_t size);
    // The port's settings as they were when the last request was answered.
    termios settingsAtRequest();
    // The port's settings now.
    termios settings() const;

  private:
    void serve();
    int master_ = -1, slave_ = -1;
    std::string path_;
    std::map<std::string, std::string> answers_;
    std::mutex mutex_;
    std::string received_, pending_;
    termios atRequest_{};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace orbek::test
