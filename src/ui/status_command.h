// The status command (Status) and the status window's behaviour that does not depend on Qt:
// the bar drawing, the cancel button and the parts the file commands drive.
#pragma once

#include "base/cp1252.h"

namespace orbek {

class Runtime;
class CommandTable;
struct StatusState;

inline constexpr Cp1252Literal kStatusCaption{"Status"};
inline constexpr Cp1252Literal kStatusCancelEvent{"Status_Abbruch"};
inline constexpr Cp1252Literal kStatusKeepGoingVar{"Status_KeinAbbruch"};
// The narrowest status window, in twips.
inline constexpr int kStatusMinWidthTwips = 2800;

// Paints the bar with the kept value, maximum, colour and kind.
void drawStatusBar(Runtime& rt);

// The cancel button: runs "Status_Abbruch" and ends the script unless the routine set
// Status_KeinAbbruch or the button only raises the event. Not re-entered while it runs.
void statusCancelPressed(Runtime& rt);

// Lets the file commands show their progress in the status window.
void connectStatusFileHooks(Runtime& rt);

// The bar as a closed window leaves it: empty, of 100 steps, in the default look.
void resetStatusState(StatusState& st);

void registerStatusCommand(CommandTable& table);

}  // namespace orbek
