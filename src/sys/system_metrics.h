// The system metrics of SYSTEM.METRIK and of GetSystemMetrics: sizes of the screen, the work area
// and the monitors, of the desktop's widget style, and the yes/no facts of the machine.
#pragma once

#include <cstdint>

namespace orbek {

class Runtime;

// The metric with that index (the classic numbering); 0 for an index without a meaning here, as
// Windows answers for one it does not know.
std::int64_t systemMetric(Runtime& rt, std::int64_t index);

}  // namespace orbek
