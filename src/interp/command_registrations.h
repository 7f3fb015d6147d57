// Registration functions, one per subsystem; each adds the handlers it owns.
#pragma once

namespace orbek {

class CommandTable;

void registerInterpCommands(CommandTable& table);         // control flow, errors, options
void registerVarsCommands(CommandTable& table);           // assignment, scopes, text command
void registerDialogCommands(CommandTable& table);         // message and input dialogs
void registerTextCommands(CommandTable& table);           // the Text command
void registerFileCommands(CommandTable& table);           // reading, writing and searching files
void registerFileOperationCommands(CommandTable& table);  // copying, deleting, folders, links
void registerRegistryCommands(CommandTable& table);       // registry and INI files
void registerEventCommands(CommandTable& table);          // waits and external functions
void registerDrawCommands(CommandTable& table);           // Grafik and Ausgabe
void registerProgramCommands(CommandTable& table);        // Starten, Tasten, WindowsBeenden
void registerSerialCommands(CommandTable& table);         // the serial port
void registerDdeCommands(CommandTable& table);            // DDE conversations
void registerMediaCommands(CommandTable& table);          // Sound and Video
void registerInputCommands(CommandTable& table);          // the mouse-pointer command
void registerChooserCommands(CommandTable& table);        // choosers and the status window

}  // namespace orbek
