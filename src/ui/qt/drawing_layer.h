// The persistent drawing of a display window or picture box: an image the size of the inner
// area, painted under the child widgets and kept across repaints, with the drawing state that
// Grafik and Ausgabe keep for it and the text clip of Ausgabe M.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <optional>

#include "ui/draw_state.h"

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

    DrawState& state() { return state_; }
    const DrawState& state() const { return state_; }
    // The outline of the letters of the last Ausgabe M; the next Grafik draws only inside it.
    std::optional<QPainterPath>& textClip() { return textClip_; }
    const std::optional<QPainterPath>& textClip() const { return textClip_; }

  private:
    QImage image_;
    DrawState state_;
    std::optional<QPainterPath> textClip_;
};

}  // namespace orbek
