// Monitors from QScreen, the pointer from QCursor, a screen pixel from a one-pixel grab.
#include "ui/qt/qt_screens.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>

#include "interp/runtime.h"
#include "sys/sys_state.h"
#include "ui/qt/qt_text.h"

namespace orbek {

namespace {

// The desktop style's sizes by system-metric index; -1 for the indices it has no size for.
int styleMetric(int index) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QStyle* style = app ? QApplication::style() : nullptr;
    const auto pm = [style](QStyle::PixelMetric m) { return style ? style->pixelMetric(m) : -1; };
    switch (index) {
        case 2:   // vertical scroll bar width
        case 3:   // horizontal scroll bar height
        case 20:  // height of the vertical scroll bar's arrows
        case 21:  // width of the horizontal scroll bar's arrows
            return pm(QStyle::PM_ScrollBarExtent);
        case 9:   // height of the vertical thumb
        case 10:  // width of the horizontal thumb
            return pm(QStyle::PM_ScrollBarSliderMin);
        case 4:   // caption height
        case 30:  // caption button width
        case 31:  // caption button height
            return pm(QStyle::PM_TitleBarHeight);
        case 7:  // fixed frame
        case 8:
        case 32:  // sizing frame
        case 33:
            return pm(QStyle::PM_MdiSubWindowFrameWidth);
        case 45:  // 3-D edge
        case 46:
            return pm(QStyle::PM_DefaultFrameWidth);
        case 11:  // icon size
        case 12:
            return pm(QStyle::PM_LargeIconSize);
        case 49:  // small icon size
        case 50:
            return pm(QStyle::PM_SmallIconSize);
        case 71:  // menu check mark
        case 72:
            return pm(QStyle::PM_IndicatorWidth);
        case 15: {  // menu bar height: a line of the menu font with the bar's margins
            if (!style) return -1;
            const int margins =
                2 * (pm(QStyle::PM_MenuBarVMargin) + pm(QStyle::PM_MenuBarPanelWidth) +
                     pm(QStyle::PM_MenuBarItemSpacing));
            return QFontMetrics(QApplication::font("QMenuBar")).height() + margins;
        }
        case 36:  // double-click and drag distances
        case 37:
        case 68:
        case 69:
            return QGuiApplication::styleHints()->startDragDistance();
        default:
            return -1;
    }
}

}  // namespace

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
    s.styleMetric = styleMetric;
}

}  // namespace orbek
