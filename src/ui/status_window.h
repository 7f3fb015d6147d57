// The status (progress) window as the status command sees it, without Qt: a main text, a
// status line, a bar area and a cancel button. The Qt side (ui/qt/status_window_widget.h)
// implements it.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "ui/status_bar.h"

namespace orbek {

class Runtime;

class StatusWindow {
  public:
    virtual ~StatusWindow() = default;
    virtual bool isVisible() const = 0;
    virtual void setText(std::string_view text) = 0;  // the main text (cp1252)
    // The status line and its tool tip; a non-empty line is centred.
    virtual void setStatusLine(std::string_view text) = 0;
    virtual void setCaption(std::string_view text) = 0;
    virtual void center() = 0;
    // Left, top and width in twips.
    virtual void setLeft(int twips) = 0;
    virtual void setTop(int twips) = 0;
    virtual void setWidth(int twips) = 0;
    virtual void disableCancel() = 0;
    virtual void setTopmost(bool on) = 0;
    // Shows the window, not modally; owned by the display window `owner` when it is not 0.
    virtual void show(int owner) = 0;
    virtual void close() = 0;
    // The bar area's size in pixels and its painting.
    virtual void barSize(int& width, int& height) const = 0;
    virtual void paintBar(const std::vector<BarRect>& rects) = 0;
    // The cancel button calls this when pressed.
    std::function<void()> onCancel;
};

// What the status command keeps between commands. The two hooks are filled once by the window
// layer and outlive the reset at the start of a run.
struct StatusState {
    // Gives the status window, made on first use; null where there is no window layer.
    std::function<StatusWindow*(Runtime&)> window;
    // Closes the window if it exists (the program end, `U`).
    std::function<void(Runtime&)> closeWindow;
    bool cancelOnlyEvent = false;  // the R mark: the button only raises the event
    bool inCancel = false;         // the button's routine is running
    int value = 0;                 // the bar's current value
    int maximum = 100;
    ColourNumber colour = 0;
    bool gradient = false;
    bool colourSet = false;
};

}  // namespace orbek
