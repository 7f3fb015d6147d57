// Fades animate the window's opacity. Rolls, slides and the centre growth reveal the window
// through a mask that grows from a one-pixel strip (or point) to the whole window, backwards when
// it is hidden; the window keeps its size throughout, so its drawing stays as it is.
#include "ui/qt/window_animation.h"

#include <QEventLoop>
#include <QPointer>
#include <QRegion>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

namespace orbek {

namespace {

// The part of the window (its own coordinates) shown when it starts to appear.
QRect collapsed(const QRect& full, int flags) {
    if (flags & animflag::Centre) return QRect(full.center(), QSize(1, 1));
    QRect r = full;
    if (flags & animflag::HorPositive) r.setWidth(1);            // grows to the right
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
    const QRect full = window.rect();
    const double opacity = window.windowOpacity();
    const QRegion shape = window.mask();  // a rounded or colour-keyed window keeps its shape
    const QRect from = collapsed(full, flags);

    QVariantAnimation animation;  // not a child: an event routine may close the window
    animation.setDuration(std::max(milliseconds, 0));
    bool animated = true;
    if (flags & animflag::Blend) {
        animation.setStartValue(hiding ? opacity : 0.0);
        animation.setEndValue(hiding ? 0.0 : opacity);
        QObject::connect(&animation, &QVariantAnimation::valueChanged, &window,
                         [w](const QVariant& v) {
                             if (w) w->setWindowOpacity(v.toDouble());
                         });
    } else if (from != full) {
        animation.setStartValue(hiding ? full : from);
        animation.setEndValue(hiding ? from : full);
        QObject::connect(&animation, &QVariantAnimation::valueChanged, &window,
                         [w, shape](const QVariant& v) {
                             if (!w) return;
                             const QRegion part(v.toRect());
                             w->setMask(shape.isEmpty() ? part : part.intersected(shape));
                             // The part just uncovered is drawn now, not after the animation.
                             w->repaint();
                         });
    } else {
        animated = false;
    }
    if (animated) {
        if (!hiding) {
            if (flags & animflag::Blend)
                window.setWindowOpacity(0.0);
            else
                window.setMask(QRegion(from));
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
    if (shape.isEmpty())
        w->clearMask();
    else
        w->setMask(shape);
    w->setWindowOpacity(opacity);
}

}  // namespace orbek
