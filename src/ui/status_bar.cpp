// Painting of the status window's progress bar.
#include "ui/status_bar.h"

#include <cmath>

#include "ui/gradient.h"

namespace orbek {

namespace {
// The gradient bar runs in this many colour steps from the bar colour to the background.
constexpr int kGradientSteps = 32;
// The block bar shows a gap after every this many units.
constexpr double kUnitsPerBlock = 5;
}  // namespace

int clampedBarValue(int value, int maximum) {
    if (value < 0) return 0;
    return value > maximum ? maximum : value;
}

std::vector<BarRect> statusBarPaint(const BarSpec& s) {
    std::vector<BarRect> out;
    out.push_back({0, 0, s.width, s.height, s.background});
    const int maximum = s.maximum > 0 ? s.maximum : 100;
    const int v = clampedBarValue(s.value, maximum);
    const double scale = static_cast<double>(s.width) / maximum;  // pixels per unit
    const int end = static_cast<int>(std::lround(v * scale));
    if (s.gradient) {
        for (const GradientStrip& g :
             gradientStrips(0, end, s.colour, s.background, kGradientAcross, kGradientSteps))
            out.push_back({g.from, 0, g.to - g.from, s.height, g.colour});
        return out;
    }
    if (end > 0) out.push_back({0, 0, end, s.height, s.colour});
    // Lines in the background colour every five units, across the whole area.
    long k = std::lround(kUnitsPerBlock * scale);
    if (k < 1) k = 1;
    for (long x = k; x < s.width; x += k)
        out.push_back({static_cast<int>(x), 0, 1, s.height, s.background});
    return out;
}

}  // namespace orbek
