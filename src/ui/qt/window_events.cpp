// Qt events of display windows and elements, turned into event routines.
#include "ui/qt/window_events.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRubberBand>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <cmath>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "ui/event_dispatch.h"
#include "ui/event_names.h"
#include "ui/file_drops.h"
#include "ui/input_state.h"
#include "ui/qt/key_map.h"
#include "ui/qt/qt_text.h"
#include "ui/ui_state.h"
#include "ui/virtual_keys.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// These are the variables a background selection writes: the start point, the size so far, and
// Anzeige.Auswahl_Stopp. A leading non-zero number there, set by the AuswahlStart routine, cancels
// the selection.
constexpr Cp1252Literal kSelX{"Anzeige.Auswahl_X"};
constexpr Cp1252Literal kSelY{"Anzeige.Auswahl_Y"};
constexpr Cp1252Literal kSelWidth{"Anzeige.Auswahl_Breite"};
constexpr Cp1252Literal kSelHeight{"Anzeige.Auswahl_Höhe"};
constexpr Cp1252Literal kSelStop{"Anzeige.Auswahl_Stopp"};
// Replaces line breaks in single-line text fields when they arrive through textChanged.
constexpr Cp1252Literal kPilcrow{"¶"};
// Marks an element whose signals are connected, so that it is connected once.
constexpr const char* kConnectedProperty = "orbekEventsConnected";
// Characters a digits-only text field takes: digits, separators, and the control characters
// of Backspace, Ctrl+V, Ctrl+C, Escape and Enter.
constexpr std::string_view kDigitChars = "0123456789.,-:\x08\x16\x03\x1B\r";

// Mouse buttons map to numbers: left 1, right 2, middle 4, and any other button 0.
int buttonNumber(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

// Combines Shift, Ctrl and Alt into the runtime's shift-state bits. Other modifiers add nothing.
int shiftOf(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? shiftstate::Shift : 0) |
           ((m & Qt::ControlModifier) ? shiftstate::Ctrl : 0) |
           ((m & Qt::AltModifier) ? shiftstate::Alt : 0);
}

bool isMouse(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
           t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
}

// Elements whose mouse buttons, hover and focus are reported.
bool reportsMouse(ElementRole r) {
    switch (r) {
        case ElementRole::Button:
        case ElementRole::OptionButton:
        case ElementRole::TextField:
        case ElementRole::Label:
        case ElementRole::PictureBox:
        case ElementRole::Image:
        case ElementRole::List:
        case ElementRole::ComboBox:
            return true;
        default:
            return false;
    }
}

bool reportsFocus(ElementRole r) {
    switch (r) {
        case ElementRole::Button:
        case ElementRole::OptionButton:
        case ElementRole::TextField:
        case ElementRole::ScrollBar:
        case ElementRole::List:
        case ElementRole::ComboBox:
            return true;
        default:
            return false;
    }
}

// Clicks that come from the mouse alone (buttons, lists and scroll bars report theirs through
// their signals, so that the keyboard clicks them too).
bool clicksByMouse(ElementRole r) {
    return r == ElementRole::TextField || r == ElementRole::Label || r == ElementRole::PictureBox ||
           r == ElementRole::Image;
}

// Rounds to six decimals, so a product like 0.26458333 becomes 0.264583 before it is stored.
double roundMm(double v) { return std::round(v * 1e6) / 1e6; }

// The window's default button (Enter) or cancel button (Esc) when it can be pressed now: shown,
// enabled and in this window, not in a window it owns.
QPushButton* dialogButton(QWidget* window, bool cancel) {
    // findChildren also finds buttons of windows this one owns, so those whose window() differs
    // are skipped. The first button that qualifies is returned.
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->window() != window || !b->isVisible() || !b->isEnabled()) continue;
        // The cancel button is recognised by the orbekCancel property, the default button by Qt's
        // default flag.
        if (cancel ? b->property("orbekCancel").toBool() : b->isDefault()) return b;
    }
    return nullptr;
}

// Gives the key text's first character in cp1252, or 0 when the text is empty or converts to
// nothing. A 0 marks a key that typed nothing.
unsigned char firstChar(const QString& text) {
    const std::string s = fromQt(text.left(1));
    return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

}  // namespace

// Filters the whole application's events, so each widget is checked through the model. Without an
// application object, nothing is installed.
WindowEvents::WindowEvents(Runtime& rt, WindowEventModel& model) : rt_(rt), model_(model) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

