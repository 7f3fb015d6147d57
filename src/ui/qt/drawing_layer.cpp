// The persistent drawing of a display window or picture box.
#include "ui/qt/drawing_layer.h"

#include <QPainter>

namespace orbek {

void DrawingLayer::resize(QSize size, QColor background) {
    // Sizes below 1 are raised to 1, so after the first resize the image is never null. An
    // unchanged size keeps the image as it is.
    if (size.width() < 1) size.setWidth(1);
    if (size.height() < 1) size.setHeight(1);
    if (image_.size() == size) return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(background);
    if (!image_.isNull()) {
        QPainter p(&grown);
        // The old image is copied at the top left. Growing from 100x100 to 200x50 keeps the top 50
        // rows, and the new columns take the background.
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(grown);
}

void DrawingLayer::clear(QColor background) {
    // Before the first resize the image is null and there is nothing to clear.
    if (!image_.isNull()) image_.fill(background);
}

void DrawingLayer::paint(QPainter& painter) const {
    if (!image_.isNull()) painter.drawImage(0, 0, image_);
}

}  // namespace orbek
