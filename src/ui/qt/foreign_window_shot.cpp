// Capturing another program's window through the foreign-window layer.
#include "ui/qt/foreign_window_shot.h"

#include "base/text.h"
#include "interp/runtime.h"
#include "platform/foreign_windows.h"
#include "sys/foreign_access.h"
#include "sys/foreign_window_search.h"
#include "sys/sys_state.h"

namespace orbek {

QImage foreignWindowShot(Runtime& rt, std::string_view title) {
    ForeignWindows& windows = foreignWindows(rt);
    if (!windows.available()) return {};
    WindowHandle handle = 0;
    // A title of only spaces counts as empty and takes the desktop's active window.
    if (trimView(title).empty()) {
        handle = windows.foreground();
    } else {
        // The search sets the current foreign window; a picture is no FENSTER command.
        const WindowHandle keptHandle = rt.sys->foreignHandle;
        const int keptDepth = rt.sys->foreignDepth;
        FindForeignWindow(rt, title, false);
        handle = rt.sys->foreignHandle;
        rt.sys->foreignHandle = keptHandle;
        rt.sys->foreignDepth = keptDepth;
    }
    CapturedImage shot;
    // Handle 0 means no window was found. A failed capture or an empty size also gives a null
    // image.
    if (!handle || !windows.capture(handle, shot) || shot.width <= 0 || shot.height <= 0) return {};
    QImage img(shot.width, shot.height, QImage::Format_RGB32);
    for (int y = 0; y < shot.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Pixels are row-major with `width` entries per row: x 5 in row 2 of a 100-wide shot is
        // index 205. Sizes are widened to size_t before multiplying, and alpha is forced opaque
        // for RGB32.
        for (int x = 0; x < shot.width; ++x)
            line[x] =
                0xFF000000u |
                shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width) +
                            static_cast<std::size_t>(x)];
    }
    return img;
}

}  // namespace orbek
