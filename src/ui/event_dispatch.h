// Raising window and element events: the names of event_names.h are looked up in order and the
// first label found runs as an interrupt routine in the event's mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

class Runtime;

// Raises the first of `names` that is a label, with `mode` (interruptmode::…). True when a label
// was found, whether its routine ran, was queued or was deferred; false when none exists or
// events are blocked.
bool raiseFirst(Runtime& rt, const std::vector<std::string>& names, int mode);

// A window event ("Klick", "Taste_Unten" …) of the window named `window`.
bool raiseWindowEvent(Runtime& rt, std::string_view window, std::string_view event, int mode);

// An element event. A click (suffix "_Klick") that finds no label is looked up again with an
// empty suffix, so "Anzeige_Element_OK" catches every click of OK.
bool raiseElementEvent(Runtime& rt, std::string_view window, std::string_view id,
                       std::string_view suffix, bool list, int mode);

// A key event: the numbered name first ("Taste_Unten_13"), then the plain one. `numberedFound`
// tells whether the numbered name was the one found (F1 is swallowed then).
bool raiseKeyEvent(Runtime& rt, std::string_view window, std::string_view event, int keyCode,
                   int mode, bool* numberedFound = nullptr);

}  // namespace orbek
