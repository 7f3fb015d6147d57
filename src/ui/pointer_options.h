// The options of the mouse-pointer command `Mauszeiger`: the pointer shape or hiding, a pointer
// file, the window it applies to, the selection mode, and a move of the pointer with a click.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orbek {

// Pointer shapes by number, as the first option letter chooses them.
namespace pointershape {
inline constexpr int Default = 0, Arrow = 1, Cross = 2, IBeam = 3, Icon = 4, Size = 5, SizeNeSw = 6,
                     SizeNS = 7, SizeNwSe = 8, SizeWE = 9, UpArrow = 10, Hourglass = 11,
                     NoDrop = 12, ArrowHourglass = 13, ArrowQuestion = 14, SizeAll = 15;
}

// A click of the pointer: the button kind and whether it presses and releases.
struct PointerClick {
    int button = 0;  // 1 left, 2 right, 3 middle, 4 left double click; 0 none
    bool press = true;
    bool release = true;
};

// The click of a click-kind number (the low three bits the button, 16 press only, 32 release
// only). Kinds outside 1 … 4 give button 0: nothing happens.
PointerClick clickOfKind(int kind);

struct PointerOptions {
    bool valid = true;  // false: the first letter names no shape, the command does nothing
    bool hide = false;  // N: hide the pointer (no shape is set)
    int shape = pointershape::Default;
    std::optional<std::string> cursorFile;  // Z
    std::optional<std::string> window;      // R: the window the shape applies to
    bool currentWindow = false;             // Q
    bool selection = false;                 // W
    bool move = false;                      // S
    // The position values of the move, evaluated; the pointer keeps the coordinate that is not
    // given.
    std::optional<double> x, y;
    int clickKind = 0;   // T
    bool shift = false;  // U
    bool ctrl = false;   // V
};

// Reads the option text. `evaluate` computes the number of a position or click value.
PointerOptions parsePointerOptions(std::string_view options,
                                   const std::function<double(std::string_view)>& evaluate);

// One coordinate of a move in screen pixels: a value of magnitude 1 or more is millimetres
// (`mmPerPixel` millimetres per pixel), a smaller one a fraction of `extent` pixels; `origin`
// is added (the left or top of the window the move is relative to).
int pointerCoordinate(double value, double mmPerPixel, int extent, int origin);

// The hide/show counter of the pointer: hiding drives it below zero, showing to zero or more,
// however often either is asked for.
int driveCursorCounter(int counter, bool show);

// The hot spot of a .cur file (bytes of the file), or nothing when the data is no cursor file.
struct HotSpot {
    int x = 0;
    int y = 0;
};
std::optional<HotSpot> cursorFileHotSpot(std::string_view data);

}  // namespace orbek
