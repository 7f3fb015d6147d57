// The popup menu of the Qt dialog driver: a QMenu at a screen point, waited for until closed.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "ui/qt/qt_dialogs.h"
#include "ui/qt/qt_text.h"

namespace orbek {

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
    QAction* chosen = menu.exec(at);
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (chosen && actions[i] == chosen) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace orbek
