// The chooser commands (folder, file, font and group dialogs) and the status window.
#include "ui/chooser_commands.h"

#include "interp/command_registrations.h"
#include "ui/status_command.h"

namespace orbek {

void registerChooserCommands(CommandTable& table) {
    registerFolderCommand(table);
    registerFileChoiceCommand(table);
    registerFontCommand(table);
    registerGroupCommand(table);
    registerStatusCommand(table);
}

}  // namespace orbek
