// The version answers.
#include "sys/version_info.h"

namespace orbek {

float windowsVersion() {
    // "6" "." "1" read as a number: the minor version becomes the fraction digits.
    double fraction = kWindowsMinor;
    while (fraction >= 1.0) fraction /= 10.0;
    return static_cast<float>(kWindowsMajor + fraction);
}

bool isNtFamily() { return true; }

}  // namespace orbek