WindowEvents::~WindowEvents() = default;

// A window's state is created on first use and erased when the window is destroyed. Whether plain
// mouse moves raise a routine is fixed here, once.
WindowEvents::WindowState& WindowEvents::stateOf(QWidget* window) {
    auto it = windows_.find(window);
    if (it != windows_.end()) return it->second;
    WindowState& st = windows_[window];
    // SucheLabel gives a value of 0 or more when the script has the label.
    st.mouseMoveWanted = SucheLabel(rt_, eventname::MausbewegungLabel) >= 0;
    QObject::connect(window, &QObject::destroyed, this, [this, window] { windows_.erase(window); });
    return st;
}

void WindowEvents::setSelectionMode(QWidget* window, bool on) {
    if (window) model_.setSelectionEnabled(window, on);
}

bool WindowEvents::selectionMode(const QWidget* window) const {
    return window && model_.selectionEnabled(window);
}

// Pixels become millimetres with the runtime's scale for each axis. For example, 100 px at 0.25 mm
// per pixel gives 25.
double WindowEvents::mmX(int px) const { return roundMm(px * rt_.eval.mmPerPixelX); }
double WindowEvents::mmY(int px) const { return roundMm(px * rt_.eval.mmPerPixelY); }

bool WindowEvents::isFirstDelivery(QEvent* event) {
    // Qt hands an event that a child ignores on to its parents (mouse events as copies, key
    // events as the same object); the event routines run for the first receiver only.
    unsigned long stamp = 0;
    QPointF pos;
    int key = 0;
    // Mouse events are compared by type, time and global point; key events by type, time and key.
    if (isMouse(event->type())) {
        auto* me = static_cast<QMouseEvent*>(event);
        stamp = me->timestamp();
        pos = me->globalPosition();
    } else {
        auto* ke = static_cast<QKeyEvent*>(event);
        stamp = ke->timestamp();
        key = ke->key();
    }
    // A timestamp of 0 is never taken as a repeat, so such events always pass here. mouseEvent
    // then checks the widget under the point instead.
    if (stamp != 0 && static_cast<int>(event->type()) == lastType_ && stamp == lastStamp_ &&
        pos == lastPos_ && key == lastKey_)
        return false;
    // The passing event becomes the reference, so the next delivery of the same event or copy is
    // refused.
    lastType_ = static_cast<int>(event->type());
    lastStamp_ = stamp;
    lastPos_ = pos;
    lastKey_ = key;
    return true;
}

void WindowEvents::raiseElement(QWidget* window, const std::string& id, bool list,
                                std::string_view suffix, int mode) {
    // The id is stored before the routine runs, so the routine can read it back.
    model_.setButtonId(window, id);
    raiseElementEvent(rt_, model_.windowName(window), id, suffix, list, mode);
}

void WindowEvents::raiseElement(QWidget* window, const ElementRef& e, std::string_view suffix,
                                int mode) {
    raiseElement(window, e.id, e.isList(), suffix, mode);
}

