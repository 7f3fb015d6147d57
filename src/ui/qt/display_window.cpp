// The display window widget.
#include "ui/qt/display_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QWindow>
#include <cmath>

#include "ui/gradient.h"
#include "ui/qt/qt_colour.h"
#include "ui/qt/qt_window_system.h"

namespace orbek {

// The back colour starts as the palette's window colour. The layer is 1x1 until the first resize
// event gives it the inner size.
DisplayWindow::DisplayWindow(QtWindowSystem& ws, int id)
    : QWidget(nullptr), ws_(ws), id_(id), back_(palette().color(QPalette::Window)) {
    // Closing neither deletes the widget nor quits the application. The window system decides what
    // happens after windowClosed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(QFont(QStringLiteral("Arial"), 8));
    QFont f = font();
    // The font is set to Arial 8 first, then its point size is refined to the fractional 8.25.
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
    // Changing the back colour wipes everything drawn into the layer, not only the background.
    layer_.clear(c);
    update();
}

bool DisplayWindow::setPicture(const std::string& file) {
    // An empty file name gives a null image, which removes the picture. An unreadable file also
    // gives a null image, so the result is false.
    return setPictureImage(file.empty() ? QImage() : QImage(QString::fromStdString(file)));
}

bool DisplayWindow::setPictureImage(const QImage& picture) {
    picture_ = picture;
    // A hidden window has not had its resize event yet; the picture needs the full layer.
    layer_.resize(innerSize(), back_);
    // The layer is cleared before the picture is drawn, so any earlier drawing is replaced. Where
    // the picture is smaller than the layer, the rest shows the back colour.
    layer_.clear(back_);
    if (!picture_.isNull()) {
        QPainter p(&layer_.image());
        p.drawImage(0, 0, picture_);
    }
    update();
    return !picture_.isNull();
}

void DisplayWindow::paintGradient(bool horizontal) {
    // 128 steps from the back colour to the fore colour, as the drawing command's gradient.
    constexpr int kSteps = 128;
    QImage& img = layer_.image();
    QPainter p(&img);
    const int total = horizontal ? img.width() : img.height();
    // The strips cover 0..total along the chosen axis and span the whole other axis. They are
    // painted into the layer, over what was drawn before.
    for (const GradientStrip& s : gradientStrips(0, total, fromQColor(back_), fromQColor(fore_),
                                                 horizontal ? kGradientAcross : 0, kSteps)) {
        if (horizontal)
            p.fillRect(s.from, 0, s.to - s.from, img.height(), toQColor(s.colour));
        else
            p.fillRect(0, s.from, img.width(), s.to - s.from, toQColor(s.colour));
    }
    update();
}

void DisplayWindow::tilePicture() {
    if (picture_.isNull()) return;
    QImage& img = layer_.image();
    QPainter p(&img);
    // Tiles start at the top left and step by the picture's size. The last row and column are cut
    // off by the layer's edge.
    for (int x = 0; x < img.width(); x += picture_.width())
        for (int y = 0; y < img.height(); y += picture_.height()) p.drawImage(x, y, picture_);
    update();
}

bool DisplayWindow::shapeFromPicture(bool keyColoured, std::int32_t key, double tppX, double tppY) {
    if (picture_.isNull()) return false;
    const QImage pic = picture_.convertToFormat(QImage::Format_RGB32);
    const QRgb keyRgb =
        key == -1 ? pic.pixel(0, 0) : qRgb(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF);
    QRegion region;
    for (int y = 0; y < pic.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pic.constScanLine(y));
        int x = 0;
        while (x < pic.width()) {
            // Each row is split into runs. Excluded pixels are skipped, then the following run of
            // kept pixels becomes a one-pixel-high rectangle. Row K K A A K A with keyColoured
            // false gives rectangles at x 2 width 2 and x 5 width 1.
            while (x < pic.width() && ((qRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) ==
                                        (keyRgb | 0xFF000000u)) != keyColoured))
                ++x;
            const int from = x;
            while (x < pic.width() && ((qRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) ==
                                        (keyRgb | 0xFF000000u)) == keyColoured))
                ++x;
            if (x > from) region += QRect(from, y, x - from, 1);
        }
    }
    const QImage shown = picture_;
    // Clearing picture_ removes it as the background. The copy `shown` is then drawn once into the
    // resized layer, so it remains visible as drawing.
    picture_ = QImage();
    // 30 twips less than the picture, as the frame of the original form took them.
    resize(std::max(1, shown.width() - static_cast<int>(30 / tppX)),
           std::max(1, shown.height() - static_cast<int>(30 / tppY)) + topInset_);
    layer_.resize(innerSize(), back_);
    {
        QPainter p(&layer_.image());
        p.drawImage(0, 0, shown);
    }
    // Rounding is dropped because the picture's region now gives the window its shape.
    roundingPx_ = 0;
    setMask(region);
    update();
    return true;
}

