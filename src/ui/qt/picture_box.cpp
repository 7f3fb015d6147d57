// The picture box element.
#include "ui/qt/picture_box.h"

#include <QPainter>
#include <QResizeEvent>

namespace orbek {

// The layer starts at 1×1 in the back colour; resizeEvent gives it the real size.
PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    layer_.resize(QSize(1, 1), back_);
}

void PictureBox::setBackColor(QColor c) {
    back_ = c;
    // Clearing erases anything drawn on the layer; the picture is then painted back on top of the
    // new colour.
    layer_.clear(c);
    if (!picture_.isNull()) {
        QPainter p(&layer_.image());
        p.drawImage(0, 0, picture_);
    }
    update();
}

void PictureBox::setPicture(const QImage& img) {
    picture_ = img;
    // Setting a picture also wipes the drawing layer to the back colour.
    layer_.clear(back_);
    if (!picture_.isNull()) {
        QPainter p(&layer_.image());
        p.drawImage(0, 0, picture_);
    }
    update();
}

void PictureBox::paintEvent(QPaintEvent* e) {
    {
        QPainter p(this);
        const QRect inner = contentsRect();
        // Drawing is shifted to the contents rectangle so it starts inside any frame; the frame is
        // painted afterwards, on top.
        p.translate(inner.topLeft());
        layer_.paint(p);
    }
    QFrame::paintEvent(e);
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    // Growth is measured before the layer is resized, because the resize changes the layer's size.
    const bool grew = !picture_.isNull() && (e->size().width() > layer_.image().width() ||
                                             e->size().height() > layer_.image().height());
    layer_.resize(contentsRect().size(), back_);
    // The picture is repainted only when the box grew past the old layer size.
    if (grew) {
        QPainter p(&layer_.image());
        p.drawImage(0, 0, picture_);
    }
    QFrame::resizeEvent(e);
}

}  // namespace orbek
