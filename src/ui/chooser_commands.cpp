// The chooser commands: folder, file, font and group dialogs.
#include "ui/chooser_commands.h"

#include "interp/command_registrations.h"

namespace orbek {

void registerChooserCommands(CommandTable& table) {
    registerFolderCommand(table);
    registerFileChoiceCommand(table);
}

}  // namespace orbek
