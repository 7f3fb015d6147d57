// Turns the Qt events of display windows and elements into the script's event routines: clicks,
// double clicks, keys with the window's key preview, mouse buttons and moves, hover, focus,
// activation, size and position, text changes, scroll bars, lists, the rubber-band selection,
// dragging a window, and files dropped on elements.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <memory>
#include <string>
#include <unordered_map>

#include "ui/qt/window_event_model.h"

class QRubberBand;
class QMimeData;
class QDropEvent;
class QKeyEvent;

namespace orbek {

class Runtime;

class WindowEvents : public QObject {
  public:
    WindowEvents(Runtime& rt, WindowEventModel& model);
    ~WindowEvents() override;

    // Switches the rubber-band selection of a window (the pointer command's W).
    void setSelectionMode(QWidget* window, bool on);
    bool selectionMode(const QWidget* window) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Per window: hover, guards, the running selection, a drag of the window.
    struct WindowState {
        std::string hoverId;
        bool hoverIsList = false;
        bool keyPressed = false;
        bool focusGuard = false;
        bool listClickGuard = false;
        bool selecting = false;
        QPoint selectionStart;  // window pixels
        QRubberBand* band = nullptr;
        bool mouseMoveWanted = false;
        bool backgroundPressed = false;
        QPointer<QWidget> pressedElement;  // the element a button went down on
        bool dragging = false;
        QPoint dragOffset;
    };

    WindowState& stateOf(QWidget* window);
    bool isFirstDelivery(QEvent* event);

    bool mouseEvent(QWidget* window, QWidget* receiver, QEvent* event);
    bool backgroundMouse(QWidget* window, QEvent* event);
    void elementMouse(QWidget* window, const ElementRef& e, QEvent* event);
    void hover(QWidget* window, const std::string& id, bool isList);
    bool keyEvent(QWidget* window, QWidget* receiver, QEvent* event);
    // Enter and Esc as a form takes them: Esc presses the cancel button, Enter the focused
    // push button or the default button. True when a button was pressed.
    bool pressesDialogButton(QWidget* window, QWidget* receiver, const ElementRef* e,
                             const QKeyEvent* ke);
    void focusEvent(QWidget* window, const ElementRef& e, bool in);
    bool dragEvent(QWidget* window, const ElementRef& e, QEvent* event);
    void connectElement(QWidget* window, const ElementRef& e);

    void raiseElement(QWidget* window, const ElementRef& e, std::string_view suffix, int mode);
    void raiseElement(QWidget* window, const std::string& id, bool list, std::string_view suffix,
                      int mode);
    // The position of a point of the window in millimetres.
    double mmX(int px) const;
    double mmY(int px) const;

    Runtime& rt_;
    WindowEventModel& model_;
    std::unordered_map<const QWidget*, WindowState> windows_;
    // The last event handled, so that the copies Qt passes up to the parents are not handled
    // again.
    int lastType_ = 0;
    unsigned long lastStamp_ = 0;
    QPointF lastPos_;
    int lastKey_ = 0;
    // A text field the user is typing into: its text changes come from the user.
    QPointer<QWidget> userEditing_;
    // The key event being handed to a text field by the event layer itself.
    QEvent* forwarded_ = nullptr;
};

}  // namespace orbek
