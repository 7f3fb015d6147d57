// Drawing on a layer: the primitives of the drawing commands with QPainter, and text output.
#include "ui/qt/layer_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

#include "interp/runtime.h"
#include "ui/gradient.h"
#include "ui/graphics.h"
#include "ui/qt/qt_colour.h"
#include "ui/qt/qt_pictures.h"
#include "ui/qt/qt_text.h"
#include "ui/rotation.h"

namespace orbek {

namespace {

QRect toQRect(PxRect r) { return QRect(r.x, r.y, r.w, r.h); }

// Qt angles run counter-clockwise from 3 o'clock in sixteenths of a degree; ours clockwise
// from 12 o'clock in degrees.
int qtStart(double a) { return static_cast<int>(std::lround((90.0 - a) * 16)); }
// Qt's positive spans turn counter-clockwise, so the clockwise span is brought into (0, 360] and
// then negated. Start 350, end 10: fmod(−340, 360) is −340, plus 360 is 20, so −320 sixteenths.
// Equal angles give a full 360.
int qtSpan(double start, double end) {
    double span = std::fmod(end - start, 360.0);
    if (span <= 0) span += 360.0;
    return -static_cast<int>(std::lround(span * 16));
}

// Fill styles 2 to 7 pick a hatch pattern, and every other value, 0 and 1 included, fills solid.
// begin never asks for a brush when the style is kFillTransparent.
Qt::BrushStyle hatch(int style) {
    switch (style) {
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:
            return Qt::BDiagPattern;  // upward diagonal: "/"
        case 5:
            return Qt::FDiagPattern;  // downward diagonal: "\"
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::SolidPattern;
    }
}

Qt::PenStyle penStyle(int style, int width) {
    // Styled pens exist only one pixel wide; wider pens draw solid.
    if (style == kStyleInvisible) return Qt::NoPen;
    if (width > 1) return Qt::SolidLine;
    switch (style) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}

// Splits at each '\n' and drops one '\r' before it, so CRLF text gives the same lines. The result
// always has at least one line: "" gives one empty line, and "a\r\nb\n" gives "a", "b" and "".
std::vector<QString> linesOf(std::string_view text) {
    std::vector<QString> lines;
    std::size_t b = 0;
    while (true) {
        std::size_t e = text.find('\n', b);
        std::string_view line = text.substr(b, e == std::string_view::npos ? text.npos : e - b);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(toQt(line));
        if (e == std::string_view::npos) break;
        b = e + 1;
    }
    return lines;
}

}  // namespace

LayerSurface::LayerSurface(Runtime& rt, std::function<DrawingLayer*()> layer,
                           std::function<QColor()> background, std::function<void()> refresh)
    : rt_(rt),
      layer_(std::move(layer)),
      background_(std::move(background)),
      refresh_(std::move(refresh)) {}

// While the layer is gone, commands read and change orphan_ instead, so they still have a state
// but leave no trace on any layer.
DrawState& LayerSurface::state() {
    DrawingLayer* l = layer_();
    return l ? l->state() : orphan_;
}
bool LayerSurface::hasTextClip() const {
    const DrawingLayer* l = layer_();
    return l && l->textClip().has_value();
}
void LayerSurface::removeTextClip() {
    if (DrawingLayer* l = layer_()) l->textClip().reset();
}

double LayerSurface::pxPerMmX() const { return 1.0 / rt_.eval.mmPerPixelX; }
double LayerSurface::pxPerMmY() const { return 1.0 / rt_.eval.mmPerPixelY; }
// Image pixels divided by pixels per millimetre, and 0 with no layer; heightMm works the same with
// the vertical scale.
double LayerSurface::widthMm() const {
    const DrawingLayer* l = layer_();
    return l ? l->image().width() / pxPerMmX() : 0.0;
}
double LayerSurface::heightMm() const {
    const DrawingLayer* l = layer_();
    return l ? l->image().height() / pxPerMmY() : 0.0;
}
ColourNumber LayerSurface::background() const {
    return background_ ? fromQColor(background_()) : kWhite;
}

// An empty font name falls back to Arial. At 3.78 pixels per mm, 12 points become 12 × 25.4 / 72 ≈
// 4.23 mm, so 16 pixels; the size never drops below one pixel, and text is drawn without blended
// edge pixels.
QFont LayerSurface::font() const {
    const DrawingLayer* l = layer_();
    const FontState& f = l ? l->state().font : orphan_.font;
    QFont font(toQt(f.name.empty() ? std::string_view("Arial") : std::string_view(f.name)));
    // Points to pixels at the screen's resolution (1 point = 25.4 / 72 mm).
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(f.size * 25.4 / 72.0 * pxPerMmY()))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Dereferences the layer without a check, so it must exist: each caller returns early when
// layer_() is null before calling this.
void LayerSurface::begin(QPainter& p, bool withPen, bool withBrush) {
    DrawingLayer& layer = *layer_();
    const DrawState& st = layer.state();
    // Antialiasing stays off, so shapes cover whole pixels in the exact drawing colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (st.drawMode == kDrawXor) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (withPen) {
        QPen pen(toQColor(st.foreColour));
        // The pen is at least one pixel wide, while penStyle sees the raw width, so widths 0 and 1
        // both keep the dash style.
        pen.setWidth(std::max(1, st.drawWidth));
        pen.setStyle(penStyle(st.drawStyle, st.drawWidth));
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    // Filled shapes take the drawing colour, in the fill style's pattern.
    if (withBrush && st.fillStyle != kFillTransparent)
        p.setBrush(QBrush(toQColor(st.foreColour), hatch(st.fillStyle)));
    else
        p.setBrush(Qt::NoBrush);
    // A text clip set by write confines every shape drawn through begin to the text outlines until
    // it is removed.
    if (layer.textClip()) p.setClipPath(*layer.textClip());
}

void LayerSurface::ellipse(PxRect box, double startAngle, double endAngle, bool chord) {
    DrawingLayer* layer = layer_();
    if (!layer) return;
    QPainter p(&layer->image());
    begin(p);
    // As in rectangle, the box is passed one pixel smaller so the outline ends at x + w − 1 and y
    // + h − 1. Both angles 0 draw the whole ellipse, while equal nonzero angles give a full 360°
    // pie or chord.
    const QRect r = toQRect(box).adjusted(0, 0, -1, -1);
    if (startAngle == 0 && endAngle == 0)
        p.drawEllipse(r);
    else if (chord)
        p.drawChord(r, qtStart(startAngle), qtSpan(startAngle, endAngle));
    else
        p.drawPie(r, qtStart(startAngle), qtSpan(startAngle, endAngle));
}

void LayerSurface::rectangle(PxRect box, int cornerW, int cornerH) {
    // An empty or negative box draws nothing.
    if (box.w <= 0 || box.h <= 0) return;
    DrawingLayer* layer = layer_();
    if (!layer) return;
    QPainter p(&layer->image());
    begin(p);
    // The box covers x … x + w − 1 and y … y + h − 1.
    const QRect r(box.x, box.y, box.w - 1, box.h - 1);
    // Rounding needs both corner sizes positive. Qt takes radii, so a 20 by 10 corner gives radii
    // 10 and 5.
    if (cornerW > 0 && cornerH > 0)
        p.drawRoundedRect(r, cornerW / 2.0, cornerH / 2.0, Qt::AbsoluteSize);
    else
        p.drawRect(r);
}

// Fills directly without begin, so XOR mode, pen and fill style do not apply, only the text clip.
// Strips run along x when kGradientAcross is set, otherwise along y, each from `from` up to but
// not including `to`.
void LayerSurface::gradient(PxRect box, ColourNumber a, ColourNumber b, int flags, int steps) {
    DrawingLayer* layer = layer_();
    if (!layer) return;
    QPainter p(&layer->image());
    if (layer->textClip()) p.setClipPath(*layer->textClip());
    const bool across = (flags & kGradientAcross) != 0;
    for (const GradientStrip& s :
         gradientStrips(across ? box.x : box.y, across ? box.w : box.h, a, b, flags, steps)) {
        const QRect r = across ? QRect(s.from, box.y, s.to - s.from, box.h)
                               : QRect(box.x, s.from, box.w, s.to - s.from);
        p.fillRect(r, toQColor(s.colour));
    }
}

void LayerSurface::edge(PxRect box, int style) {
    DrawingLayer* layer = layer_();
    if (!layer) return;
    QPainter p(&layer->image());
    if (layer->textClip()) p.setClipPath(*layer->textClip());
    drawEdge(p, toQRect(box), style);
}

void LayerSurface::line(PxPoint from, PxPoint to) {
    DrawingLayer* layer = layer_();
    if (!layer) return;
    QPainter p(&layer->image());
    begin(p, true, false);
    p.drawLine(from.x, from.y, to.x, to.y);
}

void LayerSurface::point(PxPoint at) {
    DrawingLayer* layer = layer_();
    if (!layer) return;
    QPainter p(&layer->image());
    begin(p, true, false);
    p.drawPoint(at.x, at.y);
}

void LayerSurface::polygon(const std::vector<PxPoint>& points) {
    QPolygon poly;
    for (const PxPoint& pt : points) poly << QPoint(pt.x, pt.y);
    DrawingLayer* layer = layer_();
    if (!layer) return;
    QPainter p(&layer->image());
    begin(p);
    // drawPolygon closes the outline itself and fills it according to the fill style.
    p.drawPolygon(poly);
}

void LayerSurface::floodFill(PxPoint at) {
    DrawingLayer* layer = layer_();
    if (!layer) return;
    // Works on the image's pixels, not through a painter, so neither XOR mode nor the text clip
    // applies; the fill takes the drawing colour.
    floodFillImage(layer->image(), QPoint(at.x, at.y), toQRgb(layer->state().foreColour));
}

void LayerSurface::opaqueText(PxPoint at, std::string_view text) {
    DrawingLayer* layer = layer_();
    if (!layer) return;
    QPainter p(&layer->image());
    const QFont f = font();
    p.setFont(f);
    if (layer->textClip()) p.setClipPath(*layer->textClip());
    const QFontMetrics fm(f);
    const QString s = toQt(text);
    // The background box is the text's advance by the font height, with its top-left corner at
    // `at`. The text sits on the baseline one ascent lower, and the current position does not
    // move.
    const QRect r(at.x, at.y, fm.horizontalAdvance(s), fm.height());
    p.fillRect(r, toQColor(background()));
    p.setPen(toQColor(layer->state().foreColour));
    p.drawText(QPoint(at.x, at.y + fm.ascent()), s);
}

void LayerSurface::clear() {
    DrawingLayer* layer = layer_();
    if (!layer) return;
    layer->clear(toQColor(background()));
    layer->state().currentX = layer->state().currentY = 0;
}

void LayerSurface::picture(const PictureDraw& how) {
    // The picture comes from the runtime's shared buffer; without a Qt buffer holding an image, or
    // without a layer, nothing is drawn.
    const auto* buf = dynamic_cast<QtPictureBuffer*>(rt_.graphics->buffer.get());
    DrawingLayer* layer = layer_();
    if (!buf || buf->image().isNull() || !layer) return;
    drawPicture(layer->image(), layer->textClip() ? &*layer->textClip() : nullptr, buf->image(),
                how);
}

void LayerSurface::refresh() {
    if (refresh_) refresh_();
}

double LayerSurface::textWidthMm(std::string_view text) {
    const QFontMetrics fm(font());
    int widest = 0;
    // The width is that of the widest line: lines of 40 and 60 pixels at 4 pixels per mm give 15
    // mm.
    for (const QString& line : linesOf(text)) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest / pxPerMmX();
}

double LayerSurface::textHeightMm(std::string_view text) {
    const QFontMetrics fm(font());
    // Line count times font height, so empty text still measures one line.
    return static_cast<double>(linesOf(text).size()) * fm.height() / pxPerMmY();
}

void LayerSurface::write(const TextWrite& out) {
    DrawingLayer* layer = layer_();
    if (!layer) return;
    DrawState& st = layer->state();
    const QFont f = font();
    const QFontMetrics fm(f);
    const double kx = pxPerMmX(), ky = pxPerMmY();
    const int x = static_cast<int>(std::lround(st.currentX * kx));
    const int y = static_cast<int>(std::lround(st.currentY * ky));

    // Instead of drawing, the text outlines become the layer's text clip, replacing any earlier
    // one. The current position stays where it was.
    if (out.clipOutline) {
        QPainterPath path;
        int lineY = y;
        for (const QString& line : linesOf(out.text)) {
            path.addText(QPointF(x, lineY + fm.ascent()), f, line);
            lineY += fm.height();
        }
        // Rotates the outlines about the start point (x, y) by moving that point to the origin and
        // back.
        if (out.angle != 0) {
            QTransform t;
            t.translate(x, y);
            t.rotate(out.angle);
            t.translate(-x, -y);
            path = t.map(path);
        }
        layer->textClip() = path;
        return;
    }

    QPainter p(&layer->image());
    p.setFont(f);
    p.setPen(toQColor(st.foreColour));
    // Rotated text is drawn as one line with its line breaks turned into spaces, and the current
    // position does not move.
    if (out.angle != 0) {
        QString s = toQt(out.text);
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        p.translate(x, y);
        p.rotate(out.angle);
        p.drawText(QPoint(0, fm.ascent()), s);
        return;
    }
    if (out.wrapWidth > 0) {
        // The wrap width is in millimetres and becomes at least one pixel. Align 1 is right, 2 is
        // centred, and anything else is left.
        const int width = std::max(1, static_cast<int>(std::lround(out.wrapWidth * kx)));
        int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignTop;
        flags |= out.align == 1   ? Qt::AlignRight
                 : out.align == 2 ? Qt::AlignHCenter
                                  : Qt::AlignLeft;
        QString s = toQt(out.text);
        // Wrapped text is drawn into a rectangle this high; it only bounds the text.
        constexpr int kWrapHeight = 10000;
        QRect used;
        p.drawText(QRect(x, y, width, kWrapHeight), flags, s, &used);
        // Only currentY advances, by the height the wrapped text used: 48 pixels at 4 pixels per
        // mm add 12 mm. currentX stays.
        st.currentY += used.height() / ky;
        return;
    }
    // Plain printing: each line break starts a new line at the left edge; the position ends
    // behind the last piece.
    const std::vector<QString> lines = linesOf(out.text);
    // For "ab\ncd", "ab" is drawn at (x, y) and "cd" at (0, y + height). The position ends behind
    // "cd" on the second line's top.
    int lx = x, ly = y;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        p.drawText(QPoint(lx, ly + fm.ascent()), lines[i]);
        if (i + 1 < lines.size()) {
            // A new line starts at the layer's left edge, not at the starting x.
            lx = 0;
            ly += fm.height();
            st.currentX = 0;
            st.currentY = ly / ky;
        } else {
            st.currentX = (lx + fm.horizontalAdvance(lines[i])) / kx;
        }
    }
}

