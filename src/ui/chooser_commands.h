// Registrations of the chooser commands, one per file.
#pragma once

namespace orbek {

class CommandTable;

void registerFolderCommand(CommandTable& table);
void registerFileChoiceCommand(CommandTable& table);

}  // namespace orbek
