// One place that lists the command registrations of all subsystems. Registration is explicit
// because self-registering objects in static libraries are dropped by the linker.
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "ui/list_commands.h"
#include "ui/print_commands.h"
#include "ui/window_core.h"

namespace orbek {

void registerAllCommands(CommandTable& table) {
    registerInterpCommands(table);
    registerVarsCommands(table);
    registerDialogCommands(table);
    registerTextCommands(table);
    registerFileCommands(table);
    registerFileOperationCommands(table);
    registerRegistryCommands(table);
    registerEventCommands(table);
    registerDrawCommands(table);
    registerInputCommands(table);
    registerWindowCommands(table);
    registerProgramCommands(table);
    registerSerialCommands(table);
    registerDdeCommands(table);
    registerMediaCommands(table);
    registerPrintCommands(table);
    registerListCommand(table);
    registerMenuCommands(table);
    registerChooserCommands(table);
}

}  // namespace orbek
