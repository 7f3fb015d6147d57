// The persistent drawing of a display window or picture box: an image the size of the inner area,
// painted under the child widgets and kept across repaints.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

class QPainter;

namespace orbek {

class DrawingLayer {
public:
    // Grows or shrinks the image to `size` pixels; what was drawn stays where it was, new area
    // takes `background`.
    void resize(QSize size, QColor background);
    // Fills the whole image with `background` (the window's "clear drawing").
    void clear(QColor background);
    // Paints the image at the top left of the widget being painted.
    void paint(QPainter& painter) const;

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

}  // namespace orbek
