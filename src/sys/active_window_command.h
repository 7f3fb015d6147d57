// The foreground-window command `AktivesFenster`: moves, sizes, shows or changes the desktop's
// active window, or the window that the window search finds by its title.
#pragma once

namespace orbek {

class CommandTable;

void registerActiveWindowCommand(CommandTable& table);

}  // namespace orbek