// Each popped seed is widened left and right to its run of the target colour, and that run is
// filled. Then one seed is pushed for each run of target pixels directly above and below it.
bool floodFillImage(QImage& image, QPoint at, QRgb colour) {
    if (!image.rect().contains(at)) return false;
    // Other formats are converted in place, in the caller's image, so each scan line can be read
    // as QRgb values.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // Alpha is forced to opaque on both sides, so pixels match by colour alone and the fill writes
    // opaque pixels.
    const QRgb target = image.pixel(at) | 0xFF000000u;
    colour |= 0xFF000000u;
    // Needed for the loop to end: filled pixels would still match the target and be found again
    // without end.
    if (target == colour) return false;
    const int w = image.width(), h = image.height();
    const auto row = [&](int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); };
    const auto same = [&](QRgb px) { return (px | 0xFF000000u) == target; };
    std::vector<QPoint> stack{at};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        QRgb* line = row(p.y());
        if (!same(line[p.x()])) continue;
        int l = p.x(), r = p.x();
        while (l > 0 && same(line[l - 1])) --l;
        while (r + 1 < w && same(line[r + 1])) ++r;
        for (int x = l; x <= r; ++x) line[x] = colour;
        for (int ny : {p.y() - 1, p.y() + 1}) {
            if (ny < 0 || ny >= h) continue;
            QRgb* other = row(ny);
            bool inRun = false;
            for (int x = l; x <= r; ++x) {
                const bool s = same(other[x]);
                // Only the first pixel of each run is pushed; the run is widened again when it is
                // popped.
                if (s && !inRun) stack.emplace_back(x, ny);
                inRun = s;
            }
        }
    }
    return true;
}

