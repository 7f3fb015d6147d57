// Which window a Win32 window handle of a DLL call names: one of the runtime's own display
// windows, or another program's window of the foreign-window layer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/foreign_windows.h"
#include "ui/window_system.h"

namespace orbek {

class Runtime;

class StandInWindow {
  public:
    // Resolves a handle: our windows first (their handle is the one `NUMMER` reports), then
    // the desktop's windows. A handle that names neither gives an invalid object.
    StandInWindow(Runtime& rt, std::int64_t handle);

    bool valid() const { return own_ != 0 || foreign_ != 0; }
    int ownWindow() const { return own_; }

    std::string title() const;  // cp1252
    bool setTitle(const std::string& cp1252);
    bool outerRect(PixelRect& out) const;
    bool clientSize(int& width, int& height) const;
    bool move(const PixelRect& r);
    bool visible() const;
    bool minimised() const;
    bool maximised() const;
    // A ShowWindow command (SW_*); false for one that has no meaning here.
    bool show(int command);
    bool activate();
    bool setTopmost(bool on);
    std::int64_t processId() const;

  private:
    Runtime& rt_;
    int own_ = 0;
    WindowHandle foreign_ = 0;
};

// The desktop's active window: ours when one of ours is active, else the foreign one; 0 when
// none is known.
std::int64_t foregroundWindowHandle(Runtime& rt);
// The first top-level window whose title (and class, when given) matches, without regard to
// letter case; 0 when none.
std::int64_t findTopLevelWindow(Runtime& rt, const std::string* className,
                                const std::string* title);

}  // namespace orbek
