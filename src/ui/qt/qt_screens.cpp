// Monitors from QScreen, the pointer from QCursor, a screen pixel from a one-pixel grab.
#include "ui/qt/qt_screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "interp/runtime.h"
#include "sys/sys_state.h"
#include "ui/qt/qt_text.h"

namespace orbek {

void connectScreens(Runtime& rt) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    ScreenSource& s = rt.sys->screen;
    s.monitors = [] {
        std::vector<MonitorInfo> out;
        const QScreen* primary = QGuiApplication::primaryScreen();
        QList<QScreen*> screens = QGuiApplication::screens();
        // The primary monitor is number 1.
        std::stable_partition(screens.begin(), screens.end(),
                              [primary](QScreen* q) { return q == primary; });
        for (const QScreen* q : screens) {
            // Desktop pixels: Qt's device-independent geometry times the pixel ratio.
            const qreal ratio = q->devicePixelRatio();
            const QRect g = q->geometry(), a = q->availableGeometry();
            MonitorInfo m;
            m.left = qRound(g.left() * ratio);
            m.top = qRound(g.top() * ratio);
            m.right = qRound((g.left() + g.width()) * ratio);
            m.bottom = qRound((g.top() + g.height()) * ratio);
            m.workLeft = qRound(a.left() * ratio);
            m.workTop = qRound(a.top() * ratio);
            m.workRight = qRound((a.left() + a.width()) * ratio);
            m.workBottom = qRound((a.top() + a.height()) * ratio);
            m.depth = q->depth();
            m.primary = q == primary;
            m.name = fromQt(q->name());
            out.push_back(std::move(m));
        }
        return out;
    };
    s.pointer = [](int& x, int& y) {
        // The offscreen platform has no pointer of its own: the runtime's kept one stays.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
        const QPoint p = QCursor::pos();
        x = p.x();
        y = p.y();
    };
    s.mouseButtons = [] {
        const Qt::MouseButtons b = QGuiApplication::mouseButtons();
        return ((b & Qt::LeftButton) ? 1 : 0) + ((b & Qt::RightButton) ? 2 : 0) +
               ((b & Qt::MiddleButton) ? 4 : 0);
    };
    s.pixelColour = [](int x, int y) -> std::int64_t {
        QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
        if (!screen) return -1;
        const QPoint local = QPoint(x, y) - screen->geometry().topLeft();
        const QImage img = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        if (img.isNull() || img.width() < 1) return -1;
        const QRgb c = img.pixel(0, 0);
        return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
    };
}

}  // namespace orbek
