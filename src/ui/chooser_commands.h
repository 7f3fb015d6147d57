// Registrations of the chooser commands, one per file.
#pragma once

#include <string>
#include <vector>

namespace orbek {

class CommandTable;
struct SpecialRegistry;

void registerFolderCommand(CommandTable& table);
void registerFileChoiceCommand(CommandTable& table);
void registerFontCommand(CommandTable& table);
void registerGroupCommand(CommandTable& table);
// [OBFARBE], [FARBWAHL] and [VERZEICHNISWAHL].
void registerChooserSpecialNames(SpecialRegistry& r);

// The program groups: the folders of $XDG_DATA_HOME/applications, sorted.
std::vector<std::string> programGroups();

}  // namespace orbek
