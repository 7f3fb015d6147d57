// Window hotkeys as global key grabs on X11: pressing the key anywhere raises the window's
// Hotkey event. Other platforms cannot grab keys for a program; there a hotkey is refused.
#pragma once

#include <QAbstractNativeEventFilter>
#include <map>

namespace orbek {

class Runtime;

class GlobalHotkeys : public QAbstractNativeEventFilter {
  public:
    explicit GlobalHotkeys(Runtime& rt);
    ~GlobalHotkeys() override;

    // Registers the key (virtual key code, hotkey modifier flags) for window `window`, or
    // removes the window's hotkey when `key` is 0. False when it cannot be registered.
    bool setHotkey(int window, int key, int modifiers);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    struct Grab {
        unsigned keycode = 0;
        unsigned modifiers = 0;
    };
    void ungrab(const Grab& g);
    bool grab(const Grab& g);

    Runtime& rt_;
    std::map<int, Grab> grabs_;  // by window
    bool installed_ = false;
};

}  // namespace orbek