void drawEdge(QPainter& p, QRect box, int style) {
    if (box.width() < 2 || box.height() < 2) return;
    // Colours of the classic scheme: highlight, light, shadow, dark shadow.
    const QColor hilight(255, 255, 255), light(212, 208, 200), shadow(128, 128, 128),
        dark(64, 64, 64);
    // The top-left colour draws the left and top sides, each stopping one pixel short, so the
    // bottom-right colour owns the bottom-left and top-right corners.
    const auto ring = [&](QRect r, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.left(), r.bottom() - 1, r.left(), r.top());
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.setPen(bottomRight);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.bottom(), r.right(), r.top());
    };
    // Outer ring: bit 1 raised, bit 2 sunken; inner ring: bit 4 raised, bit 8 sunken.
    QRect r = box.adjusted(0, 0, -1, -1);
    if (style & 1)
        ring(r, light, dark);
    else if (style & 2)
        ring(r, shadow, hilight);
    // Bit 1 wins over 2 and bit 4 wins over 8. The inner ring moves one pixel inward only when an
    // outer ring was drawn, so style 4 alone draws at the outer position. Style 5 gives a
    // light/dark ring with a highlight/shadow ring inside.
    if (style & 3) r = r.adjusted(1, 1, -1, -1);
    if (style & 4)
        ring(r, hilight, shadow);
    else if (style & 8)
        ring(r, dark, light);
}

}  // namespace orbek
