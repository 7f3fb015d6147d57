// The runtime's own windows (display windows, the status window, open forms) as windows of the
// window search, where the desktop's window tree does not hold them: on Qt's offscreen platform
// and on Wayland. Other programs' windows come from the layer it wraps.
#pragma once

#include <memory>

#include "platform/foreign_windows.h"

namespace orbek {

class Runtime;

// Set on a window that is closed for good but not deleted yet (its deletion waits for the event
// loop): the window search no longer finds it.
inline constexpr const char* kClosedWindowProperty = "orbekClosed";

class OwnWindowsLayer : public ForeignWindows {
  public:
    // `others` may be null: the desktop's layer is then opened on first use.
    explicit OwnWindowsLayer(std::unique_ptr<ForeignWindows> others);
    ~OwnWindowsLayer() override;

    bool available() const override;
    bool othersVisible() const override;

    std::vector<WindowHandle> children(WindowHandle parent) override;
    bool exists(WindowHandle w) override;
    std::string title(WindowHandle w) override;
    std::string className(WindowHandle w) override;
    bool visible(WindowHandle w) override;
    bool rect(WindowHandle w, WindowRect& out) override;
    pid_t processId(WindowHandle w) override;
    WindowHandle foreground() override;
    WindowHandle windowAt(int x, int y) override;
    bool topmost(WindowHandle w) override;

    bool setTitle(WindowHandle w, const std::string& utf8) override;
    bool activate(WindowHandle w) override;
    bool raise(WindowHandle w) override;
    bool lower(WindowHandle w) override;
    bool setTopmost(WindowHandle w, bool on) override;
    bool moveResize(WindowHandle w, const WindowRect& r) override;
    bool setOpacity(WindowHandle w, int percentTransparent) override;
    bool flash(WindowHandle w, bool on) override;
    bool minimize(WindowHandle w) override;
    bool maximize(WindowHandle w, bool on) override;
    bool setShown(WindowHandle w, bool shown) override;
    bool close(WindowHandle w) override;

    bool sendKeys(const std::vector<ForeignKeyStroke>& keys) override;
    bool grabInput(bool on) override;
    std::int64_t idleMilliseconds() override;
    bool capture(WindowHandle w, CapturedImage& out) override;

  private:
    ForeignWindows& others() const;
    mutable std::unique_ptr<ForeignWindows> others_;
};

// Puts the own-windows layer in front of the runtime's foreign-window layer.
void connectOwnWindows(Runtime& rt);

}  // namespace orbek
