// Registration of the list, menu, popup menu and tray icon commands and of their names.
#pragma once

namespace orbek {

class CommandTable;
struct SpecialRegistry;

void registerListCommand(CommandTable& table);      // Liste
void registerMenuCommands(CommandTable& table);     // Menue, PopupMenue, TrayIcon
void registerMenuSpecialNames(SpecialRegistry& r);  // TASKLEISTENBALLOON

}  // namespace orbek
