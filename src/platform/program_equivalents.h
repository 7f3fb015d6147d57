// The Linux programs that stand in for the Windows programs scripts start by name
// (notepad.exe, calc.exe …).
#pragma once

#include <string>
#include <string_view>

#include "platform/mime_associations.h"

namespace orbek {

// The Linux path of the program standing in for `windowsName` (a file name such as
// "NOTEPAD.EXE", any letter case, any folder in front); "" when the name is not in the table
// or no stand-in is installed. The table, in program_equivalents.cpp:
//
//   notepad.exe, write.exe, wordpad.exe  the desktop's editor for text/plain, else the first
//                                        installed of gnome-text-editor, gedit, mousepad, kate,
//                                        xed, pluma, leafpad
//   calc.exe                             gnome-calculator, kcalc, galculator, mate-calc, xcalc
//   mspaint.exe                          the desktop's program for image/png, else pinta,
//                                        kolourpaint, gimp
//   explorer.exe                         the desktop's file manager (inode/directory), else
//                                        nautilus, dolphin, thunar, pcmanfm, caja, nemo
//   iexplore.exe                         the desktop's web browser (x-scheme-handler/http),
//                                        else firefox-esr, firefox, chromium
//   charmap.exe                          gucharmap
//   taskmgr.exe                          gnome-system-monitor, ksysguard, xfce4-taskmanager
//
// Command interpreters (cmd.exe, command.com) are deliberately absent: nothing a script starts
// ever runs through a shell.
std::string programEquivalent(std::string_view windowsName, const XdgFolders& folders);

}  // namespace orbek
