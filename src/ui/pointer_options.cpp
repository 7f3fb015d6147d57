// Reading the options of `Mauszeiger` and the arithmetic of pointer positions.
#include "ui/pointer_options.h"

#include <cmath>
#include <cstdint>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/line_services.h"

namespace orbek {

namespace {
// Twips per millimetre: positions of scripts are millimetres, the screen counts twips.
constexpr double kTwipsPerMm = 56.692913;
// Options after the first letter that a move reads at most.
constexpr int kMaxMoveOptions = 99;
// The letter number of N (hide) and of the last letter that names a shape (Q).
constexpr int kHideLetter = 13, kLastShapeLetter = 16;

int toInt(double v) {
    if (!std::isfinite(v)) return 0;
    return toInt32HalfEven(v);
}
}  // namespace

PointerClick clickOfKind(int kind) {
    PointerClick c;
    const int button = kind & 7;
    if (button >= 1 && button <= 4) c.button = button;
    if (kind & 16) c.release = false;
    if (kind & 32) c.press = false;
    return c;
}

PointerOptions parsePointerOptions(std::string_view options,
                                   const std::function<double(std::string_view)>& evaluate) {
    PointerOptions o;
    const char first = options.empty() ? '\0' : upperChar(options[0]);
    const int n = first < 'A' ? 0 : first - 'A';
    if (n == kHideLetter) {
        o.hide = true;
    } else if (n > kLastShapeLetter) {
        o.valid = false;
        return o;
    } else {
        o.shape = n < kHideLetter ? n : n - 1;
    }
    // The option letters after the first one.
    const std::string_view rest = options.empty() ? options : options.substr(1);
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    bool moveSeen = false;
    while (GetNextOption(rest, letter, value, pos)) {
        switch (letter) {
            case 'Z':
                o.cursorFile = value;
                break;
            case 'R':
                o.window = value;
                break;
            case 'Q':
                o.currentWindow = true;
                break;
            case 'W':
                o.selection = true;
                break;
            case 'S':
                moveSeen = true;
                break;
            default:
                break;
        }
    }
    if (!moveSeen) return o;
    o.move = true;
    pos = 0;
    for (int count = 0; count < kMaxMoveOptions && GetNextOption(rest, letter, value, pos);
         ++count) {
        switch (letter) {
            case 'X':
                o.x = evaluate(value);
                break;
            case 'Y':
                o.y = evaluate(value);
                break;
            case 'T':
                o.clickKind = toInt(evaluate(value));
                break;
            case 'U':
                o.shift = true;
                break;
            case 'V':
                o.ctrl = true;
                break;
            default:
                break;
        }
    }
    return o;
}

int pointerCoordinate(double value, double mmPerPixel, int extent, int origin) {
    if (!std::isfinite(value)) return origin;
    double px;
    if (std::fabs(value) >= 1.0) {
        const double twipsPerPixel = mmPerPixel > 0 ? mmPerPixel * kTwipsPerMm : 15.0;
        px = value * kTwipsPerMm / twipsPerPixel;
    } else {
        px = value * extent;
    }
    // Absurd positions are clamped to what a screen coordinate can hold; the platform then
    // puts the pointer at the edge.
    constexpr double kLimit = 1 << 24;
    if (px > kLimit) px = kLimit;
    if (px < -kLimit) px = -kLimit;
    return static_cast<int>(std::lround(px)) + origin;
}

int driveCursorCounter(int counter, bool show) {
    if (show) return counter < 0 ? 0 : counter;
    return counter >= 0 ? -1 : counter;
}

std::optional<HotSpot> cursorFileHotSpot(std::string_view data) {
    // A cursor file starts with reserved 0, type 2 and the image count; the first directory
    // entry (from byte 6) holds the hot spot in its bytes 4 … 7.
    if (data.size() < 6 + 16) return std::nullopt;
    const auto u16 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(data[at]) |
                                (static_cast<unsigned char>(data[at + 1]) << 8));
    };
    if (u16(0) != 0 || u16(2) != 2 || u16(4) == 0) return std::nullopt;
    return HotSpot{u16(6 + 4), u16(6 + 6)};
}

}  // namespace orbek
