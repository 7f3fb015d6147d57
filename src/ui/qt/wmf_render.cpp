// Drawing metafile shapes with QPainter in the file's logical window.
#include "ui/qt/wmf_render.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/qt/qt_text.h"

namespace orbek {

namespace {

// The colour is packed with red in the lowest byte, then green, then blue, and the top byte is
// ignored; for example 0x00FF0000 gives pure blue.
QColor colourOf(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Style 5 gives no pen at all. Styles 0 to 4 index the table below, and any other style falls back
// to a solid line.
QPen penOf(const WmfPen& p) {
    if (p.style == 5) return Qt::NoPen;
    QPen pen(colourOf(p.colour));
    pen.setWidthF(p.width);
    pen.setCosmetic(p.width == 0);  // width 0 is one pixel at any scale
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine};
    pen.setStyle(p.style >= 0 && p.style < 5 ? kStyles[p.style] : Qt::SolidLine);
    return pen;
}

// Style 1 draws no fill. Style 2 is hatched, with hatch 0 to 5 picking a Qt pattern and any other
// hatch giving a solid fill. Every other style is a solid brush.
QBrush brushOf(const WmfBrush& b) {
    if (b.style == 1) return Qt::NoBrush;
    if (b.style == 2) {
        static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                      Qt::FDiagPattern, Qt::BDiagPattern,
                                                      Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(colourOf(b.colour),
                      b.hatch >= 0 && b.hatch < 6 ? kHatches[b.hatch] : Qt::SolidPattern);
    }
    return QBrush(colourOf(b.colour));
}

// Points 0 and 1 are opposite corners. Normalizing keeps the width and height positive when the
// corners come right-to-left or bottom-to-top.
QRectF boxOf(const WmfShape& s) {
    return QRectF(QPointF(s.points[0].x, s.points[0].y), QPointF(s.points[1].x, s.points[1].y))
        .normalized();
}

QPointF pointOf(const WmfPoint& p) { return QPointF(p.x, p.y); }

// The angle in degrees (counter-clockwise, as Qt counts) of `p` seen from the box's centre.
double angleOf(const QRectF& box, const WmfPoint& p) {
    const QPointF c = box.center();
    // The y difference is negated so that a point above the centre (smaller y) gives 90 and a
    // point to its right gives 0.
    return std::atan2(-(p.y - c.y()), p.x - c.x()) * 180.0 / M_PI;
}

void drawArcShape(QPainter& painter, const WmfShape& s) {
    const QRectF box = boxOf(s);
    const double start = angleOf(box, s.points[2]);
    // For example, a start at 90 and an end at 0 give -90, which becomes 270. Equal start and end
    // points give 0, which becomes 360, a full ellipse.
    double span = angleOf(box, s.points[3]) - start;
    if (span <= 0) span += 360;  // arcs run counter-clockwise from start to end
    // Qt takes arc angles in sixteenths of a degree, so 90 degrees becomes 1440.
    const int a = static_cast<int>(std::lround(start * 16)),
              b = static_cast<int>(std::lround(span * 16));
    if (s.kind == WmfShapeKind::Arc)
        painter.drawArc(box, a, b);
    else if (s.kind == WmfShapeKind::Pie)
        painter.drawPie(box, a, b);
    else
        painter.drawChord(box, a, b);
}

void drawText(QPainter& painter, const WmfShape& s) {
    QFont font(s.font.face.empty() ? QStringLiteral("Arial") : toQt(s.font.face));
    // A height of 0 falls back to 12 pixels, a negative height is taken by its size, and the
    // result is never below 1.
    font.setPixelSize(std::max(1, std::abs(s.font.height == 0 ? 12 : s.font.height)));
    font.setWeight(s.font.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(s.font.italic);
    font.setUnderline(s.font.underline);
    font.setStrikeOut(s.font.strikeOut);
    painter.setFont(font);
    painter.setPen(colourOf(s.textColour));
    const QString text = toQt(s.text);
    const QFontMetricsF m(font);
    const double w = m.horizontalAdvance(text);
    // Horizontal: left 0, right 2, centre 6; vertical: top 0, bottom 8, base line 24.
    double dx = 0;
    // Centre (6) includes the right bit (2), so it must be tested first. Value 6 shifts by half
    // the width, and value 2 by the whole width.
    if ((s.textAlign & 6) == 6)
        dx = -w / 2;
    else if (s.textAlign & 2)
        dx = -w;
    // drawText places the base line at the given point, so top alignment moves the text down by
    // the ascent. Base line (24) contains the bottom bit (8), so it is tested first.
    double dy = m.ascent();
    if ((s.textAlign & 24) == 24)
        dy = 0;
    else if (s.textAlign & 8)
        dy = -m.descent();
    // save and restore keep the logical-window transform for the shapes that follow.
    painter.save();
    painter.translate(pointOf(s.points[0]));
    // Escapement is in tenths of a degree counter-clockwise, while Qt rotates clockwise for
    // positive angles; 900 becomes rotate(-90).
    if (s.font.escapement != 0) painter.rotate(-s.font.escapement / 10.0);
    painter.drawText(QPointF(dx, dy), text);
    painter.restore();
}

}  // namespace

QImage renderWmf(const WmfPicture& pic) {
    QImage img(pic.pixelWidth, pic.pixelHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    // A zero extent would divide by zero below, so such a picture stays blank white.
    if (pic.windowWidth == 0 || pic.windowHeight == 0) return img;
    QPainter painter(&img);
    // The logical window fills the picture; negative extents turn the axes over.
    QTransform t;
    // QTransform applies the later translate first, so a point maps to (p - window origin) *
    // scale. With window x 200, width 1000 and 100 pixels, logical 700 lands on pixel 50.
    t.scale(static_cast<double>(pic.pixelWidth) / pic.windowWidth,
            static_cast<double>(pic.pixelHeight) / pic.windowHeight);
    t.translate(-pic.windowX, -pic.windowY);
    painter.setTransform(t);
    const bool fonts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    for (const WmfShape& s : pic.shapes) {
        painter.setPen(penOf(s.pen));
        painter.setBrush(brushOf(s.brush));
        // In opaque mode, the gaps of dashed lines and hatches are filled with the background
        // colour.
        painter.setBackgroundMode(s.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
        painter.setBackground(colourOf(s.backgroundColour));
        switch (s.kind) {
            case WmfShapeKind::Line:
                painter.drawLine(pointOf(s.points[0]), pointOf(s.points[1]));
                break;
            case WmfShapeKind::Polyline:
            case WmfShapeKind::Polygon: {
                QPolygonF poly;
                for (const WmfPoint& p : s.points) poly << pointOf(p);
                if (s.kind == WmfShapeKind::Polyline)
                    painter.drawPolyline(poly);
                else
                    painter.drawPolygon(poly, s.windingFill ? Qt::WindingFill : Qt::OddEvenFill);
                break;
            }
            case WmfShapeKind::PolyPolygon: {
                QPainterPath path;
                path.setFillRule(s.windingFill ? Qt::WindingFill : Qt::OddEvenFill);
                std::size_t at = 0;
                // Each count is the number of points in the next polygon, taken in order through
                // `at`. Counts that ask for more points than exist stop at the end, and empty
                // polygons are skipped.
                for (int n : s.counts) {
                    QPolygonF poly;
                    for (int i = 0; i < n && at < s.points.size(); ++i)
                        poly << pointOf(s.points[at++]);
                    if (poly.isEmpty()) continue;
                    path.addPolygon(poly);
                    path.closeSubpath();
                }
                painter.drawPath(path);
                break;
            }
            case WmfShapeKind::Rectangle:
                painter.drawRect(boxOf(s));
                break;
            case WmfShapeKind::RoundRect:
                // Point 2 holds the corner ellipse's width and height, which are halved into radii
                // in logical units.
                painter.drawRoundedRect(boxOf(s), s.points[2].x / 2.0, s.points[2].y / 2.0);
                break;
            case WmfShapeKind::Ellipse:
                painter.drawEllipse(boxOf(s));
                break;
            case WmfShapeKind::Arc:
            case WmfShapeKind::Pie:
            case WmfShapeKind::Chord:
                drawArcShape(painter, s);
                break;
            case WmfShapeKind::Text:
                if (fonts && !s.text.empty()) drawText(painter, s);
                break;
            case WmfShapeKind::Pixel: {
                // One device pixel, whatever the scale of the logical window.
                const QPoint at = t.map(pointOf(s.points[0])).toPoint();
                painter.resetTransform();
                painter.fillRect(QRect(at, QSize(1, 1)), colourOf(s.pen.colour));
                // The logical transform is put back so that the following shapes draw in window
                // units again.
                painter.setTransform(t);
                break;
            }
        }
    }
    return img;
}

}  // namespace orbek