bool WindowEvents::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Only these types are handled; any other event passes on at once.
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Polish:
            break;
        default:
            return false;
    }
    // The event keyEvent is forwarding to a field passes straight through, so it is not handled
    // twice.
    if (!watched->isWidgetType() || event == forwarded_) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* window = model_.displayWindowOf(widget);
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // A key counts only at its first receiver. Keys of dialogs and other windows still feed
        // the keyboard state.
        if (!isFirstDelivery(event)) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        // Every key of the program feeds the key waits, also keys typed into dialogs.
        const int key = virtualKeyOf(ke->key(), ke->modifiers());
        // Every press counts as down, including auto-repeats. A release counts as up only when it
        // is not part of an auto-repeat.
        if (type == QEvent::KeyPress)
            rt_.input->keyboard.keyDown(key);
        else if (!ke->isAutoRepeat())
            rt_.input->keyboard.keyUp(key);
        // Only keys of display windows reach the event routines.
        return window ? keyEvent(window, widget, event) : false;
    }
    if (isMouse(type)) {
        // The pointer the runtime keeps follows the real one.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        rt_.input->pointerX = global.x();
        rt_.input->pointerY = global.y();
    }
    // Everything below concerns widgets of display windows only.
    if (!window) return false;
    switch (type) {
        // Polish arrives when a widget is prepared, so mouse tracking and signal connections are
        // set up then. The event itself continues to Qt.
        case QEvent::Polish: {
            if (widget == window) {
                // Tracking delivers moves without a button held, which hover and the window's move
                // routine need.
                window->setMouseTracking(true);
            } else if (auto e = model_.elementOf(widget)) {
                widget->setMouseTracking(true);
                connectElement(window, *e);
            }
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // Only the first receiver handles a mouse event. The copies passed on to parents go
            // through untouched.
            if (!isFirstDelivery(event)) return false;
            return mouseEvent(window, widget, event);
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus that goes with the whole window (another window activated, a menu opened)
            // is no focus change of an element.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            if (auto e = model_.elementOf(widget); e && reportsFocus(e->role))
                focusEvent(window, *e, type == QEvent::FocusIn);
            return false;
        }
        // Only the window widget itself counts. Activation makes the window current before its
        // routine runs.
        case QEvent::WindowActivate:
            if (widget != window) return false;
            model_.makeCurrent(window);
            raiseWindowEvent(rt_, model_.windowName(window), eventname::WinAktiviert,
                             interruptmode::Now);
            return false;
        case QEvent::WindowDeactivate:
            if (widget != window) return false;
            raiseWindowEvent(rt_, model_.windowName(window), eventname::WinDeaktiviert,
                             interruptmode::Now);
            return false;
        case QEvent::Resize:
            // Hidden windows raise nothing for size or position, and the routines of visible ones
            // are deferred.
            if (widget != window || !window->isVisible()) return false;
            raiseWindowEvent(rt_, model_.windowName(window), eventname::WinGroesse,
                             interruptmode::Deferred);
            return false;
        case QEvent::Move:
            if (widget != window || !window->isVisible()) return false;
            raiseWindowEvent(rt_, model_.windowName(window), eventname::WinBewegt,
                             interruptmode::Deferred);
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            const auto e = model_.elementOf(widget);
            // Only elements that accept drops take part. Everything else, including the window
            // background, is left to Qt.
            if (!e || !e->acceptsDrops) return false;
            return dragEvent(window, *e, event);
        }
        default:
            return false;
    }
}

bool WindowEvents::mouseEvent(QWidget* window, QWidget* receiver, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    WindowState& st = stateOf(window);
    // A drag of the window or a selection keeps the moves while the button is down.
    if ((st.dragging || st.selecting) && event->type() != QEvent::MouseButtonPress &&
        event->type() != QEvent::MouseButtonDblClick)
        return backgroundMouse(window, event);
    if (me->timestamp() == 0) {
        // Without a time the copies cannot be told apart: only the widget under the point
        // counts.
        const QPoint at = window->mapFromGlobal(me->globalPosition().toPoint());
        // childAt gives null over the window's own background, and then the window itself must be
        // the receiver.
        QWidget* deepest = window->childAt(at);
        if ((deepest ? deepest : window) != receiver) return false;
    }
    // The menu bar belongs to the frame: its clicks are no clicks on the window.
    for (const QWidget* p = receiver; p && p != window; p = p->parentWidget())
        if (qobject_cast<const QMenuBar*>(p)) return false;
    const auto e = model_.elementOf(receiver);
    // A widget that is no element counts as background. Element mouse events are never consumed.
    if (!e) return backgroundMouse(window, event);
    if (reportsMouse(e->role)) elementMouse(window, *e, event);
    return false;
}

