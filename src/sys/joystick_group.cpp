// The JOYSTICK group: game controllers 1 to 16.
#include <cstdlib>
#include <string>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "interp/runtime.h"
#include "platform/joystick_device.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

// The number at the start of the parameter; 1 for an empty or out-of-range number.
int joystickNumber(std::string_view p) {
    std::string lead;
    std::size_t i = 0;
    while (i < p.size() && p[i] == ' ') ++i;
    if (i < p.size() && (p[i] == '-' || p[i] == '+')) lead += p[i++];
    while (i < p.size() && ((p[i] >= '0' && p[i] <= '9') || p[i] == ',' || p[i] == '.'))
        lead += p[i] == ',' ? '.' : p[i], ++i;
    const double v = leadingDecimalNumber(lead);
    const double n = roundHalfEven(v);
    return (n < 1 || n > 16) ? 1 : static_cast<int>(n);
}

std::string readJoystickItem(Runtime& rt, const Bracket& br) {
    const std::string_view item = br.item;
    const std::string& folder = rt.sys->joystickFolder;
    if (item == "ANZAHL") return std::to_string(joystickCount(folder));
    const JoystickState s = readJoystick(folder, joystickNumber(br.parameter) - 1);
    if (item == "NAME") return utf8ToCp1252(s.name);
    if (item == "BUTTONANZAHL") return std::to_string(s.buttons);
    if (item == "ACHSEN") return std::to_string(s.axes);
    static constexpr std::string_view kAxes[6] = {"X", "Y", "Z", "R", "U", "V"};
    for (int a = 0; a < 6; ++a)
        if (item == kAxes[a]) return std::to_string(s.position ? s.axis[a] : 0);
    if (item == "POV") return std::to_string(s.position ? s.pov : 0);
    if (item == "BUTTONS") return std::to_string(s.buttonBits);
    return std::string(br.name);  // unknown items leave the bracket's own name
}

}  // namespace

void registerJoystickGroup(SpecialRegistry& r) { r.addGroup("JOYSTICK", readJoystickItem); }

}  // namespace orbek