void DisplayWindow::setRounding(int px) {
    // Zero or a negative value means no rounding, and refreshShape then removes the mask.
    roundingPx_ = px > 0 ? px : 0;
    refreshShape();
}

void DisplayWindow::refreshShape() {
    if (roundingPx_ <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    // The corner radius is half the setting: rounding 20 gives 10-pixel corners. The mask follows
    // the current size, which is why resizeEvent recomputes it.
    path.addRoundedRect(QRectF(0, 0, width(), height()), roundingPx_ / 2.0, roundingPx_ / 2.0);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void DisplayWindow::applySizeLimits(double tppX, double tppY) {
    // The limits are millimetres, at 56.692913 twips per millimetre. For example, 50 mm at 15
    // twips per pixel gives 50*56.692913/15 = 188.97, truncated to 188 pixels.
    const auto px = [](double mm, double tpp) { return static_cast<int>(mm * 56.692913 / tpp); };
    const bool any = fields_.minWidth > 0 || fields_.minHeight > 0 || fields_.maxWidth > 0 ||
                     fields_.maxHeight > 0;
    // When all four limits are zero, any earlier limits are removed. A single zero maximum means
    // unlimited in that direction.
    if (!any) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    setMinimumSize(px(fields_.minWidth, tppX), px(fields_.minHeight, tppY));
    setMaximumSize(fields_.maxWidth > 0 ? px(fields_.maxWidth, tppX) : QWIDGETSIZE_MAX,
                   fields_.maxHeight > 0 ? px(fields_.maxHeight, tppY) : QWIDGETSIZE_MAX);
}

void DisplayWindow::setTopInset(int px) {
    px = std::max(px, 0);
    if (px == topInset_) return;
    topInset_ = px;
    // The inner area shrinks or grows by the change. The layer keeps its top-left, so rows that no
    // longer fit at the bottom are lost, and the window system is told the inner area moved.
    layer_.resize(innerSize(), back_);
    ws_.innerAreaMoved(id_);
    update();
}

void DisplayWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The layer's top-left lines up with the inner area, below the menu bar.
    p.translate(0, topInset_);
    layer_.paint(p);
}

void DisplayWindow::resizeEvent(QResizeEvent* e) {
    // Shrinking the window crops the drawing for good, because the layer keeps only the part that
    // still fits. Growing it fills the new area with the back colour.
    layer_.resize(innerSize(), back_);
    refreshShape();
    QWidget::resizeEvent(e);
}

void DisplayWindow::changeEvent(QEvent* e) {
    // The window system is told only when the window becomes active, not when it loses activation.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) ws_.windowActivated(*this);
    QWidget::changeEvent(e);
}

void DisplayWindow::closeEvent(QCloseEvent* e) {
    const int how = closeMode_;
    // The close mode is reset before anything else, so one setCloseMode applies only to the very
    // next close, even if that close is refused.
    closeMode_ = closeby::User;
    if (closingNow_) {  // a second close while the first one runs
        e->ignore();
        return;
    }
    // windowClosing may run the script's close routine, and that routine can close this window
    // again. The nested closeEvent then sets closingNow_, which is checked on the next line.
    const bool go = ws_.windowClosing(*this, how);
    if (closingNow_) {  // the close routine closed the window itself
        e->accept();
        return;
    }
    if (!go) {
        e->ignore();
        return;
    }
    // closingNow_ is set before windowClosed, so close events arriving during it are ignored.
    closingNow_ = true;
    fields_.isClosing = true;
    e->accept();
    ws_.windowClosed(*this, how);
}

}  // namespace orbek
