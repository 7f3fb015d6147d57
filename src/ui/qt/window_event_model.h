// What the event layer needs to know about the runtime's display windows and elements, answered
// by the window layer.
#pragma once

#include <QWidget>
#include <optional>
#include <string>

namespace orbek {

// How an element takes part in events.
enum class ElementRole {
    Button,  // push button and check-box button
    OptionButton,
    TextField,
    Label,
    ScrollBar,
    PictureBox,
    Image,
    List,
    ComboBox,
    Other,  // events are not reported
};

struct ElementRef {
    QWidget* widget = nullptr;  // the element's own widget (events may come from a child of it)
    std::string id;             // cp1252, without the marks of text fields
    ElementRole role = ElementRole::Other;
    bool digitsOnly = false;    // text field mark Z
    bool multiLine = false;     // text field mark M
    bool selectAll = false;     // text field mark N
    bool acceptsDrops = false;  // text fields always; other elements once DRAGDROP is set

    bool isList() const { return role == ElementRole::List || role == ElementRole::ComboBox; }
};

class WindowEventModel {
  public:
    virtual ~WindowEventModel() = default;
    // The display window a widget belongs to (the widget itself when it is one), or null when
    // it is no part of a display window.
    virtual QWidget* displayWindowOf(const QWidget* widget) const = 0;
    // The window's name, cp1252 ("" for the unnamed window).
    virtual std::string windowName(const QWidget* window) const = 0;
    // The element a widget is or belongs to (the nearest one, for elements inside a picture
    // box); nothing for the window's background.
    virtual std::optional<ElementRef> elementOf(const QWidget* widget) const = 0;
    // Records the element of the current event (read back as the id "??").
    virtual void setButtonId(QWidget* window, const std::string& id) = 0;
    // Makes the window the current window (it was activated).
    virtual void makeCurrent(QWidget* window) = 0;
    // The window drags with the left button on its background (option 2 of the window command).
    virtual bool moveDirect(const QWidget* window) const = 0;
    // The rubber-band selection mode of the window (the pointer command's W).
    virtual bool selectionEnabled(const QWidget* window) const = 0;
    virtual void setSelectionEnabled(QWidget* window, bool on) = 0;
    // The current window, and a window by name (nothing when none), without changing which
    // window is current.
    virtual QWidget* currentWindow() const = 0;
    virtual QWidget* findWindow(const std::string& name) const = 0;
    // How far below the window widget's top its inner area starts (the menu bar's height).
    virtual int innerTop(const QWidget* window) const {
        (void)window;
        return 0;
    }
};

}  // namespace orbek