bool WindowEvents::backgroundMouse(QWidget* window, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    // Event routines may close the window, which erases its state. So the guard is checked after
    // each raise, and the state is fetched again.
    const QPointer<QWidget> guard(window);
    const std::string name = model_.windowName(window);
    const QPoint global = me->globalPosition().toPoint();
    const QPoint local = window->mapFromGlobal(global);
    // The same point in the inner area, which starts below a menu bar.
    const QPoint inner = local - QPoint(0, model_.innerTop(window));
    const int button = buttonNumber(me->button());
    WindowState* st = &stateOf(window);
    switch (event->type()) {
        case QEvent::MouseMove: {
            // Moving over the background ends any hover, which raises MausAustritt for the element
            // left.
            hover(window, {}, false);
            if (!guard) return true;
            st = &stateOf(window);
            if (st->dragging) {
                // The window follows the pointer at the offset of the grab. Grabbed 30 px right of
                // the frame's left edge, the frame stays 30 px left of the pointer.
                if (me->buttons() & Qt::LeftButton) window->move(global - st->dragOffset);
                return true;
            }
            if (st->selecting) {
                if (me->buttons() & Qt::LeftButton) {
                    // The size is measured from the press point in window coordinates and is
                    // negative when the pointer moves up or left. Only the band's rectangle is
                    // normalized.
                    SetVar(rt_, kSelWidth.view(), mmX(local.x() - st->selectionStart.x()), true);
                    SetVar(rt_, kSelHeight.view(), mmY(local.y() - st->selectionStart.y()), true);
                    if (st->band)
                        st->band->setGeometry(QRect(st->selectionStart, local).normalized());
                }
                return false;
            }
            if (st->mouseMoveWanted)
                raiseWindowEvent(rt_, name, eventname::WinMausbewegung, interruptmode::Drop);
            return false;
        }
        case QEvent::MouseButtonPress: {
            rt_.ui->lastMouseButton = button;
            // With selection mode on, a left press starts a selection instead of the background
            // press, drag and click.
            if (button == 1 && model_.selectionEnabled(window)) {
                SetVar(rt_, kSelX.view(), mmX(inner.x()), true);
                SetVar(rt_, kSelY.view(), mmY(inner.y()), true);
                SetVar(rt_, kSelWidth.view(), "0", true);
                SetVar(rt_, kSelHeight.view(), "0", true);
                // Anzeige.Auswahl_Stopp is cleared first, so a value left from an earlier
                // selection does not cancel this one.
                SetVar(rt_, kSelStop.view(), "", true);
                raiseFirst(rt_, {std::string(eventname::AuswahlStart)}, interruptmode::Now);
                if (!guard) return true;
                if (leadingDecimalNumber(GetVar(rt_, kSelStop.view())) != 0) return false;
                st = &stateOf(window);
                st->selecting = true;
                st->selectionStart = local;
                // The band is created once per window as its child and reused afterwards.
                if (!st->band) st->band = new QRubberBand(QRubberBand::Rectangle, window);
                st->band->setGeometry(QRect(local, QSize()));
                st->band->show();
                return false;
            }
            // Marks the press, so that a release inside the window counts as a click.
            st->backgroundPressed = true;
            raiseWindowEvent(rt_, name, eventname::WinRundbogenLinks, interruptmode::Queue);
            if (!guard) return true;
            st = &stateOf(window);
            if (button == 1 && model_.moveDirect(window)) {
                QWindow* handle = window->windowHandle();
                // The platform's system move is tried first. Only when the window has no handle,
                // or the move is refused, does the window move itself on the following mouse
                // moves.
                if (!handle || !handle->startSystemMove()) {
                    st->dragging = true;
                    st->dragOffset = global - window->frameGeometry().topLeft();
                }
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            // Releasing the left button ends a manual drag, and the release is still reported
            // below.
            if (st->dragging && me->button() == Qt::LeftButton) st->dragging = false;
            if (st->selecting && me->button() == Qt::LeftButton) {
                st->selecting = false;
                if (st->band) st->band->hide();
                // When AuswahlEnde runs, the position and size variables hold their last values.
                raiseFirst(rt_, {std::string(eventname::AuswahlEnde)}, interruptmode::Now);
                if (guard) window->update();
                return false;
            }
            // A click needs the press on the background and the release inside the window rect.
            // Releasing after dragging out of the window raises no click.
            const bool clicked = st->backgroundPressed && window->rect().contains(local);
            st->backgroundPressed = false;
            raiseWindowEvent(rt_, name, eventname::WinMaustasteOben, interruptmode::Queue);
            if (guard && clicked)
                raiseWindowEvent(rt_, name, eventname::WinKlick, interruptmode::Now);
            return false;
        }
        case QEvent::MouseButtonDblClick:
            rt_.ui->lastMouseButton = button;
            raiseWindowEvent(rt_, name, eventname::WinDoppelKlick, interruptmode::Queue);
            return false;
        default:
            return false;
    }
}

void WindowEvents::elementMouse(QWidget* window, const ElementRef& e, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    const QPointer<QWidget> guard(window);
    const QPointer<QWidget> element(e.widget);
    // Events of lists and combo boxes are queued; those of other elements run now.
    const int listMode = e.isList() ? interruptmode::Queue : interruptmode::Now;
    switch (event->type()) {
        case QEvent::MouseMove:
            hover(window, e.id, e.isList());
            return;
        case QEvent::MouseButtonPress:
            rt_.ui->lastMouseButton = buttonNumber(me->button());
            // The pressed element is kept, so the release can tell a click from a press that ended
            // elsewhere.
            stateOf(window).pressedElement = e.widget;
            raiseElement(window, e, eventname::RundbogenLinks, listMode);
            return;
        case QEvent::MouseButtonRelease: {
            WindowState& st = stateOf(window);
            // A mouse click needs three things: press and release on the same element, a role
            // without a click signal, and a release point inside the element.
            const bool clicked =
                st.pressedElement == e.widget && clicksByMouse(e.role) &&
                e.widget->rect().contains(e.widget->mapFromGlobal(me->globalPosition().toPoint()));
            st.pressedElement = nullptr;
            raiseElement(window, e, eventname::MaustasteOben, listMode);
            if (clicked && guard && element)
                raiseElement(window, e, eventname::Klick, interruptmode::Now);
            return;
        }
        case QEvent::MouseButtonDblClick:
            rt_.ui->lastMouseButton = buttonNumber(me->button());
            // Double clicks are reported for elements without click signals and for lists.
            // Buttons, option buttons and scroll bars report none.
            if (clicksByMouse(e.role) || e.isList())
                raiseElement(window, e, eventname::DoppelKlick, listMode);
            return;
        default:
            return;
    }
}

void WindowEvents::hover(QWidget* window, const std::string& id, bool isList) {
    WindowState& st = stateOf(window);
    // Ids compare without case, so only a change of element raises events. An empty id stands for
    // the background.
    if (equalsNoCase(id, st.hoverId)) return;
    const std::string old = st.hoverId;
    const bool oldList = st.hoverIsList;
    st.hoverId = id;
    st.hoverIsList = isList;
    const QPointer<QWidget> guard(window);
    // MausAustritt of the old element comes before MausEintritt of the new one. The second is
    // skipped if the first closed the window.
    if (!old.empty())
        raiseElement(window, old, oldList, eventname::MausAustritt, interruptmode::Now);
    if (guard && !id.empty())
        raiseElement(window, id, isList, eventname::MausEintritt, interruptmode::Now);
}

bool WindowEvents::keyEvent(QWidget* window, QWidget* receiver, QEvent* event) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const QPointer<QWidget> guard(window);
    const std::string name = model_.windowName(window);
    const int key = virtualKeyOf(ke->key(), ke->modifiers());
    UiState& in = rt_.ui;
    // A release raises TasteOben. Taste follows only when a press was recorded, and it uses the
    // key code saved at that press.
    if (event->type() == QEvent::KeyRelease) {
        raiseKeyEvent(rt_, name, eventname::TasteOben, key, interruptmode::Queue);
        if (!guard) return true;
        WindowState& st = stateOf(window);
        if (!st.keyPressed) return false;
        st.keyPressed = false;
        bool numbered = false;
        raiseKeyEvent(rt_, name, eventname::Taste, in.lastKeyCode, interruptmode::Queue, &numbered);
        // The release is consumed when the window is gone, or when raiseKeyEvent reported numbered
        // for F1.
        return !guard || (numbered && in.lastKeyCode == vk::F1);
    }
    // The state is filled before TasteUnten runs. lastKey first holds the low byte of the virtual
    // key; a typed character replaces it below.
    in.lastKeyCode = key;
    in.lastShift = shiftOf(ke->modifiers());
    in.lastKey.assign(1, static_cast<char>(key & 0xFF));
    stateOf(window).keyPressed = true;
    bool numbered = false;
    raiseKeyEvent(rt_, name, eventname::TasteUnten, key, interruptmode::Queue, &numbered);
    if (!guard) return true;
    // Help is not shown when the script handles F1 itself.
    if (numbered && key == vk::F1) return true;
    const unsigned char c = firstChar(ke->text());
    if (c != 0) {
        in.lastKey.assign(1, static_cast<char>(c));
        stateOf(window).keyPressed = true;
    }
    const auto e = model_.elementOf(receiver);
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    // Enter and Esc may press a dialog button before any field sees them.
    if (pressesDialogButton(window, receiver, e ? &*e : nullptr, ke)) return true;
    if (!e || e->role != ElementRole::TextField) return false;
    // A single-line field swallows Enter and typed line-break characters.
    if (!e->multiLine && (enter || c == '\r' || c == '\n')) return true;
    // A digits-only field beeps at any other typed character. Keys that type nothing, such as
    // arrows, pass.
    if (e->digitsOnly && c != 0 &&
        kDigitChars.find(static_cast<char>(c)) == std::string_view::npos) {
        QApplication::beep();
        return true;
    }
    // The field handles the key now, so that the text changes it makes count as the user's.
    const QPointer<QWidget> before = userEditing_;
    userEditing_ = e->widget;
    QEvent* const outer = forwarded_;
    forwarded_ = event;
    // sendEvent delivers to the field at once. eventFilter lets this event pass because it is
    // forwarded_. Returning true then keeps Qt from delivering it a second time.
    QCoreApplication::sendEvent(receiver, event);
    forwarded_ = outer;
    userEditing_ = before;
    return true;
}

