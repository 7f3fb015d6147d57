// Raising window and element events through the interrupt routines.
#include "ui/event_dispatch.h"

#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/runtime.h"
#include "ui/event_names.h"

namespace orbek {

namespace {
// Events are lost while a command builds windows or interrupts are off: nothing is looked up.
bool eventsOpen(const Runtime& rt) {
    return !rt.EventsBlocked && rt.InterruptsEnabled && !rt.programEnded;
}

int firstLabel(const Runtime& rt, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SucheLabel(rt, names[i]) >= 0) return static_cast<int>(i);
    return -1;
}
}  // namespace

bool raiseFirst(Runtime& rt, const std::vector<std::string>& names, int mode) {
    if (!eventsOpen(rt)) return false;
    const int i = firstLabel(rt, names);
    if (i < 0) return false;
    Interrupt(rt, names[static_cast<std::size_t>(i)], mode);
    return true;
}

bool raiseWindowEvent(Runtime& rt, std::string_view window, std::string_view event, int mode) {
    return raiseFirst(rt, windowEventNames(window, event), mode);
}

bool raiseElementEvent(Runtime& rt, std::string_view window, std::string_view id,
                       std::string_view suffix, bool list, int mode) {
    if (raiseFirst(rt, elementEventNames(window, id, suffix, list), mode)) return true;
    if (suffix != eventname::Klick) return false;
    return raiseFirst(rt, elementEventNames(window, id, {}, list), mode);
}

bool raiseKeyEvent(Runtime& rt, std::string_view window, std::string_view event, int keyCode,
                   int mode, bool* numberedFound) {
    if (numberedFound) *numberedFound = false;
    if (!eventsOpen(rt)) return false;
    const std::vector<std::string> names = keyEventNames(window, event, keyCode);
    const int i = firstLabel(rt, names);
    if (i < 0) return false;
    // The numbered names are the window forms of the first event, so they come first.
    const int numbered = window.empty() ? 1 : 2;
    if (numberedFound) *numberedFound = i < numbered;
    Interrupt(rt, names[static_cast<std::size_t>(i)], mode);
    return true;
}

}  // namespace orbek
