// Delivering script-made input as Qt events.
#include "ui/qt/input_delivery.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <chrono>

#include "base/cp1252.h"
#include "interp/runtime.h"
#include "ui/input_state.h"
#include "ui/qt/key_map.h"
#include "ui/virtual_keys.h"
#include "ui/window_system.h"

namespace orbek {

namespace {

Qt::MouseButton qtButton(int button) {
    switch (button) {
        case 2:
            return Qt::RightButton;
        case 3:
            return Qt::MiddleButton;
        default:
            return Qt::LeftButton;
    }
}

Qt::KeyboardModifiers modifiersOf(int shift) {
    Qt::KeyboardModifiers m;
    if (shift & shiftstate::Shift) m |= Qt::ShiftModifier;
    if (shift & shiftstate::Ctrl) m |= Qt::ControlModifier;
    if (shift & shiftstate::Alt) m |= Qt::AltModifier;
    return m;
}

bool usable(const QWidget* w) { return w && w->isVisible() && !w->isMinimized() && w->isEnabled(); }

// The text a key event carries, as a keyboard gives it: Ctrl with a letter gives the control
// character (Ctrl+C is 3), Alt gives none.
QString keyText(const KeyStroke& k) {
    if (k.shift & shiftstate::Alt) return {};
    if (k.shift & shiftstate::Ctrl) {
        if (k.key >= 'A' && k.key <= 'Z') return QString(QChar(k.key - 'A' + 1));
        return {};
    }
    if (k.text == 0) return {};
    return QString::fromStdString(cp1252ToUtf8(std::string(1, static_cast<char>(k.text))));
}

// The Qt key of a stroke: keys that type a visible character are named by it, as the window
// system names them ('!' is Qt::Key_Exclam, not Shift+1).
int qtKeyOfStroke(const KeyStroke& k, bool& keypad) {
    keypad = false;
    if (k.text > 0x20 && !(k.key >= vk::Multiply && k.key <= vk::Divide)) {
        const QString s =
            QString::fromStdString(cp1252ToUtf8(std::string(1, static_cast<char>(k.text))));
        if (!s.isEmpty()) return static_cast<int>(s.at(0).toUpper().unicode());
    }
    return qtKeyOf(k.key, keypad);
}

constexpr int kShiftKeys[3][3] = {{shiftstate::Shift, Qt::Key_Shift, Qt::ShiftModifier},
                                  {shiftstate::Ctrl, Qt::Key_Control, Qt::ControlModifier},
                                  {shiftstate::Alt, Qt::Key_Alt, Qt::AltModifier}};

}  // namespace

InputDelivery::InputDelivery(Runtime& rt) : rt_(rt) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

InputDelivery::~InputDelivery() {
    InputHooks& h = rt_.input->hooks;
    h.movePointer = nullptr;
    h.click = nullptr;
    h.typeKeys = nullptr;
    h.pressKey = nullptr;
    h.screenSize = nullptr;
}

void InputDelivery::connect() {
    InputHooks& h = rt_.input->hooks;
    h.movePointer = [this](int x, int y) { movePointer(QPoint(x, y)); };
    h.click = [this](int button, bool press, bool release, int shift) {
        return click(button, press, release, modifiersOf(shift));
    };
    h.typeKeys = [this](const std::vector<KeyStroke>& s) { typeKeys(s); };
    h.pressKey = [this](int key) { pressKey(key); };
    h.screenSize = [](int& w, int& hgt) {
        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            w = s->geometry().width();
            hgt = s->geometry().height();
        }
    };
    h.beep = [] { QApplication::beep(); };
}

bool InputDelivery::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        QWidget* w = static_cast<QWidget*>(watched);
        if (w->isWindow()) {
            std::erase_if(stacking_, [w](const QPointer<QWidget>& p) { return !p || p == w; });
            stacking_.emplace_back(w);
        }
    }
    return false;
}

QWidget* InputDelivery::windowAt(QPoint global) const {
    const auto contains = [global](const QWidget* w) {
        return usable(w) && w->frameGeometry().contains(global);
    };
    if (QWidget* popup = QApplication::activePopupWidget(); contains(popup)) return popup;
    if (QWidget* active = QApplication::activeWindow(); contains(active)) return active;
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it)
        if (contains(*it)) return *it;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (contains(w)) return w;
    return nullptr;
}

QWidget* InputDelivery::mouseTarget(QWidget*& window) const {
    if (held_ != Qt::NoButton && grabber_) {
        window = grabber_->window();
        return grabber_;
    }
    window = windowAt(pointer());
    if (!window) return nullptr;
    QWidget* child = window->childAt(window->mapFromGlobal(pointer()));
    return child ? child : window;
}

unsigned long InputDelivery::nextTimestamp() {
    // Every event gets a time of its own, so that the event layer can tell one event from the
    // copies Qt makes of it while it passes it up to the parents.
    using namespace std::chrono;
    const auto now = static_cast<unsigned long>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    lastTimestamp_ = std::max(now, lastTimestamp_ + 1);
    return lastTimestamp_;
}

void InputDelivery::sendMouse(QEvent::Type type, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) {
    QWidget* window = nullptr;
    QWidget* target = mouseTarget(window);
    if (!target) return;
    const QPointF local = target->mapFromGlobal(QPointF(pointer()));
    const QPointF scene = window->mapFromGlobal(QPointF(pointer()));
    QMouseEvent e(type, local, scene, QPointF(pointer()), button, held_, modifiers);
    e.setTimestamp(nextTimestamp());
    QPointer<QWidget> guard(target);
    QCoreApplication::sendEvent(target, &e);
}

