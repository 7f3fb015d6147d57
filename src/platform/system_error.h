// System errors as the script sees them: Linux errno values mapped to the runtime's error
// numbers and German descriptions.
#pragma once

#include <string>

namespace orbek {

// The German description of a system error (errno); "" for 0. A negative value is an
// automation error number (-438 for 438), the way a failed object call leaves its error pending.
std::string systemErrorText(int err);

// The pending-error value of an automation error number.
inline int automationPendingError(int number) { return -number; }

// The runtime's error number for an errno (53 file not found, 76 path not found, 70 access
// denied, …); 0 for 0.
int systemErrorNumber(int err);

}  // namespace orbek
