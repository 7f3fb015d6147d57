// The stepped colour gradient.
#include "ui/gradient.h"

#include <algorithm>

#include "base/numbers.h"

namespace orbek {

namespace {

int component(int a, int b, int k, int steps, bool back) {
    const double step = (back ? 2.0 : 1.0) * (b - a) / steps;
    return std::clamp(static_cast<int>(roundHalfEven(a + k * step)), 0, 255);
}

}  // namespace

std::vector<GradientStrip> gradientStrips(int start, int size, ColourNumber a, ColourNumber b,
                                          int flags, int steps) {
    std::vector<GradientStrip> strips;
    if (size <= 0) return strips;
    if (steps < 1) steps = 1;
    // Equal colours need one strip over the whole area.
    if (a == b) {
        strips.push_back({start, start + size, a});
        return strips;
    }
    const bool back = (flags & kGradientBack) != 0;
    strips.reserve(static_cast<std::size_t>(steps));
    for (int k = 1; k <= steps; ++k) {
        const int kk = back && k > steps / 2 ? steps - k : k;
        const ColourNumber c = colourOf(component(red(a), red(b), kk, steps, back),
                                        component(green(a), green(b), kk, steps, back),
                                        component(blue(a), blue(b), kk, steps, back));
        // Each strip starts one pixel before the end of the previous one, so that rounding
        // never leaves a gap; the first starts at the area's start.
        const int from =
            k == 1 ? start
                   : start + static_cast<int>(roundHalfEven(double(k - 1) * size / steps)) - 1;
        const int to = start + static_cast<int>(roundHalfEven(double(k) * size / steps));
        if (to > from) strips.push_back({from, to, c});
    }
    return strips;
}

}  // namespace orbek
