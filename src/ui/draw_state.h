// The drawing state a window, picture box or printer page keeps between commands: colours,
// fill and pen, the current position and the font.
#pragma once

#include <string>

#include "ui/colors.h"

namespace orbek {

// Fill styles: 0 solid, 1 transparent, 2 … 7 the hatches (horizontal, vertical, upward
// diagonal, downward diagonal, cross, diagonal cross).
inline constexpr int kFillSolid = 0, kFillTransparent = 1, kLastFillStyle = 7;
// Draw modes: copy pen and exclusive-or pen, numbered as the Windows raster operations.
inline constexpr int kDrawCopy = 13, kDrawXor = 7;
// Draw styles: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 invisible, 6 inside solid.
inline constexpr int kStyleSolid = 0, kStyleInvisible = 5, kLastDrawStyle = 6;

struct FontState {
    std::string name = "Arial";  // cp1252
    double size = 8.25;          // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

struct DrawState {
    ColourNumber foreColour = kBlack;  // pen and text
    ColourNumber fillColour = kBlack;
    int fillStyle = kFillTransparent;
    int drawMode = kDrawCopy;
    int drawWidth = 1;  // pixels
    int drawStyle = kStyleSolid;
    double currentX = 0, currentY = 0;  // millimetres
    FontState font;

    // What every Grafik command leaves behind.
    void resetAfterDrawing() {
        drawWidth = 1;
        drawStyle = kStyleSolid;
        drawMode = kDrawCopy;
        foreColour = kBlack;
        fillColour = kBlack;
        fillStyle = kFillTransparent;
    }
};

}  // namespace orbek
