// Drawing on the printer page: the primitives of the drawing commands and text output with
// the print job's painter. Painter state is saved and restored around every primitive, since
// one painter lives for the whole job.
#include "ui/qt/printer_surface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/gradient.h"
#include "ui/qt/layer_surface.h"
#include "ui/qt/qt_colour.h"
#include "ui/qt/qt_text.h"

namespace orbek {

namespace {

QRect toQRect(PxRect r) { return QRect(r.x, r.y, r.w, r.h); }

// Qt measures angles in 1/16 degree counterclockwise from three o'clock; here `a` is measured
// clockwise from twelve o'clock, so a=0 gives 1440 (straight up) and a=90 gives 0.
int qtStart(double a) { return static_cast<int>(std::lround((90.0 - a) * 16)); }
int qtSpan(double start, double end) {
    // The span is normalised to (0, 360] and negated for clockwise: start 350 and end 10 give
    // fmod(-340, 360) = -340, then +360 = 20, then -320; equal angles give a full 360.
    double span = std::fmod(end - start, 360.0);
    if (span <= 0) span += 360.0;
    return -static_cast<int>(std::lround(span * 16));
}

// Styles 2 to 7 are hatch patterns; every other value fills solid.
Qt::BrushStyle hatch(int style) {
    switch (style) {
        case 2:
            return Qt::HorPattern;
        case 3:
            return Qt::VerPattern;
        case 4:
            return Qt::BDiagPattern;
        case 5:
            return Qt::FDiagPattern;
        case 6:
            return Qt::CrossPattern;
        case 7:
            return Qt::DiagCrossPattern;
        default:
            return Qt::SolidPattern;
    }
}

Qt::PenStyle penStyle(int style, int width) {
    if (style == kStyleInvisible) return Qt::NoPen;
    // Dash patterns apply only to 1-pixel pens; wider pens always draw solid.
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

// Always returns at least one line: "" gives [""] and "a\r\nb\n" gives ["a", "b", ""].
std::vector<QString> linesOf(std::string_view text) {
    std::vector<QString> lines;
    std::size_t b = 0;
    while (true) {
        const std::size_t e = text.find('\n', b);
        std::string_view line = text.substr(b, e == std::string_view::npos ? text.npos : e - b);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(toQt(line));
        if (e == std::string_view::npos) break;
        b = e + 1;
    }
    return lines;
}

// Restores the painter's state when a primitive is done.
struct Saved {
    // A null painter is tolerated, so callers can construct this before checking.
    explicit Saved(QPainter* p) : p_(p) {
        if (p_) p_->save();
    }
    ~Saved() {
        if (p_) p_->restore();
    }
    QPainter* p_;
};

}  // namespace

// The page size in millimetres is the printable area in printer pixels divided by the pixels per
// millimetre.
double PrinterSurface::widthMm() const { return dev_.printable().width() / pxPerMmX(); }
double PrinterSurface::heightMm() const { return dev_.printable().height() / pxPerMmY(); }

QFont PrinterSurface::font() const {
    const FontState& f = state_.font;
    // An empty font name falls back to Arial.
    QFont font(toQt(f.name.empty() ? std::string_view("Arial") : std::string_view(f.name)));
    // Points to the printer's pixels (1 point = 1/72 inch).
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * dev_.dpiY() / 72.0))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeout);
    return font;
}

// On success the painter state is saved and the caller must restore it; a null return means
// nothing was saved.
QPainter* PrinterSurface::begin(bool withPen, bool withBrush) {
    QPainter* p = dev_.painter();
    if (!p) return nullptr;
    p->save();
    if (withPen) {
        QPen pen(toQColor(state_.foreColour));
        pen.setWidth(std::max(1, state_.drawWidth));
        pen.setStyle(penStyle(state_.drawStyle, state_.drawWidth));
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p->setPen(pen);
    } else {
        p->setPen(Qt::NoPen);
    }
    // The fill uses the fore colour with the chosen pattern; the transparent fill style, or a call
    // without a brush, leaves shapes unfilled.
    if (withBrush && state_.fillStyle != kFillTransparent)
        p->setBrush(QBrush(toQColor(state_.foreColour), hatch(state_.fillStyle)));
    else
        p->setBrush(Qt::NoBrush);
    return p;
}

