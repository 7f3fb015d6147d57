// Registration of the file content commands.
#include "sys/file_commands.h"

#include "interp/command_registrations.h"

namespace orbek {

void registerFileCommands(CommandTable& table) {
    registerFileWriteCommand(table);
    registerFileReadCommand(table);
    registerFileSearchCommand(table);
}

}  // namespace orbek
