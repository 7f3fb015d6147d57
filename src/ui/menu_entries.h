// The texts of the menu and popup commands turned into entries: popup lines with their check
// and grey prefixes, and the drop-down menu a menu command addresses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "ui/menu_system.h"

namespace orbek {

// One entry per line (CR LF or LF): an empty line is a separator; leading ">" checks and "@"
// greys the entry, in either order, and both leave the caption.
std::vector<PopupEntry> popupEntries(std::string_view text);

// Where a menu command's item goes: a drop-down number (from 1), or a sub-menu handle.
struct MenuPlace {
    int dropDown = 0;  // 0: none (an empty name, or a sub-menu)
    int subMenu = 0;   // handle of the sub-menu made with S, when the name is one
};

// The drop-down menu named `name` in `table`: a name of one or two characters that is a
// positive number is that number; otherwise the drop-down menus by name (letter case ignored),
// then the sub-menus; a name found nowhere is the next new drop-down menu.
MenuPlace menuPlace(const MenuTable& table, std::string_view name);

// The label names of a popup choice n (0 = none chosen): with a popup name, the form with
// parentheses first, then the one with "_"; without a name only "PopupMenü_" + n.
std::vector<std::string> popupEventNames(std::string_view name, int n);

}  // namespace orbek
