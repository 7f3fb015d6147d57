// A serial port over termios: opened raw and exclusive, line settings in the form "9600,N,8,1",
// bytes written in one piece and read one at a time with a short time-out. `COMn:` names are
// mapped to Linux devices by a fixed table (comDevice).
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace orbek {

// The Linux device of a Windows port name ("COM3:" or "COM3", letter case ignored):
// ORBEK_COM<n> when that variable is set, else /dev/ttyS<n-1>. Any other name is used as it
// is once one trailing ":" is removed (a Linux path such as /dev/ttyUSB0 passes through).
std::string comDevice(std::string_view portName);

// The four fields of a line settings text, trimmed; an empty field leaves that setting alone.
struct LineSettings {
    std::string baud, parity, dataBits, stopBits;
};
LineSettings parseLineSettings(std::string_view text);
// Changes the flags of `t` for the non-empty fields of `s`.
void applyLineSettings(termios& t, const LineSettings& s);

class SerialPort {
  public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device for reading and writing, exclusively, and switches it to raw bytes
    // (no echo, no line editing, no translation of CR and LF) without touching the line
    // settings. False with errno set when that fails.
    bool open(const std::string& device);
    bool isOpen() const { return fd_ >= 0; }
    // Applies the non-empty fields of a settings text; the other settings stay as they are.
    // Failures are not reported: the port then keeps what it had.
    void apply(const LineSettings& s);
    // Writes all bytes; false when the device refused them.
    bool write(std::string_view bytes);
    // One byte, or -1 when none arrives within `timeoutMs`.
    int readByte(int timeoutMs);
    void close();

  private:
    int fd_ = -1;
};

}  // namespace orbek