bool WindowEvents::pressesDialogButton(QWidget* window, QWidget* receiver, const ElementRef* e,
                                       const QKeyEvent* ke) {
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    const bool escape = ke->key() == Qt::Key_Escape;
    if (!enter && !escape) return false;
    // Enter or Esc with Ctrl, Alt or Meta is left to the widget.
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Keys of an open drop-down list or of a window this one owns stay there.
    if (receiver->window() != window) return false;
    if (escape) {
        // Esc presses the cancel button wherever the focus is.
        QPushButton* cancel = dialogButton(window, true);
        if (!cancel) return false;
        cancel->click();
        return true;
    }
    // Enter: a text field keeps it (a multi-line one takes it as a line break, a single-line
    // one turns it into nothing); a focused push button is pressed itself; from anywhere else
    // Enter presses the default button.
    if (e && e->role == ElementRole::TextField) return false;
    // A checkable push button is not clicked by Enter; the key falls to the default button
    // instead.
    if (auto* focused = qobject_cast<QPushButton*>(receiver);
        focused && !focused->isCheckable() && focused->isEnabled()) {
        focused->click();
        return true;
    }
    QPushButton* def = dialogButton(window, false);
    if (!def) return false;
    def->click();
    return true;
}

void WindowEvents::focusEvent(QWidget* window, const ElementRef& e, bool in) {
    const int mode = e.isList() ? interruptmode::Queue : interruptmode::Now;
    if (in) {
        // Select-all on focus is applied to line edits, plain text edits and rich text edits
        // alike.
        if (e.role == ElementRole::TextField && e.selectAll) {
            if (auto* line = qobject_cast<QLineEdit*>(e.widget))
                line->selectAll();
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(e.widget))
                plain->selectAll();
            else if (auto* rich = qobject_cast<QTextEdit*>(e.widget))
                rich->selectAll();
        }
        raiseElement(window, e, eventname::Aktiviert, mode);
        return;
    }
    // Focus-lost handling is not re-entered while one runs.
    if (stateOf(window).focusGuard) return;
    // If the routine closes the window, the state and its guard are erased with it. Only a
    // surviving window has its guard reset.
    stateOf(window).focusGuard = true;
    const QPointer<QWidget> guard(window);
    raiseElement(window, e, eventname::Deaktiviert, mode);
    if (guard) stateOf(window).focusGuard = false;
}

