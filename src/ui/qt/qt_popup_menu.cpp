// The popup menu of the Qt dialog driver: a QMenu at a screen point, waited for until closed.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "ui/qt/qt_dialogs.h"
#include "ui/qt/qt_text.h"

namespace orbek {

namespace {

// Popup flag 2: the right mouse button may choose an entry too. Without it only the left button
// chooses, and a right click on an entry does nothing (a menu takes any button's release).
constexpr int kRightButtonChooses = 2;

class LeftButtonOnly : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
            t != QEvent::MouseButtonDblClick)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* menu = qobject_cast<QWidget*>(watched);
        // A right click outside still closes the menu.
        return mouse->button() == Qt::RightButton && menu &&
               menu->rect().contains(mouse->position().toPoint());
    }
};

}  // namespace

int QtDialogs::popupMenu(const PopupRequest& request) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    QMenu menu;
    std::vector<QAction*> actions;
    for (std::size_t i = 0; i < request.entries.size(); ++i) {
        const PopupEntry& e = request.entries[i];
        QAction* a = e.separator ? menu.addSeparator() : menu.addAction(toQt(e.caption));
        if (!e.separator) {
            a->setCheckable(e.checked);
            a->setChecked(e.checked);
            a->setEnabled(!e.greyed);
            if (static_cast<int>(i) + 1 == request.defaultEntry) menu.setDefaultAction(a);
        }
        actions.push_back(a);
    }
    QPoint at(request.x, request.y);
    const int width = menu.sizeHint().width();
    if (request.alignment & 4)
        at.rx() -= width / 2;  // centred on the point
    else if (request.alignment & 8)
        at.rx() -= width;  // right edge at the point
    LeftButtonOnly leftOnly;
    if (!(request.alignment & kRightButtonChooses)) menu.installEventFilter(&leftOnly);
    QAction* chosen = menu.exec(at);
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (chosen && actions[i] == chosen) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace orbek
