// The window animation of the `.ANIMIEREN` target: a display window shown or hidden with a
// fade, a roll or slide from an edge, or a growth from its centre, lasting a given time.
#pragma once

class QWidget;

namespace orbek {

// The animation flags scripts pass, with their classic values.
namespace animflag {
inline constexpr int HorPositive = 0x1, HorNegative = 0x2, VerPositive = 0x4, VerNegative = 0x8,
                     Centre = 0x10, Hide = 0x10000, Activate = 0x20000, Slide = 0x40000,
                     Blend = 0x80000;
}  // namespace animflag

// Plays the animation on `window` and waits for its end, letting events run meanwhile. Without
// Hide the window appears during the animation, with it it is hidden at the end; a window
// already in that state is left alone. Its shape and opacity are what they were before once
// the animation is over.
void animateWindow(QWidget& window, int flags, int milliseconds);

}  // namespace orbek
