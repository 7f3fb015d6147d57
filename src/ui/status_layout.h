// Where the parts of the status window sit, in pixels of its inner area at 15 twips per pixel
// (the headless screen), so that the bar and the button can be found in a picture of it.
#pragma once

namespace orbek::statuslayout {

inline constexpr int kWidthTwips = 5535;
inline constexpr int kHeightPx = 133;  // 1995 twips
// The parts are as wide as the window less 120 twips (8 pixels), 4 pixels from the left.
inline constexpr int kMarginPx = 4;
inline constexpr int kTextTop = 4, kTextHeight = 40;
inline constexpr int kStatusTop = 46, kStatusHeight = 16;
inline constexpr int kBarTop = 64, kBarHeight = 24;
inline constexpr int kButtonTop = 94, kButtonHeight = 30;

}  // namespace orbek::statuslayout
