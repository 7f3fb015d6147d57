// The serial port over termios.
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/text.h"

namespace orbek {

namespace {

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// The leading digits of a field as a number (as the field is read from its start); -1 without.
long leadingNumber(std::string_view s) {
    long n = 0;
    std::size_t i = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 100000000; ++i)
        n = n * 10 + (s[i] - '0');
    return i == 0 ? -1 : n;
}

speed_t speedFor(long baud) {
    switch (baud) {
        case 50:
            return B50;
        case 75:
            return B75;
        case 110:
            return B110;
        case 134:
            return B134;
        case 150:
            return B150;
        case 200:
            return B200;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 1800:
            return B1800;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            return B0;  // a rate the driver has no constant for: the port keeps its rate
    }
}

}  // namespace

std::string comDevice(std::string_view portName) {
    std::string name(portName);
    if (!name.empty() && name.back() == ':') name.pop_back();
    if (name.size() > 3 && equalsNoCase(std::string_view(name).substr(0, 3), "COM")) {
        const std::string_view digits = std::string_view(name).substr(3);
        const long n = leadingNumber(digits);
        if (n > 0 && std::to_string(n) == digits) {
            const std::string var = "ORBEK_COM" + std::to_string(n);
            if (const char* v = std::getenv(var.c_str()); v && *v) return v;
            return "/dev/ttyS" + std::to_string(n - 1);
        }
    }
    return name;
}

LineSettings parseLineSettings(std::string_view text) {
    LineSettings s;
    std::string* fields[] = {&s.baud, &s.parity, &s.dataBits, &s.stopBits};
    for (std::string* f : fields) {
        const std::size_t comma = text.find(',');
        *f = trimmed(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return s;
}

SerialPort::~SerialPort() { close(); }

bool SerialPort::open(const std::string& device) {
    close();
    // O_NONBLOCK keeps the open from waiting for a carrier; reads poll anyway.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return false;
    }
    // Nobody else may use the port while it is ours, as with an unshared Windows handle: the
    // lock keeps out every program that locks its ports (root too), TIOCEXCL the other opens.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        errno = EBUSY;
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &t);
    fd_ = fd;
    return true;
}

void applyLineSettings(termios& t, const LineSettings& s) {
    if (!s.baud.empty()) {
        const speed_t sp = speedFor(leadingNumber(s.baud));
        if (sp != B0) {
            ::cfsetispeed(&t, sp);
            ::cfsetospeed(&t, sp);
        }
    }
    if (!s.parity.empty()) {
        switch (upperChar(s.parity[0])) {
            case 'N':
                t.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
                t.c_iflag &= ~static_cast<tcflag_t>(INPCK);
                break;
            case 'E':
                t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(PARODD | CMSPAR)) | PARENB;
                t.c_iflag |= INPCK;
                break;
            case 'O':
                t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CMSPAR)) | PARENB | PARODD;
                t.c_iflag |= INPCK;
                break;
            case 'S':  // the parity bit is always 0: "stick" parity with the even flag
                t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(PARODD)) | PARENB | CMSPAR;
                t.c_iflag |= INPCK;
                break;
            default:  // checking on, the kind of parity as the port had it
                t.c_iflag |= INPCK;
                break;
        }
    }
    if (!s.dataBits.empty()) {
        const long bits = leadingNumber(s.dataBits);
        // Another character size than 5 to 8 does not exist: the port keeps its own.
        if (bits >= 5 && bits <= 8) {
            const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
            t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | sizes[bits - 5];
        }
    }
    if (!s.stopBits.empty()) {
        // termios has one flag for more than one stop bit: with 5 data bits the UART sends one
        // and a half, otherwise two. "1.5" and "2" both set it.
        if (s.stopBits == "2" || s.stopBits == "1.5" || s.stopBits == "1,5")
            t.c_cflag |= CSTOPB;
        else
            t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
    }
}

void SerialPort::apply(const LineSettings& s) {
    if (fd_ < 0) return;
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return;
    applyLineSettings(t, s);
    ::tcsetattr(fd_, TCSANOW, &t);
}

bool SerialPort::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd p{fd_, POLLOUT, 0};
                if (::poll(&p, 1, 1000) <= 0) return false;
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int SerialPort::readByte(int timeoutMs) {
    if (fd_ < 0) return -1;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return -1;
    if (!(p.revents & POLLIN)) {
        // The other end hung up: poll answers at once from now on, so wait out the time here
        // instead of letting the caller spin.
        ::usleep(static_cast<useconds_t>(timeoutMs) * 1000);
        return -1;
    }
    unsigned char c = 0;
    return ::read(fd_, &c, 1) == 1 ? c : -1;
}

void SerialPort::close() {
    if (fd_ < 0) return;
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace orbek