bool WindowEvents::dragEvent(QWidget* window, const ElementRef& e, QEvent* event) {
    auto* de = static_cast<QDropEvent*>(event);
    // The drop stays refused unless the files pass the check below.
    de->setDropAction(Qt::IgnoreAction);
    std::vector<std::string> files;
    if (de->mimeData()->hasUrls()) {
        // Only local files are listed. Other URLs are left out, and data without URLs gives an
        // empty list.
        for (const QUrl& url : de->mimeData()->urls())
            if (url.isLocalFile()) files.push_back(fromQt(url.toLocalFile()));
    }
    // The script's mask variable and dropAccepted together decide whether these files may be
    // dropped.
    const std::string mask = GetVar(rt_, kDropMaskVariable.view());
    if (!dropAccepted(files, mask)) {
        de->ignore();
        return true;
    }
    // DragEnter and DragMove raise Drag; only an actual drop raises Drop.
    const bool drop = event->type() == QEvent::Drop;
    // The routine runs once the platform is done with the event: it still answers the drag
    // source through the window, which a routine that ends the program closes.
    const QPointer<QWidget> guard(window);
    // The lambda holds copies of the element and the file names, because the event and its data
    // are gone when it runs.
    QTimer::singleShot(0, this, [this, guard, e, files, drop] {
        if (!guard) return;
        guarded([&] {
            setDropVariables(rt_, files, drop);
            raiseElement(guard, e, drop ? eventname::Drop : eventname::Drag,
                         e.isList() ? interruptmode::Queue : interruptmode::Now);
        });
    });
    // Accepting with the copy action tells the drag source that the files are taken.
    de->setDropAction(Qt::CopyAction);
    de->accept();
    return true;
}

