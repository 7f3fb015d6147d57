// The kernel joystick interface: on opening, the driver reports the state of every axis and
// button as initial events, so one non-blocking read gives the current position.
#include "platform/joystick_device.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace orbek {

namespace {

constexpr int kMaxDevices = 16;

std::string devicePath(const std::string& folder, int index) {
    return folder + "/js" + std::to_string(index);
}

bool isHatAxis(std::uint8_t code) { return code >= ABS_HAT0X && code <= ABS_HAT3Y; }

std::uint32_t povOf(int x, int y) {
    if (x == 0 && y == 0) return 65535;
    // Up is 0, clockwise in hundredths of a degree.
    if (x == 0) return y < 0 ? 0 : 18000;
    if (y == 0) return x > 0 ? 9000 : 27000;
    if (x > 0) return y < 0 ? 4500 : 13500;
    return y > 0 ? 22500 : 31500;
}

}  // namespace

JoystickState readJoystick(const std::string& folder, int index) {
    JoystickState s;
    const int fd = ::open(devicePath(folder, index).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return s;
    char name[128] = {};
    std::uint8_t axes = 0, buttons = 0;
    std::uint8_t axisMap[ABS_CNT] = {};
    bool haveMap = false;
    if (::ioctl(fd, JSIOCGAXES, &axes) == 0 && ::ioctl(fd, JSIOCGBUTTONS, &buttons) == 0) {
        s.capabilities = true;
        if (::ioctl(fd, JSIOCGNAME(sizeof name - 1), name) < 0) name[0] = '\0';
        s.name.assign(name, ::strnlen(name, 32));
        s.axes = axes;
        s.buttons = buttons;
        haveMap = ::ioctl(fd, JSIOCGAXMAP, axisMap) == 0;
    }
    int hatX = 0, hatY = 0;
    js_event e{};
    int count = 0;
    // A bound on the events taken: the initial report has one per axis and button.
    while (count++ < 1024 && ::read(fd, &e, sizeof e) == static_cast<ssize_t>(sizeof e)) {
        s.position = true;
        const int type = e.type & ~JS_EVENT_INIT;
        if (type == JS_EVENT_BUTTON && e.number < 32) {
            if (e.value)
                s.buttonBits |= 1u << e.number;
            else
                s.buttonBits &= ~(1u << e.number);
            if (!s.capabilities && e.number + 1 > s.buttons) s.buttons = e.number + 1;
        } else if (type == JS_EVENT_AXIS) {
            const std::uint8_t code = haveMap && e.number < ABS_CNT ? axisMap[e.number] : 0;
            if (haveMap && isHatAxis(code)) {
                if (code == ABS_HAT0X) hatX = e.value;
                if (code == ABS_HAT0Y) hatY = e.value;
                continue;
            }
            // Axis slots in device order, the hat axes left out.
            int slot = e.number;
            if (haveMap)
                for (int i = 0; i < e.number; ++i)
                    if (isHatAxis(axisMap[i])) --slot;
            if (slot >= 0 && slot < 6) s.axis[slot] = static_cast<std::uint32_t>(e.value + 32767);
            if (!s.capabilities && e.number + 1 > s.axes) s.axes = e.number + 1;
        }
    }
    s.pov = povOf(hatX, hatY);
    ::close(fd);
    return s;
}

int joystickCount(const std::string& folder) {
    for (int i = 0; i < kMaxDevices; ++i)
        if (::access(devicePath(folder, i).c_str(), F_OK) != 0) return i;
    return kMaxDevices;
}

}  // namespace orbek
