// The printer page as a surface of the drawing commands: QPainter on the open print job, in
// the printer's pixels per millimetre, with the printer page's own drawing state.
#pragma once

#include <QFont>
#include <functional>

#include "ui/graphics.h"

class QImage;
class QPainter;
class QPaintDevice;

namespace orbek {

class PrinterSurface : public DrawSurface {
  public:
    // `painter` opens the print job when needed and gives its painter (null when the job
    // cannot be opened); `device` is the printer for measuring; `printable` the printable
    // area in device pixels; `dpiX`, `dpiY` the printer's resolution; `picture` the picture
    // buffer's picture.
    struct Device {
        std::function<QPainter*()> painter;
        std::function<QPaintDevice*()> device;
        std::function<QSizeF()> printable;
        std::function<double()> dpiX, dpiY;
        std::function<const QImage*()> picture;  // the picture buffer's picture
    };
    explicit PrinterSurface(Device device) : dev_(std::move(device)) {}

    DrawState& state() override { return state_; }
    const DrawState& drawState() const { return state_; }
    double widthMm() const override;
    double heightMm() const override;
    double pxPerMmX() const override { return dev_.dpiX() / 25.4; }
    double pxPerMmY() const override { return dev_.dpiY() / 25.4; }
    bool isPrinter() const override { return true; }
    ColourNumber background() const override { return kWhite; }

    void ellipse(PxRect box, double startAngle, double endAngle, bool chord) override;
    void rectangle(PxRect box, int cornerW, int cornerH) override;
    void gradient(PxRect box, ColourNumber a, ColourNumber b, int flags, int steps) override;
    void edge(PxRect box, int style) override;
    void line(PxPoint from, PxPoint to) override;
    void point(PxPoint at) override;
    void polygon(const std::vector<PxPoint>& points) override;
    void floodFill(PxPoint at) override;
    void opaqueText(PxPoint at, std::string_view text) override;
    void clear() override {}
    void picture(const PictureDraw& how) override;
    void refresh() override {}

    double textWidthMm(std::string_view text) override;
    double textHeightMm(std::string_view text) override;
    void write(const TextWrite& text) override;
    bool hasTextClip() const override { return false; }
    void removeTextClip() override {}

    // The state's font at the printer's resolution.
    QFont font() const;

  private:
    // The job's painter set up with the state's pen, fill and mode; null without a job.
    QPainter* begin(bool withPen = true, bool withBrush = true);

    Device dev_;
    DrawState state_;
};

}  // namespace orbek
