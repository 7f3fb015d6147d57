// A drawing layer as a surface of the drawing commands: QPainter on the layer's image with the
// layer's drawing state, in the screen's pixels per millimetre.
#pragma once

#include <QFont>
#include <functional>

#include "ui/graphics.h"
#include "ui/qt/drawing_layer.h"

class QPainter;

namespace orbek {

class Runtime;

class LayerSurface : public DrawSurface {
  public:
    // `layer` finds the layer each time it is needed (null once its window or picture box is
    // gone, and then nothing is drawn); `background` gives the owner's background colour;
    // `refresh` shows the layer.
    LayerSurface(Runtime& rt, std::function<DrawingLayer*()> layer,
                 std::function<QColor()> background, std::function<void()> refresh);

    // The layer, or null when it is gone.
    DrawingLayer* layer() const { return layer_(); }

    DrawState& state() override;
    double widthMm() const override;
    double heightMm() const override;
    double pxPerMmX() const override;
    double pxPerMmY() const override;
    ColourNumber background() const override;

    void ellipse(PxRect box, double startAngle, double endAngle, bool chord) override;
    void rectangle(PxRect box, int cornerW, int cornerH) override;
    void gradient(PxRect box, ColourNumber a, ColourNumber b, int flags, int steps) override;
    void edge(PxRect box, int style) override;
    void line(PxPoint from, PxPoint to) override;
    void point(PxPoint at) override;
    void polygon(const std::vector<PxPoint>& points) override;
    void floodFill(PxPoint at) override;
    void opaqueText(PxPoint at, std::string_view text) override;
    void clear() override;
    void picture(const PictureDraw& how) override;
    void refresh() override;

    double textWidthMm(std::string_view text) override;
    double textHeightMm(std::string_view text) override;
    void write(const TextWrite& text) override;
    bool hasTextClip() const override;
    void removeTextClip() override;

    // The font of the drawing state at this surface's resolution.
    QFont font() const;

  private:
    // A painter on the layer with the state's pen, fill, mode and the text clip.
    void begin(QPainter& p, bool withPen = true, bool withBrush = true);

    Runtime& rt_;
    std::function<DrawingLayer*()> layer_;
    DrawState orphan_;  // the state answered while the layer is gone
    std::function<QColor()> background_;
    std::function<void()> refresh_;
};

// Fills the area of the colour found at `at` with `colour` (4-connected, scan lines); returns
// false when `at` lies outside the image or already has that colour.
bool floodFillImage(QImage& image, QPoint at, QRgb colour);

// Draws the classic three-dimensional edge `style` (raised/sunken, outer/inner bits) around
// `box`, all four sides.
void drawEdge(QPainter& p, QRect box, int style);

}  // namespace orbek
