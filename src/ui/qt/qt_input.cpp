// Wiring the Qt input services to the runtime's hooks.
#include "ui/qt/qt_input.h"

#include "interp/runtime.h"
#include "ui/input_state.h"
#include "ui/qt/window_event_model.h"

namespace orbek {

QtInput::QtInput(Runtime& rt, WindowEventModel& model)
    : rt_(rt), delivery_(rt), events_(rt, model), hotkeys_(rt) {
    // Delivery is connected before the hooks are filled in.
    delivery_.connect();
    InputHooks& h = rt.input->hooks;
    WindowEventModel* m = &model;
    // Gives the frame geometry, including the window frame; it returns false and leaves the
    // outputs alone when no window has that name.
    h.windowRect = [m](const std::string& name, int& x, int& y, int& w, int& hgt) {
        QWidget* window = m->findWindow(name);
        if (!window) return false;
        const QRect r = window->frameGeometry();
        x = r.x(), y = r.y(), w = r.width(), hgt = r.height();
        return true;
    };
    // "" is every window of the program, "?" the current window, anything else a window name.
    h.setShape = [this, m](const std::string& window, int shape, const std::string& file) {
        // For the empty name the target stays null, and setShape takes null to mean every window;
        // an unknown name or a missing current window returns false.
        QWidget* target = nullptr;
        if (window == "?") {
            target = m->currentWindow();
            if (!target) return false;
        } else if (!window.empty()) {
            target = m->findWindow(window);
            if (!target) return false;
        }
        return shapes_.setShape(target, shape, file);
    };
    h.showPointer = [this](bool visible) { shapes_.setVisible(visible); };
    h.setHotkey = [this](int window, int key, int modifiers) {
        return hotkeys_.setHotkey(window, key, modifiers);
    };
    h.setSelectionMode = [this, m](bool on) {
        if (QWidget* window = m->currentWindow()) events_.setSelectionMode(window, on);
    };
}

// Every hook captures this object or the model, so each one is cleared to keep the runtime from
// calling into a destroyed QtInput.
QtInput::~QtInput() {
    InputHooks& h = rt_.input->hooks;
    h.windowRect = nullptr;
    h.setShape = nullptr;
    h.showPointer = nullptr;
    h.setSelectionMode = nullptr;
    h.setHotkey = nullptr;
}

}  // namespace orbek
