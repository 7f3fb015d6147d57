// The handle that scripts and the system functions see for one of the runtime's display
// windows (the number `NUMMER` reports).
#pragma once

#include <cstdint>

namespace orbek {

class Runtime;

// 0 for no window or no window system.
std::int64_t displayWindowHandle(Runtime& rt, int window);

}  // namespace orbek
