// Screen sizes come from the monitors of the screen layer; widget sizes from the desktop's style
// when Qt runs on a display, else the classic sizes at 96 dpi that headless windows use too.
#include "sys/system_metrics.h"

#include <algorithm>
#include <vector>

#include "interp/runtime.h"
#include "sys/sys_names.h"
#include "sys/sys_state.h"

namespace orbek {

namespace {

// The indices by their classic names.
namespace sm {
inline constexpr int CxScreen = 0, CyScreen = 1, CxVScroll = 2, CyHScroll = 3, CyCaption = 4,
                     CxBorder = 5, CyBorder = 6, CxFixedFrame = 7, CyFixedFrame = 8, CyVThumb = 9,
                     CxHThumb = 10, CxIcon = 11, CyIcon = 12, CxCursor = 13, CyCursor = 14,
                     CyMenu = 15, CxFullScreen = 16, CyFullScreen = 17, MousePresent = 19,
                     CyVScroll = 20, CxHScroll = 21, SwapButton = 23, CxMin = 28, CyMin = 29,
                     CxSize = 30, CySize = 31, CxFrame = 32, CyFrame = 33, CxMinTrack = 34,
                     CyMinTrack = 35, CxDoubleClk = 36, CyDoubleClk = 37, CxIconSpacing = 38,
                     CyIconSpacing = 39, CMouseButtons = 43, CxEdge = 45, CyEdge = 46,
                     CxMinSpacing = 47, CyMinSpacing = 48, CxSmIcon = 49, CySmIcon = 50,
                     CySmCaption = 51, CxSmSize = 52, CySmSize = 53, CxMenuSize = 54,
                     CyMenuSize = 55, Arrange = 56, CxMinimized = 57, CyMinimized = 58,
                     CxMaxTrack = 59, CyMaxTrack = 60, CxMaximized = 61, CyMaximized = 62,
                     Network = 63, CxDrag = 68, CyDrag = 69, CxMenuCheck = 71, CyMenuCheck = 72,
                     MouseWheelPresent = 75, XVirtualScreen = 76, YVirtualScreen = 77,
                     CxVirtualScreen = 78, CyVirtualScreen = 79, CMonitors = 80,
                     SameDisplayFormat = 81, CxFocusBorder = 83, CyFocusBorder = 84,
                     CxPaddedBorder = 92;
}  // namespace sm

// The classic style sizes at 96 dpi, for the indices that a widget style answers.
int classicStyleMetric(int index) {
    switch (index) {
        case sm::CxVScroll:
        case sm::CyHScroll:
        case sm::CyVScroll:
        case sm::CxHScroll:
        case sm::CyVThumb:
        case sm::CxHThumb:
            return 17;
        case sm::CyCaption:
            return 23;
        case sm::CxBorder:
        case sm::CyBorder:
        case sm::CxFocusBorder:
        case sm::CyFocusBorder:
            return 1;
        case sm::CxFixedFrame:
        case sm::CyFixedFrame:
            return 3;
        case sm::CxIcon:
        case sm::CyIcon:
        case sm::CxCursor:
        case sm::CyCursor:
            return 32;
        case sm::CyMenu:
            return 20;
        case sm::CxSize:
        case sm::CySize:
            return 22;
        case sm::CxFrame:
        case sm::CyFrame:
            return 4;
        case sm::CxDoubleClk:
        case sm::CyDoubleClk:
        case sm::CxDrag:
        case sm::CyDrag:
            return 4;
        case sm::CxIconSpacing:
        case sm::CyIconSpacing:
            return 75;
        case sm::CxEdge:
        case sm::CyEdge:
            return 2;
        case sm::CxSmIcon:
        case sm::CySmIcon:
            return 16;
        case sm::CySmCaption:
            return 17;
        case sm::CxSmSize:
        case sm::CySmSize:
        case sm::CxMenuSize:
        case sm::CyMenuSize:
            return 19;
        case sm::CxMenuCheck:
        case sm::CyMenuCheck:
            return 15;
        case sm::CxPaddedBorder:
            return 4;
        default:
            return -1;
    }
}

int styleMetric(Runtime& rt, int index) {
    if (const auto& hook = rt.sys->screen.styleMetric)
        if (const int v = hook(index); v >= 0) return v;
    return classicStyleMetric(index);
}

}  // namespace

std::int64_t systemMetric(Runtime& rt, std::int64_t index) {
    const std::vector<MonitorInfo> monitors = screenMonitors(rt);
    const MonitorInfo* primary = &monitors.front();
    int left = primary->left, top = primary->top, right = primary->right, bottom = primary->bottom;
    bool sameDepth = true;
    for (const MonitorInfo& m : monitors) {
        if (m.primary) primary = &m;
        left = std::min(left, m.left);
        top = std::min(top, m.top);
        right = std::max(right, m.right);
        bottom = std::max(bottom, m.bottom);
        sameDepth = sameDepth && m.depth == monitors.front().depth;
    }
    const int workWidth = primary->workRight - primary->workLeft;
    const int workHeight = primary->workBottom - primary->workTop;
    if (index < 0 || index > 0x7FFF) return 0;
    const int i = static_cast<int>(index);
    switch (i) {
        case sm::CxScreen:
            return primary->right - primary->left;
        case sm::CyScreen:
            return primary->bottom - primary->top;
        case sm::CxFullScreen:
            return workWidth;
        case sm::CyFullScreen:
            return workHeight - styleMetric(rt, sm::CyCaption);
        case sm::CxMaximized:
        case sm::CxMaxTrack:
            return workWidth + 2 * styleMetric(rt, sm::CxFrame);
        case sm::CyMaximized:
        case sm::CyMaxTrack:
            return workHeight + 2 * styleMetric(rt, sm::CyFrame);
        case sm::XVirtualScreen:
            return left;
        case sm::YVirtualScreen:
            return top;
        case sm::CxVirtualScreen:
            return right - left;
        case sm::CyVirtualScreen:
            return bottom - top;
        case sm::CMonitors:
            return static_cast<std::int64_t>(monitors.size());
        case sm::SameDisplayFormat:
            return sameDepth ? 1 : 0;
        case sm::MousePresent:
        case sm::MouseWheelPresent:
        case sm::Network:
            return 1;
        case sm::SwapButton:
            return 0;
        case sm::CMouseButtons:
            return 3;
        case sm::Arrange:
            return 8;  // minimised windows: from the bottom left, to the right
        // A window's smallest size: room for the caption's buttons; minimised: a caption strip.
        case sm::CxMin:
        case sm::CxMinTrack:
            return 4 * styleMetric(rt, sm::CxSize) + 2 * styleMetric(rt, sm::CxFrame);
        case sm::CyMin:
        case sm::CyMinTrack:
            return styleMetric(rt, sm::CyCaption) + 2 * styleMetric(rt, sm::CyFrame);
        case sm::CxMinimized:
        case sm::CxMinSpacing:
            return 160;
        case sm::CyMinimized:
        case sm::CyMinSpacing:
            return styleMetric(rt, sm::CyCaption) + 2 * styleMetric(rt, sm::CyFrame);
        default:
            break;
    }
    const int v = styleMetric(rt, i);
    return v < 0 ? 0 : v;
}

}  // namespace orbek
