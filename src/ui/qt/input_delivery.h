// Script-made mouse and keyboard input on the runtime's own windows: a pointer position kept by
// the runtime (so it works on every platform, offscreen too) and real Qt mouse and key events
// sent to the widget under that position or with the focus, so that the same event routines
// run as for a person's click or key.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "ui/send_keys.h"

namespace orbek {

class Runtime;

class InputDelivery : public QObject {
  public:
    explicit InputDelivery(Runtime& rt);
    ~InputDelivery() override;

    // Fills the runtime's input hooks with this object's services.
    void connect();

    // The runtime's own visible window under a screen point, topmost first (open popups, then
    // the active window, then the others in the order they were last activated).
    QWidget* windowAt(QPoint global) const;

    void movePointer(QPoint global);
    // button: 1 left, 2 right, 3 middle, 4 left double click. False when no window of the
    // runtime is under the pointer.
    bool click(int button, bool press, bool release, Qt::KeyboardModifiers modifiers);
    void typeKeys(const std::vector<KeyStroke>& strokes);
    void pressKey(int virtualKey);

    // The pointer as the runtime keeps it.
    QPoint pointer() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void sendMouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The widget that receives the next mouse event: the one holding the implicit grab while a
    // button is down, else the deepest widget under the pointer.
    QWidget* mouseTarget(QWidget*& window) const;
    void sendKey(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers,
                 const QString& text);
    QWidget* keyTarget();
    // The active window for keys, given back to the last activated own window when the
    // platform left the activation on a popup that has closed since.
    QWidget* keyWindow();
    void activate(QWidget* window);
    void focusByClick(QWidget* target);
    unsigned long nextTimestamp();

    Runtime& rt_;
    Qt::MouseButtons held_;
    QPointer<QWidget> grabber_;
    // Top-level windows, most recently activated last.
    std::vector<QPointer<QWidget>> stacking_;
    unsigned long lastTimestamp_ = 0;
};

}  // namespace orbek