void PrinterSurface::ellipse(PxRect box, double startAngle, double endAngle, bool chord) {
    QPainter* p = begin();
    if (!p) return;
    // The box is shrunk by one pixel so the outline stays within box.w × box.h.
    const QRect r = toQRect(box).adjusted(0, 0, -1, -1);
    // Both angles 0 means a whole ellipse, not an empty arc.
    if (startAngle == 0 && endAngle == 0)
        p->drawEllipse(r);
    else if (chord)
        p->drawChord(r, qtStart(startAngle), qtSpan(startAngle, endAngle));
    else
        p->drawPie(r, qtStart(startAngle), qtSpan(startAngle, endAngle));
    p->restore();
}

void PrinterSurface::rectangle(PxRect box, int cornerW, int cornerH) {
    // An empty box returns before the print job is opened.
    if (box.w <= 0 || box.h <= 0) return;
    QPainter* p = begin();
    if (!p) return;
    const QRect r(box.x, box.y, box.w - 1, box.h - 1);
    if (cornerW > 0 && cornerH > 0)
        p->drawRoundedRect(r, cornerW / 2.0, cornerH / 2.0, Qt::AbsoluteSize);
    else
        p->drawRect(r);
    p->restore();
}

void PrinterSurface::gradient(PxRect box, ColourNumber a, ColourNumber b, int flags, int steps) {
    QPainter* p = dev_.painter();
    if (!p) return;
    const Saved saved(p);
    const bool across = (flags & kGradientAcross) != 0;
    // Strips run along x for an across gradient and along y otherwise; each is filled directly,
    // without pen or brush.
    for (const GradientStrip& s :
         gradientStrips(across ? box.x : box.y, across ? box.w : box.h, a, b, flags, steps)) {
        const QRect r = across ? QRect(s.from, box.y, s.to - s.from, box.h)
                               : QRect(box.x, s.from, box.w, s.to - s.from);
        p->fillRect(r, toQColor(s.colour));
    }
}

void PrinterSurface::edge(PxRect box, int style) {
    QPainter* p = dev_.painter();
    if (!p) return;
    const Saved saved(p);
    drawEdge(*p, toQRect(box), style);
}

void PrinterSurface::line(PxPoint from, PxPoint to) {
    QPainter* p = begin(true, false);
    if (!p) return;
    p->drawLine(from.x, from.y, to.x, to.y);
    p->restore();
}

void PrinterSurface::point(PxPoint at) {
    QPainter* p = begin(true, false);
    if (!p) return;
    p->drawPoint(at.x, at.y);
    p->restore();
}

void PrinterSurface::polygon(const std::vector<PxPoint>& points) {
    // The polygon is built before the painter is opened, so nothing is saved until drawing starts.
    QPolygon poly;
    for (const PxPoint& pt : points) poly << QPoint(pt.x, pt.y);
    QPainter* p = begin();
    if (!p) return;
    p->drawPolygon(poly);
    p->restore();
}

void PrinterSurface::floodFill(PxPoint) {
    // A printer page cannot be read back, so there is no area to fill; the job is still opened,
    // as the blank printed first does.
    dev_.painter();
}

void PrinterSurface::opaqueText(PxPoint at, std::string_view text) {
    QPainter* p = dev_.painter();
    if (!p) return;
    const Saved saved(p);
    const QFont f = font();
    p->setFont(f);
    const QFontMetricsF fm(f, dev_.device());
    const QString s = toQt(text);
    // The text's own box, advance × line height, is painted white first, so the text covers
    // whatever lies under it.
    p->fillRect(QRectF(at.x, at.y, fm.horizontalAdvance(s), fm.height()), Qt::white);
    p->setPen(toQColor(state_.foreColour));
    // drawText takes a baseline, so the ascent is added to the top-left position.
    p->drawText(QPointF(at.x, at.y + fm.ascent()), s);
}

