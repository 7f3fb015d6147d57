// Registration of the machine's special names and the shared number format.
#include "sys/sys_names.h"

#include <cmath>

#include "base/number_text.h"
#include "base/numbers.h"

namespace orbek {

std::string roundedNumber(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return formatNumber(roundHalfEven(v * scale) / scale);
}

void registerSysSpecialNames(SpecialRegistry& r) {
    registerSystemGroup(r);
    registerProcessGroup(r);
    registerDiskGroup(r);
    registerWindowGroup(r);
    registerScreenGroup(r);
    registerJoystickGroup(r);
    registerClipboardNames(r);
}

}  // namespace orbek
