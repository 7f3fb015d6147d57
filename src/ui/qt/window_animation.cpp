// Fades animate the window's opacity; rolls, slides and the centre growth animate its geometry
// from a one-pixel strip (or point) to its full rectangle, backwards when it is hidden.
#include "ui/qt/window_animation.h"

#include <QEventLoop>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>
#include <algorithm>

namespace orbek {

namespace {

// The rectangle the window starts from when it appears (ends in when it goes).
QRect collapsed(const QRect& full, int flags) {
    if (flags & animflag::Centre) return QRect(full.center(), QSize(1, 1));
    QRect r = full;
    if (flags & animflag::HorPositive) r.setWidth(1);           // grows to the right
    if (flags & animflag::HorNegative) r.setLeft(full.right());  // grows to the left
    if (flags & animflag::VerPositive) r.setHeight(1);           // grows downwards
    if (flags & animflag::VerNegative) r.setTop(full.bottom());  // grows upwards
    return r;
}

}  // namespace

void animateWindow(QWidget& window, int flags, int milliseconds) {
    const bool hiding = (flags & animflag::Hide) != 0;
    if (window.isVisible() != hiding) return;
    QPointer<QWidget> w(&window);
    const QRect full = window.geometry();
    const double opacity = window.windowOpacity();
    const QSize minimum = window.minimumSize();
    const int duration = std::max(milliseconds, 0);

    QPropertyAnimation animation;  // not a child: an event routine may close the window
    animation.setTargetObject(&window);
    animation.setDuration(duration);
    if (flags & animflag::Blend) {
        animation.setPropertyName("windowOpacity");
        animation.setStartValue(hiding ? opacity : 0.0);
        animation.setEndValue(hiding ? 0.0 : opacity);
    } else if (const QRect from = collapsed(full, flags); from != full) {
        window.setMinimumSize(1, 1);  // the strip may be smaller than the window's limits
        animation.setPropertyName("geometry");
        animation.setStartValue(hiding ? full : from);
        animation.setEndValue(hiding ? from : full);
    }
    if (!animation.propertyName().isEmpty()) {
        if (!hiding) {
            window.setProperty(animation.propertyName().constData(), animation.startValue());
            window.show();
            if (flags & animflag::Activate) window.activateWindow();
        }
        QEventLoop loop;
        QObject::connect(&animation, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
        QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
        animation.start();
        if (animation.state() == QAbstractAnimation::Running) loop.exec();
    }
    if (!w) return;  // an event routine closed the window meanwhile
    if (hiding) w->hide();
    w->setMinimumSize(minimum);
    w->setGeometry(full);
    w->setWindowOpacity(opacity);
}

}  // namespace orbek
