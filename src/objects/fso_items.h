// The objects the file-system object hands out: Drive, Folder, File, and the collections
// Drives, Folders and Files. Each holds the absolute script path of its entry and looks at the
// disk whenever a member is read.
#pragma once

#include <string>

#include "objects/automation_object.h"

namespace orbek {

// Each gives the object, or the error of a missing entry (53 file, 76 folder, 68 drive).
InvokeResult fileObject(const std::string& path);
InvokeResult folderObject(const std::string& path, bool mustExist = true);
InvokeResult driveObject(const std::string& spec);
ObjectRef drivesCollection();

// True when `spec` ("C", "C:", "C:\", "\\server\share") names a drive that the drive table maps.
bool driveExists(const std::string& spec);
// Entries of the Linux folder, files or folders, names in cp1252, sorted without regard to case.
std::vector<std::string> folderEntries(const std::string& linuxFolder, bool folders);

}  // namespace orbek
