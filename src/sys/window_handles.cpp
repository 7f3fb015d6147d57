// Display-window handles read from the window layer.
#include "sys/window_handles.h"

#include "interp/runtime.h"
#include "ui/window_system.h"

namespace orbek {

std::int64_t displayWindowHandle(Runtime& rt, int window) {
    if (!rt.windows || window == 0) return 0;
    const auto p = rt.windows->property(window, "hWnd");
    return p && p->numeric ? static_cast<std::int64_t>(p->number) : 0;
}

}  // namespace orbek
