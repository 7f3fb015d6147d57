// The playing-card deck, drawn from shapes: suit symbols as paths, pips in the usual layouts.
#include "ui/qt/card_deck.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace orbek {

namespace {

// Index 52 is neither a face nor a back, and 53 to 68 give the sixteen back designs, so drawCard
// returns a null image for 52.
constexpr int kFaces = 52;
constexpr int kFirstBack = 53, kLastBack = 68;

// Builds the suit shape to fill the rectangle r. Every coordinate is a fraction of r's width and
// height, so the same path serves the 8-pixel corner symbol and the 26-pixel ace.
QPainterPath suitPath(int suit, QRectF r) {
    QPainterPath p;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Starts at the top centre dip and traces the left lobe, the bottom tip and the right lobe,
    // then returns. s mirrors the vertical offsets around the top line, which lies at 25% height
    // when not flipped.
    const auto heart = [&](QPainterPath& path, bool flipped) {
        // Two lobes and a point; flipped gives the body of a spade.
        const double s = flipped ? -1 : 1;
        const double top = flipped ? y + h * 0.75 : y + h * 0.25;
        const double tip = flipped ? y : y + h;
        path.moveTo(x + w / 2, top);
        path.cubicTo(x + w / 2, top - s * h * 0.3, x, top - s * h * 0.3, x, top + s * h * 0.05);
        path.cubicTo(x, top + s * h * 0.35, x + w * 0.4, top + s * h * 0.5, x + w / 2, tip);
        path.cubicTo(x + w * 0.6, top + s * h * 0.5, x + w, top + s * h * 0.35, x + w,
                     top + s * h * 0.05);
        path.cubicTo(x + w, top - s * h * 0.3, x + w / 2, top - s * h * 0.3, x + w / 2, top);
        path.closeSubpath();
    };
    switch (suit) {
        // Three balls half the width across: one centred at the top and two at 35% height on
        // either side. They are united with a triangular stem that spreads from 40% height down to
        // the bottom, between 32% and 68% of the width.
        case 0: {  // clubs: three balls and a stem
            const double d = w * 0.5;
            p.addEllipse(QRectF(x + w / 2 - d / 2, y, d, d));
            p.addEllipse(QRectF(x, y + h * 0.35, d, d));
            p.addEllipse(QRectF(x + w - d, y + h * 0.35, d, d));
            QPainterPath stem;
            stem.moveTo(x + w / 2, y + h * 0.4);
            stem.lineTo(x + w * 0.68, y + h);
            stem.lineTo(x + w * 0.32, y + h);
            stem.closeSubpath();
            p = p.united(stem);
            break;
        }
        case 1:  // diamonds
            p.moveTo(x + w / 2, y);
            p.lineTo(x + w * 0.95, y + h / 2);
            p.lineTo(x + w / 2, y + h);
            p.lineTo(x + w * 0.05, y + h / 2);
            p.closeSubpath();
            break;
        case 2:  // hearts
            heart(p, false);
            break;
        // The body uses the top 80% of the square with its point at the top. The stem runs from
        // 60% height to the bottom, and united() merges both into one outline.
        default: {  // spades: a heart upside down and a stem
            QPainterPath body;
            const QRectF bodyRect(x, y, w, h * 0.8);
            const double bx = bodyRect.x(), by = bodyRect.y(), bw = bodyRect.width(),
                         bh = bodyRect.height();
            body.moveTo(bx + bw / 2, by);
            body.cubicTo(bx + bw * 0.4, by + bh * 0.35, bx, by + bh * 0.45, bx, by + bh * 0.72);
            body.cubicTo(bx, by + bh * 1.0, bx + bw * 0.45, by + bh * 1.0, bx + bw / 2,
                         by + bh * 0.8);
            body.cubicTo(bx + bw * 0.55, by + bh * 1.0, bx + bw, by + bh * 1.0, bx + bw,
                         by + bh * 0.72);
            body.cubicTo(bx + bw, by + bh * 0.45, bx + bw * 0.6, by + bh * 0.35, bx + bw / 2, by);
            body.closeSubpath();
            QPainterPath stem;
            stem.moveTo(x + w / 2, y + h * 0.6);
            stem.lineTo(x + w * 0.68, y + h);
            stem.lineTo(x + w * 0.32, y + h);
            stem.closeSubpath();
            p = body.united(stem);
            break;
        }
    }
    return p;
}

// Diamonds (1) and hearts (2) are red and clubs and spades are black, following the suit order of
// index % 4.
QColor suitColour(int suit) { return suit == 1 || suit == 2 ? QColor(204, 0, 0) : Qt::black; }

// Moves the origin to the centre, so the symbol is drawn in a size-by-size square around it and a
// 180° turn spins it in place. save and restore keep the caller's transform.
void drawSuit(QPainter& p, int suit, QPointF centre, double size, bool upsideDown) {
    p.save();
    p.translate(centre);
    if (upsideDown) p.rotate(180);
    p.fillPath(suitPath(suit, QRectF(-size / 2, -size / 2, size, size)), suitColour(suit));
    p.restore();
}

// rank must be 0 to 12; drawCard only passes index / 4 for an index from 0 to 51.
const char* rankText(int rank) {
    static const char* texts[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return texts[rank];
}

// Pip positions of the number cards: column (0 left, 1 centre, 2 right) and row (0 … 12 from
// top to bottom of the pip area).
struct Pip {
    int col, row;
};
// Indexed by rank, from 0 (ace) to 9 (ten), so each entry holds rank + 1 pips. Rows past 6, the
// middle row, are drawn upside down.
const std::array<std::vector<Pip>, 10> kPips = {{
    {{1, 6}},
    {{1, 0}, {1, 12}},
    {{1, 0}, {1, 6}, {1, 12}},
    {{0, 0}, {2, 0}, {0, 12}, {2, 12}},
    {{0, 0}, {2, 0}, {1, 6}, {0, 12}, {2, 12}},
    {{0, 0}, {2, 0}, {0, 6}, {2, 6}, {0, 12}, {2, 12}},
    {{0, 0}, {2, 0}, {1, 3}, {0, 6}, {2, 6}, {0, 12}, {2, 12}},
    {{0, 0}, {2, 0}, {1, 3}, {0, 6}, {2, 6}, {1, 9}, {0, 12}, {2, 12}},
    {{0, 0}, {2, 0}, {0, 4}, {2, 4}, {1, 6}, {0, 8}, {2, 8}, {0, 12}, {2, 12}},
    {{0, 0}, {2, 0}, {1, 2}, {0, 4}, {2, 4}, {0, 8}, {2, 8}, {1, 10}, {0, 12}, {2, 12}},
}};

// Draws the top-left index: the rank letter in a 14 by 12 box, with an 8-pixel suit under it
// centred at (8, 19).
void drawCorner(QPainter& p, int suit, int rank) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(suitColour(suit));
    p.drawText(QRectF(1, 2, 14, 12), Qt::AlignHCenter | Qt::AlignTop,
               QString::fromLatin1(rankText(rank)));
    drawSuit(p, suit, QPointF(8, 19), 8, false);
}

void drawFace(QPainter& p, int suit, int rank) {
    drawCorner(p, suit, rank);
    // Translating to the far corner and turning 180° maps (x, y) to (71 − x, 96 − y), so the same
    // corner is drawn upside down at the bottom right.
    p.save();
    p.translate(kCardWidth, kCardHeight);
    p.rotate(180);
    drawCorner(p, suit, rank);
    p.restore();

    // Ranks 10 to 12 are jack, queen and king. They get the panel instead of pips and return
    // before the pip loop.
    if (rank >= 10) {
        // Court cards: a framed panel with the letter and the suit.
        const QRectF panel(15, 13, kCardWidth - 30, kCardHeight - 26);
        p.fillRect(panel, QColor(250, 236, 170));
        p.setPen(QPen(QColor(40, 60, 150), 1));
        p.drawRect(panel.adjusted(0, 0, -1, -1));
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(26);
        f.setBold(true);
        p.setFont(f);
        p.setPen(suitColour(suit));
        p.drawText(panel.adjusted(0, 4, 0, -panel.height() / 2), Qt::AlignCenter,
                   QString::fromLatin1(rankText(rank)));
        drawSuit(p, suit, panel.center() + QPointF(0, 16), 16, false);
        return;
    }
    // Pips span x from 24 to 47 and y from 17 to 79. Row r lies at 17 + 62 · r / 12, so row 6 is
    // at y 48, the card's centre, and row 3 is at 32.5.
    const double left = 24, right = kCardWidth - 24, top = 17, bottom = kCardHeight - 17;
    // The ace has one 26-pixel pip; all other number cards use 11 pixels.
    const double size = rank == 0 ? 26 : 11;
    for (const Pip& pip : kPips[static_cast<std::size_t>(rank)]) {
        const double cx = pip.col == 0 ? left : pip.col == 2 ? right : kCardWidth / 2.0;
        const double cy = top + (bottom - top) * pip.row / 12.0;
        drawSuit(p, suit, QPointF(cx, cy), size, pip.row > 6);
    }
}

void drawBack(QPainter& p, int design) {
    // Sixteen designs: a colour and a pattern each, inside a white margin.
    static const QColor colours[] = {QColor(0, 64, 160),  QColor(160, 0, 0),   QColor(0, 110, 40),
                                     QColor(90, 40, 130), QColor(0, 120, 140), QColor(170, 90, 0),
                                     QColor(30, 30, 30),  QColor(200, 40, 120)};
    static const Qt::BrushStyle patterns[] = {
        Qt::DiagCrossPattern, Qt::CrossPattern,  Qt::Dense5Pattern, Qt::BDiagPattern,
        Qt::FDiagPattern,     Qt::Dense6Pattern, Qt::HorPattern,    Qt::VerPattern};
    // n runs from 0 to 15 for backs 53 to 68, and designs n and n + 8 share a colour. The first
    // eight fill with the solid colour under a lighter pattern, and the second eight the reverse.
    // The pattern index (n + n / 8) % 8 shifts by one, so n = 0 uses DiagCrossPattern and n = 8
    // uses CrossPattern.
    const int n = design - kFirstBack;
    const QRectF area(4, 4, kCardWidth - 8, kCardHeight - 8);
    const QColor c = colours[n % 8];
    p.fillRect(area, n < 8 ? c : c.lighter(170));
    p.fillRect(area, QBrush(n < 8 ? c.lighter(160) : c, patterns[(n + n / 8) % 8]));
    p.setPen(QPen(c.darker(150), 1));
    p.drawRect(area.adjusted(0, 0, -1, -1));
    p.drawEllipse(area.center(), 12, 16);
}

}  // namespace

