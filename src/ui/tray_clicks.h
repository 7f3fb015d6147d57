// The events of the tray icon's mouse clicks. The desktop reports whole clicks (a click, a
// double click, the context click, a middle click), not the single button transitions, so each
// click is told to the script as the button going down (or the double click) followed by the
// button coming up.
#pragma once

#include <string_view>
#include <vector>

namespace orbek {

inline constexpr std::string_view kTrayLeftDown = "Taskleiste_MaustasteLinks_unten";
inline constexpr std::string_view kTrayLeftUp = "Taskleiste_MaustasteLinks_oben";
inline constexpr std::string_view kTrayLeftDouble = "Taskleiste_MaustasteLinks_DoppelKlick";
inline constexpr std::string_view kTrayRightDown = "Taskleiste_MaustasteRechts_unten";
inline constexpr std::string_view kTrayRightUp = "Taskleiste_MaustasteRechts_oben";
inline constexpr std::string_view kTrayRightDouble = "Taskleiste_MaustasteRechts_DoppelKlick";

enum class TrayClick { Left, LeftDouble, Right, Middle };

// The events of one click, in order. A right click that follows another within the desktop's
// double-click time (`rightRepeated`) is the right double click. The middle button has no
// events of its own.
std::vector<std::string_view> trayClickEvents(TrayClick click, bool rightRepeated);

}  // namespace orbek