void WindowEvents::connectElement(QWidget* window, const ElementRef& e) {
    QWidget* w = e.widget;
    // The property makes later Polish events of the same widget connect nothing more.
    if (!w || w->property(kConnectedProperty).toBool()) return;
    w->setProperty(kConnectedProperty, true);
    Q_UNUSED(window);
    const QPointer<QWidget> element(w);
    // The element's id and window are looked up when the signal comes: the id may change after
    // the element was made.
    const auto raise = [this, element](std::string_view suffix, int mode) {
        if (!element) return;
        QWidget* win = model_.displayWindowOf(element);
        const auto ref = model_.elementOf(element);
        if (win && ref) raiseElement(win, *ref, suffix, mode);
    };
    // Each element type raises its routine from its own signal, so keyboard use counts as much as
    // the mouse.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QObject::connect(button, &QAbstractButton::clicked, this,
                         [raise] { raise(eventname::Klick, interruptmode::Now); });
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        // While the script handles a scroll bar, pending window events wait: the handler sees
        // one value after the other.
        QObject::connect(slider, &QAbstractSlider::valueChanged, this, [this, raise] {
            // The previous setting is restored afterwards, so a handler nested inside another
            // keeps the outer value.
            const bool before = rt_.NoEventProcessing;
            rt_.NoEventProcessing = true;
            raise(eventname::Klick, interruptmode::Now);
            rt_.NoEventProcessing = before;
        });
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // textEdited fires only for user edits, so text the program sets raises nothing.
        QObject::connect(line, &QLineEdit::textEdited, this,
                         [raise] { raise(eventname::Veraendert, interruptmode::Now); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(plain, &QPlainTextEdit::textChanged, this, [this, plain, raise] {
            // Only changes made while keyEvent hands a key to this field count; text set by the
            // program raises nothing.
            if (userEditing_ != plain) return;
            const auto ref = model_.elementOf(plain);
            if (ref && !ref->multiLine && plain->toPlainText().contains(QLatin1Char('\n'))) {
                // A single-line field shows pasted line breaks as pilcrows.
                QString text = plain->toPlainText();
                text.replace(QLatin1Char('\n'), toQt(kPilcrow.view()));
                // Signals are blocked while the text is replaced, so this handler does not run
                // again for its own change. The cursor then goes to the end.
                const QSignalBlocker block(plain);
                plain->setPlainText(text);
                plain->moveCursor(QTextCursor::End);
            }
            raise(eventname::Veraendert, interruptmode::Now);
        });
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        QObject::connect(rich, &QTextEdit::textChanged, this, [this, rich, raise] {
            if (userEditing_ == rich) raise(eventname::Veraendert, interruptmode::Now);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // listClickGuard stops a Klick routine from raising Klick again in the same window, for
        // example by changing the selection.
        QObject::connect(combo, &QComboBox::activated, this, [this, element, raise] {
            if (!element) return;
            QWidget* win = model_.displayWindowOf(element);
            if (!win || stateOf(win).listClickGuard) return;
            stateOf(win).listClickGuard = true;
            const QPointer<QWidget> guard(win);
            raise(eventname::Klick, interruptmode::Now);
            if (guard) stateOf(win).listClickGuard = false;
        });
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        // Item views report clicks through clicked, with the same per-window guard as combo boxes.
        QObject::connect(view, &QAbstractItemView::clicked, this, [this, element, raise] {
            if (!element) return;
            QWidget* win = model_.displayWindowOf(element);
            if (!win || stateOf(win).listClickGuard) return;
            stateOf(win).listClickGuard = true;
            const QPointer<QWidget> guard(win);
            raise(eventname::Klick, interruptmode::Now);
            if (guard) stateOf(win).listClickGuard = false;
        });
    }
}

}  // namespace orbek
