// Game controllers through the kernel's joystick interface (/dev/input/jsN): name, axis and
// button counts, and the current axis, hat and button state.
#pragma once

#include <cstdint>
#include <string>

namespace orbek {

struct JoystickState {
    bool capabilities = false;  // name and counts were answered
    bool position = false;      // the state could be read
    std::string name;           // UTF-8, at most 32 characters
    int buttons = 0;
    int axes = 0;
    // Axes X, Y, Z, R, U, V (the first six that are not hat axes) as 0 … 65535, centre 32767.
    std::uint32_t axis[6] = {0, 0, 0, 0, 0, 0};
    // The hat in hundredths of a degree clockwise from up, 65535 when centred.
    std::uint32_t pov = 65535;
    std::uint32_t buttonBits = 0;  // bit 0 = button 1
};

// Reads device `folder`/js<index>. Without the device both flags stay false.
JoystickState readJoystick(const std::string& folder, int index);

// The number of devices js0, js1, … that exist in a row (at most 16).
int joystickCount(const std::string& folder);

}  // namespace orbek
