// The event model over the Qt window system.
#include "ui/qt/window_event_adapter.h"

#include "ui/qt/display_window.h"
#include "ui/qt/qt_window_system.h"
#include "ui/window_core.h"

namespace orbek {

namespace {

// Both scroll bar kinds share one role. A kind not listed gives Other, whose events are not
// reported.
ElementRole roleOf(ElementKind kind) {
    switch (kind) {
        case ElementKind::Button:
            return ElementRole::Button;
        case ElementKind::Option:
            return ElementRole::OptionButton;
        case ElementKind::Text:
            return ElementRole::TextField;
        case ElementKind::Label:
            return ElementRole::Label;
        case ElementKind::VScroll:
        case ElementKind::HScroll:
            return ElementRole::ScrollBar;
        case ElementKind::Picture:
            return ElementRole::PictureBox;
        case ElementKind::Image:
            return ElementRole::Image;
        case ElementKind::List:
            return ElementRole::List;
        case ElementKind::Combo:
            return ElementRole::ComboBox;
    }
    return ElementRole::Other;
}

// A text field's marks: each is the character 255 followed by its letter.
bool hasMark(const std::string& tag, char letter) {
    // Visits each occurrence of kTagMark that has a character after it, so a mark at the very end
    // of the tag is skipped. The letter after any occurrence gives true.
    for (std::size_t i = tag.find(kTagMark); i != std::string::npos && i + 1 < tag.size();
         i = tag.find(kTagMark, i + 1))
        if (tag[i + 1] == letter) return true;
    return false;
}

DisplayWindow* asWindow(const QWidget* w) {
    // Gives null for widgets that are not a DisplayWindow, and the callers below treat that as no
    // window. The const_cast only meets qobject_cast's signature.
    return qobject_cast<DisplayWindow*>(const_cast<QWidget*>(w));
}

}  // namespace

QWidget* QtWindowEventModel::displayWindowOf(const QWidget* widget) const {
    return ws_.windowOfWidget(widget);
}

std::string QtWindowEventModel::windowName(const QWidget* window) const {
    const DisplayWindow* w = asWindow(window);
    return w ? w->fields().name : std::string();
}

std::optional<ElementRef> QtWindowEventModel::elementOf(const QWidget* widget) const {
    const ElementRecord* r = ws_.elementOfWidget(widget);
    // A record without a widget counts as no element.
    if (!r || !r->widget) return std::nullopt;
    ElementRef e;
    e.widget = r->widget;
    // The id is taken from the tag by elementIdOf, while the marks below are read from the full
    // tag.
    e.id = std::string(elementIdOf(r->tag));
    e.role = roleOf(r->kind);
    // Marks are read only for text fields. Other roles keep false for all three.
    if (r->kind == ElementKind::Text) {
        e.digitsOnly = hasMark(r->tag, 'Z');
        e.multiLine = hasMark(r->tag, 'M');
        e.selectAll = hasMark(r->tag, 'N');
    }
    // Text fields take dropped files from the start, other elements once DRAGDROP is set.
    e.acceptsDrops = r->kind == ElementKind::Text || r->widget->acceptDrops();
    return e;
}

void QtWindowEventModel::setButtonId(QWidget* window, const std::string& id) {
    if (DisplayWindow* w = asWindow(window)) {
        // The same id goes both into the button id and into the current element name.
        w->fields().buttonId = id;
        w->fields().currentElementName = id;
    }
}

void QtWindowEventModel::makeCurrent(QWidget* window) {
    // Switches the window system's current window by the display window's id. Widgets that are not
    // display windows are ignored.
    if (DisplayWindow* w = asWindow(window)) ws_.setCurrentWindow(w->id());
}

bool QtWindowEventModel::moveDirect(const QWidget* window) const {
    const DisplayWindow* w = asWindow(window);
    return w && w->fields().moveDirect;
}

bool QtWindowEventModel::selectionEnabled(const QWidget* window) const {
    const DisplayWindow* w = asWindow(window);
    return w && w->fields().enableSelection;
}

void QtWindowEventModel::setSelectionEnabled(QWidget* window, bool on) {
    if (DisplayWindow* w = asWindow(window)) w->fields().enableSelection = on;
}

// Resolved on each call from the window system's current window id.
QWidget* QtWindowEventModel::currentWindow() const { return ws_.window(ws_.currentWindow()); }

QWidget* QtWindowEventModel::findWindow(const std::string& name) const {
    return ws_.windowByName(name);
}

// This is the display window's top inset. Other widgets have none.
int QtWindowEventModel::innerTop(const QWidget* window) const {
    const DisplayWindow* w = asWindow(window);
    return w ? w->topInset() : 0;
}

}  // namespace orbek
