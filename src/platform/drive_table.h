// The drives the drive table maps, and the way back from a Linux path to a drive path, for the
// folder and file choosers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

// The drives a script can reach, in letter order, as "C:": C (always), every drive set with
// ORBEK_DRIVE_X, and Z (the Linux root).
std::vector<std::string> mappedDrives();

// The Linux folder a drive stands for ("C:" → $XDG_DATA_HOME/orbek/c), without a trailing "/"
// except for "/" itself.
std::string driveFolder(std::string_view drive);

// A Linux path (UTF-8) in the script's view (cp1252): under the folder of C: or of a drive set
// with ORBEK_DRIVE_X it becomes a drive path ("C:\Daten\x.txt", the deepest drive folder
// wins); any other path stays a Linux path.
std::string drivePathFromNative(std::string_view linuxPath);

}  // namespace orbek
