// The drag follows the mouse events that reach the application (real ones, and the ones the
// runtime delivers itself on the offscreen platform), so it works the same with and without a
// display.
#include "ui/qt/pointer_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include "ui/qt/display_window.h"
#include "ui/qt/qt_window_system.h"
#include "ui/units.h"

namespace orbek {

namespace {

// The drag in progress is a child of the window system under this name.
const QString kName = QStringLiteral("orbek-pointer-drag");

class PointerDrag : public QObject {
  public:
    PointerDrag(QtWindowSystem& ws, int obj, QPoint pointer)
        : QObject(&ws), ws_(ws), obj_(obj), startPointer_(pointer) {
        setObjectName(kName);
        if (DisplayWindow* w = ws.window(obj))
            startWindow_ = w->pos();
        else
            startElement_ = ws.elementRect(obj);
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        const auto* me = static_cast<QMouseEvent*>(event);
        const bool held = t == QEvent::MouseMove ? me->buttons().testFlag(Qt::LeftButton)
                                                 : me->button() != Qt::LeftButton;
        if (held) follow(me->globalPosition().toPoint());
        if (!held) deleteLater();  // the button is up: the drag ends here
        return false;
    }

  private:
    void follow(QPoint global) {
        const QPoint d = global - startPointer_;
        if (DisplayWindow* w = ws_.window(obj_)) {
            w->move(startWindow_ + d);
        } else if (ws_.elementExists(obj_)) {
            MmRect r = startElement_;
            r.x += pixelsToMm(d.x(), ws_.twipsPerPixelX());
            r.y += pixelsToMm(d.y(), ws_.twipsPerPixelY());
            ws_.setElementRect(obj_, r);
        } else {
            deleteLater();
        }
    }

    QtWindowSystem& ws_;
    int obj_;
    QPoint startPointer_;
    QPoint startWindow_;
    MmRect startElement_;
};

}  // namespace

void startPointerDrag(QtWindowSystem& ws, int obj) {
    DisplayWindow* w = ws.window(obj);
    if (!w && !ws.elementExists(obj)) return;
    delete ws.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
    // The window manager moves a window itself when it can (a press is in progress).
    if (w && w->windowHandle() && w->windowHandle()->startSystemMove()) return;
    int x = 0, y = 0;
    ws.pointerPos(x, y);
    new PointerDrag(ws, obj, QPoint(x, y));  // ends itself when the button comes up
}

}  // namespace orbek
