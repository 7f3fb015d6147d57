// The display window widget.
#include "ui/qt/display_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>

#include "ui/qt/qt_window_system.h"

namespace orbek {

DisplayWindow::DisplayWindow(QtWindowSystem& ws, int id)
    : QWidget(nullptr), ws_(ws), id_(id), back_(palette().color(QPalette::Window)) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(QFont(QStringLiteral("Arial"), 8));
    QFont f = font();
    f.setPointSizeF(8.25);
    setFont(f);
    setAutoFillBackground(false);
    layer_.resize(QSize(1, 1), back_);
}

void DisplayWindow::setBackColor(QColor c) {
    back_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    layer_.clear(c);
    update();
}

bool DisplayWindow::setPicture(const std::string& file) {
    picture_ = file.empty() ? QImage() : QImage(QString::fromStdString(file));
    layer_.clear(back_);
    if (!picture_.isNull()) {
        QPainter p(&layer_.image());
        p.drawImage(0, 0, picture_);
    }
    update();
    return !picture_.isNull();
}

void DisplayWindow::paintGradient(bool horizontal) {
    // 128 bands from the back colour to the fore colour.
    constexpr int kSteps = 128;
    QImage& img = layer_.image();
    QPainter p(&img);
    const int total = horizontal ? img.width() : img.height();
    for (int i = 0; i < kSteps; ++i) {
        const double t = static_cast<double>(i) / (kSteps - 1);
        const QColor c(static_cast<int>(back_.red() + (fore_.red() - back_.red()) * t),
                       static_cast<int>(back_.green() + (fore_.green() - back_.green()) * t),
                       static_cast<int>(back_.blue() + (fore_.blue() - back_.blue()) * t));
        const int from = total * i / kSteps, to = total * (i + 1) / kSteps;
        if (horizontal) p.fillRect(from, 0, to - from, img.height(), c);
        else p.fillRect(0, from, img.width(), to - from, c);
    }
    update();
}

void DisplayWindow::tilePicture() {
    if (picture_.isNull()) return;
    QImage& img = layer_.image();
    QPainter p(&img);
    for (int x = 0; x < img.width(); x += picture_.width())
        for (int y = 0; y < img.height(); y += picture_.height()) p.drawImage(x, y, picture_);
    update();
}

void DisplayWindow::setRounding(int px) {
    roundingPx_ = px > 0 ? px : 0;
    refreshShape();
}

void DisplayWindow::refreshShape() {
    if (roundingPx_ <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height()), roundingPx_ / 2.0, roundingPx_ / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void DisplayWindow::applySizeLimits(double tppX, double tppY) {
    const auto px = [](double mm, double tpp) { return static_cast<int>(mm * 56.692913 / tpp); };
    const bool any = fields_.minWidth > 0 || fields_.minHeight > 0 || fields_.maxWidth > 0 ||
                     fields_.maxHeight > 0;
    if (!any) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    setMinimumSize(px(fields_.minWidth, tppX), px(fields_.minHeight, tppY));
    setMaximumSize(fields_.maxWidth > 0 ? px(fields_.maxWidth, tppX) : QWIDGETSIZE_MAX,
                   fields_.maxHeight > 0 ? px(fields_.maxHeight, tppY) : QWIDGETSIZE_MAX);
}

void DisplayWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    layer_.paint(p);
}

void DisplayWindow::resizeEvent(QResizeEvent* e) {
    layer_.resize(e->size(), back_);
    refreshShape();
    QWidget::resizeEvent(e);
}

void DisplayWindow::closeEvent(QCloseEvent* e) {
    const int how = closeMode_;
    closeMode_ = closeby::User;
    if (closingNow_) {  // a second close while the first one runs
        e->ignore();
        return;
    }
    const bool go = ws_.windowClosing(*this, how);
    if (closingNow_) {  // the close routine closed the window itself
        e->accept();
        return;
    }
    if (!go) {
        e->ignore();
        return;
    }
    closingNow_ = true;
    fields_.isClosing = true;
    e->accept();
    ws_.windowClosed(*this, how);
}

}  // namespace orbek
