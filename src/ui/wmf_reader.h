// Windows metafiles (.wmf): a reader of the common drawing records into a list of shapes that a
// painter can draw. It trusts nothing in the file: every size and count is checked against the
// bytes that are there, and records it does not know are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbek {

struct WmfPoint {
    int x = 0, y = 0;
};

struct WmfPen {
    int style = 0;             // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    int width = 0;             // logical units; 0 is one pixel
    std::uint32_t colour = 0;  // 0x00BBGGRR
};

struct WmfBrush {
    int style = 0;  // 0 solid, 1 none, 2 hatched; patterns are drawn solid
    std::uint32_t colour = 0xFFFFFF;
    int hatch = 0;  // 0 horizontal, 1 vertical, 2 falling, 3 rising, 4 cross, 5 diagonal cross
};

struct WmfFont {
    int height = 0;  // logical units; below 0 the height of the letters alone
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    std::string face;    // cp1252
};

enum class WmfShapeKind {
    Line,
    Polyline,
    Polygon,
    PolyPolygon,
    Rectangle,
    RoundRect,
    Ellipse,
    Arc,
    Pie,
    Chord,
    Text,
    Pixel
};

struct WmfShape {
    WmfShapeKind kind = WmfShapeKind::Line;
    // Lines: 2 points; polylines and polygons: their points (poly-polygons: all of them, split
    // by `counts`); rectangles, ellipses, arcs: the two corners, then for arcs the start and
    // end points; round rectangles: the corners, then the corner ellipse's width and height as
    // a point; text and pixels: the reference point.
    std::vector<WmfPoint> points;
    std::vector<int> counts;
    WmfPen pen;
    WmfBrush brush;
    WmfFont font;
    std::uint32_t textColour = 0;
    std::uint32_t backgroundColour = 0xFFFFFF;
    bool opaqueBackground = true;  // background mode: hatches and dashes fill their gaps
    bool windingFill = false;      // polygon fill mode winding instead of alternate
    int textAlign = 0;             // the text alignment flags of the file
    std::string text;              // cp1252; for pixels, empty (the colour is in pen.colour)
};

struct WmfPicture {
    // The logical window the shapes are drawn in, and the size in pixels it is shown at.
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    int pixelWidth = 0, pixelHeight = 0;
    std::vector<WmfShape> shapes;
};

// Pictures are at most this many pixels wide and high (larger ones are scaled down to fit).
inline constexpr int kWmfMaxSide = 4096;

// True when the bytes begin like a metafile (the placeable header, or the plain header).
bool looksLikeWmf(std::string_view bytes);

// The shapes of a metafile; nothing when the header is damaged or no size can be found.
std::optional<WmfPicture> readWmf(std::string_view bytes);

}  // namespace orbek