// A click gives the focus to the widget under it that takes focus by clicks, as Qt does for the
// window system's clicks.
void InputDelivery::focusByClick(QWidget* target) {
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) && !w->isWindow()) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow() || w->hasFocus()) return;
        if (QWidget* proxy = w->focusProxy(); proxy && proxy->hasFocus()) return;
    }
}

void InputDelivery::activate(QWidget* window) {
    if (!window || window == QApplication::activeWindow()) return;
    if (window->windowType() == Qt::Popup) return;
    window->raise();
    window->activateWindow();
    // The platform reports the activation later; the click and the keys after it need it now.
    QApplication::setActiveWindow(window);
}

QPoint InputDelivery::pointer() const { return {rt_.input->pointerX, rt_.input->pointerY}; }

void InputDelivery::movePointer(QPoint global) {
    rt_.input->pointerX = global.x();
    rt_.input->pointerY = global.y();
    // The window system keeps it too (and places the real pointer where the platform lets it).
    if (rt_.windows) rt_.windows->setPointerPos(global.x(), global.y());
    sendMouse(QEvent::MouseMove, Qt::NoButton, QApplication::keyboardModifiers());
}

bool InputDelivery::click(int button, bool press, bool release, Qt::KeyboardModifiers modifiers) {
    QWidget* window = windowAt(pointer());
    if (!window && !(held_ != Qt::NoButton && grabber_)) return false;
    const Qt::MouseButton b = qtButton(button);
    const auto down = [&] {
        activate(windowAt(pointer()));
        QWidget* w = nullptr;
        if (held_ == Qt::NoButton) grabber_ = mouseTarget(w);
        if (grabber_) focusByClick(grabber_);
        held_ |= b;
        sendMouse(QEvent::MouseButtonPress, b, modifiers);
    };
    const auto up = [&] {
        // The release goes to the widget that holds the grab; a release without a press goes
        // to the widget under the pointer.
        QWidget* target = grabber_;
        QWidget* top = target ? target->window() : nullptr;
        if (!(held_ & b) || !target) target = mouseTarget(top);
        held_ &= ~b;
        if (target) {
            const QPointF local = target->mapFromGlobal(QPointF(pointer()));
            QMouseEvent e(QEvent::MouseButtonRelease, local, top->mapFromGlobal(QPointF(pointer())),
                          QPointF(pointer()), b, held_, modifiers);
            e.setTimestamp(nextTimestamp());
            QCoreApplication::sendEvent(target, &e);
        }
        if (held_ == Qt::NoButton) grabber_ = nullptr;
    };
    if (button == 4) {
        // A double click is down, up, double click, up, as the window system reports it.
        if (press) {
            down();
            up();
            activate(windowAt(pointer()));
            QWidget* w = nullptr;
            grabber_ = mouseTarget(w);
            held_ |= Qt::LeftButton;
            sendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton, modifiers);
        }
        if (release) up();
        return true;
    }
    if (press) down();
    if (release) up();
    return true;
}

QWidget* InputDelivery::keyWindow() {
    QWidget* active = QApplication::activeWindow();
    if (usable(active) && active->windowType() != Qt::Popup) return active;
    // The offscreen platform activates every window it shows, menus too, and nothing when one
    // hides: once the event loop has run, a closed drop-down menu can be the active window.
    // A window manager gives the activation back to the window below; so does this.
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
        QWidget* w = *it;
        if (usable(w) && w->windowType() != Qt::Popup) {
            activate(w);
            return w;
        }
    }
    return nullptr;
}

QWidget* InputDelivery::keyTarget() {
    // An open menu takes the keys, as it grabs the keyboard on a desktop.
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    QWidget* active = keyWindow();
    if (!active) return nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == active) return focus;
    return active;
}

void InputDelivery::sendKey(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers,
                            const QString& text) {
    QWidget* target = keyTarget();
    if (!target) return;
    QKeyEvent e(type, qtKey, modifiers, text);
    e.setTimestamp(nextTimestamp());
    QCoreApplication::sendEvent(target, &e);
}

void InputDelivery::typeKeys(const std::vector<KeyStroke>& strokes) {
    for (const KeyStroke& k : strokes) {
        if (!keyTarget()) return;
        Qt::KeyboardModifiers held;
        for (const auto& s : kShiftKeys) {
            if (k.shift & s[0]) {
                held |= Qt::KeyboardModifier(s[2]);
                sendKey(QEvent::KeyPress, s[1], held, {});
            }
        }
        bool keypad = false;
        const int qtKey = qtKeyOfStroke(k, keypad);
        const Qt::KeyboardModifiers mods = held | (keypad ? Qt::KeypadModifier : Qt::NoModifier);
        const QString text = keyText(k);
        sendKey(QEvent::KeyPress, qtKey, mods, text);
        sendKey(QEvent::KeyRelease, qtKey, mods, text);
        for (int i = 2; i >= 0; --i) {
            const auto& s = kShiftKeys[i];
            if (k.shift & s[0]) {
                held &= ~Qt::KeyboardModifier(s[2]);
                sendKey(QEvent::KeyRelease, s[1], held, {});
            }
        }
    }
}

void InputDelivery::pressKey(int virtualKey) {
    bool keypad = false;
    const int qtKey = qtKeyOf(virtualKey, keypad);
    KeyStroke k;
    k.key = virtualKey;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        k.text = static_cast<unsigned char>(virtualKey + 32);
    else if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == vk::Space)
        k.text = static_cast<unsigned char>(virtualKey);
    else if (virtualKey == vk::Return)
        k.text = '\r';
    else if (virtualKey == vk::Tab)
        k.text = '\t';
    else if (virtualKey == vk::Back)
        k.text = '\b';
    sendKey(QEvent::KeyPress, qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier, keyText(k));
}

}  // namespace orbek
