// The event layer's view of the Qt window system: display windows and element records
// answered as the event model asks for them.
#pragma once

#include "ui/qt/window_event_model.h"

namespace orbek {

class QtWindowSystem;

class QtWindowEventModel : public WindowEventModel {
  public:
    explicit QtWindowEventModel(QtWindowSystem& ws) : ws_(ws) {}

    QWidget* displayWindowOf(const QWidget* widget) const override;
    std::string windowName(const QWidget* window) const override;
    std::optional<ElementRef> elementOf(const QWidget* widget) const override;
    void setButtonId(QWidget* window, const std::string& id) override;
    void makeCurrent(QWidget* window) override;
    bool moveDirect(const QWidget* window) const override;
    bool selectionEnabled(const QWidget* window) const override;
    void setSelectionEnabled(QWidget* window, bool on) override;
    QWidget* currentWindow() const override;
    QWidget* findWindow(const std::string& name) const override;
    int innerTop(const QWidget* window) const override;

  private:
    QtWindowSystem& ws_;
};

}  // namespace orbek
