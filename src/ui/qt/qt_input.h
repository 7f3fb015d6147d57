// The Qt input services of a run in one object: script-made input, the events of display
// windows and elements, and the pointer shapes, wired to the runtime's input hooks.
#pragma once

#include <memory>

#include "ui/qt/global_hotkeys.h"
#include "ui/qt/input_delivery.h"
#include "ui/qt/pointer_shapes.h"
#include "ui/qt/window_events.h"

namespace orbek {

class Runtime;
class WindowEventModel;

class QtInput {
  public:
    QtInput(Runtime& rt, WindowEventModel& model);
    ~QtInput();
    QtInput(const QtInput&) = delete;
    QtInput& operator=(const QtInput&) = delete;

    InputDelivery& delivery() { return delivery_; }
    WindowEvents& events() { return events_; }

  private:
    Runtime& rt_;
    InputDelivery delivery_;
    WindowEvents events_;
    PointerShapes shapes_;
    GlobalHotkeys hotkeys_;
};

}  // namespace orbek