void PrinterSurface::picture(const PictureDraw& how) {
    // The picture source is optional; without one, or with an empty image, nothing is drawn and
    // the job is not opened.
    const QImage* src = dev_.picture ? dev_.picture() : nullptr;
    if (!src || src->isNull()) return;
    QPainter* p = dev_.painter();
    if (!p) return;
    const Saved saved(p);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect from(how.source.x, how.source.y, how.source.w, how.source.h);
    const QRect to(how.target.x, how.target.y, how.target.w, how.target.h);
    // The source rectangle is scaled into the target rectangle, smoothed.
    p->drawImage(to, *src, from);
}

double PrinterSurface::textWidthMm(std::string_view text) {
    const QFontMetricsF fm(font(), dev_.device());
    double widest = 0;
    // The width is that of the widest line, converted from printer pixels to millimetres.
    for (const QString& line : linesOf(text)) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest / pxPerMmX();
}

double PrinterSurface::textHeightMm(std::string_view text) {
    const QFontMetricsF fm(font(), dev_.device());
    // The height is the number of lines times the line height, so "a\nb" is two lines high.
    return static_cast<double>(linesOf(text).size()) * fm.height() / pxPerMmY();
}

void PrinterSurface::write(const TextWrite& out) {
    if (out.clipOutline) return;  // the printer keeps no text clip
    // Text made only of line breaks, with no rotation or wrapping, only moves the position.
    if (out.angle == 0 && out.wrapWidth <= 0 &&
        out.text.find_first_not_of("\r\n") == std::string::npos) {
        // Nothing to print: the line breaks move the position without opening a print job.
        const QFontMetricsF fm(font(), dev_.device());
        // For example, "\r\n\r\n" splits into 3 lines, so 2 breaks: x returns to 0 and y moves
        // down two line heights, converted through pixels; empty text moves nothing.
        const std::size_t breaks = linesOf(out.text).size() - 1;
        if (breaks > 0) {
            state_.currentX = 0;
            state_.currentY =
                (state_.currentY * pxPerMmY() + static_cast<double>(breaks) * fm.height()) /
                pxPerMmY();
        }
        return;
    }
    QPainter* p = dev_.painter();
    if (!p) return;
    const Saved saved(p);
    const QFont f = font();
    const QFontMetricsF fm(f, dev_.device());
    const double kx = pxPerMmX(), ky = pxPerMmY();
    const double x = state_.currentX * kx, y = state_.currentY * ky;
    p->setFont(f);
    p->setPen(toQColor(state_.foreColour));
    // Rotated text is drawn as one line, line breaks becoming spaces, and the current position is
    // not moved.
    if (out.angle != 0) {
        QString s = toQt(out.text);
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        p->translate(x, y);
        p->rotate(out.angle);
        p->drawText(QPointF(0, fm.ascent()), s);
        return;
    }
    if (out.wrapWidth > 0) {
        // The wrap width is given in millimetres and converted to pixels; align 1 is right, 2 is
        // centred, anything else is left.
        const double width = std::max(1.0, out.wrapWidth * kx);
        int flags = Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignTop;
        flags |= out.align == 1   ? Qt::AlignRight
                 : out.align == 2 ? Qt::AlignHCenter
                                  : Qt::AlignLeft;
        // Wrapped text is drawn into a rectangle this high; it only bounds the text.
        constexpr double kWrapHeight = 10000;
        QRectF used;
        p->drawText(QRectF(x, y, width, kWrapHeight), flags, toQt(out.text), &used);
        // Only y advances, by the height the wrapped text really used; x stays where it was.
        state_.currentY += used.height() / ky;
        return;
    }
    // Each line break starts a new line at the left edge; the position ends behind the text.
    const std::vector<QString> lines = linesOf(out.text);
    // Example: "ab\ncd" at x = 10 mm draws "ab" at 10 mm and "cd" at the left edge, and leaves
    // currentX behind "cd".
    double lx = x, ly = y;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        p->drawText(QPointF(lx, ly + fm.ascent()), lines[i]);
        if (i + 1 < lines.size()) {
            lx = 0;
            ly += fm.height();
            state_.currentX = 0;
            state_.currentY = ly / ky;
        } else {
            state_.currentX = (lx + fm.horizontalAdvance(lines[i])) / kx;
        }
    }
}

}  // namespace orbek