QImage drawCard(int index, int mode, QColor background) {
    // Modes 1 and 3 draw a back and all others a face. The index must lie in the matching range,
    // or a null image is returned.
    const bool back = mode == 1 || mode == 3;
    if (back ? (index < kFirstBack || index > kLastBack) : (index < 0 || index >= kFaces))
        return {};
    // The image is filled with background first, so the pixels outside the rounded corners keep
    // that colour.
    QImage img(kCardWidth, kCardHeight, QImage::Format_RGB32);
    img.fill(background);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(0.5, 0.5, kCardWidth - 1, kCardHeight - 1), 4, 4);
        p.fillPath(outline, Qt::white);
        // Clipping to the outline keeps pips, panels and back patterns inside the rounded corners.
        // It is switched off again before the border is stroked, so the stroke is drawn in full.
        p.setClipPath(outline);
        // A face index splits into suit index % 4 and rank index / 4, so index 13 is suit 1
        // (diamonds) and rank 3 (the four).
        if (back)
            drawBack(p, index);
        else
            drawFace(p, index % 4, index / 4);
        p.setClipping(false);
        p.setPen(QPen(Qt::black, 1));
        p.drawPath(outline);
    }
    // Highlighted faces and the second back variant are shown inverted, as a selected card.
    if (mode >= 2) img.invertPixels();
    return img;
}

}  // namespace orbek
