// The checks of a folder path that the folder form's OK button makes.
#pragma once

#include <functional>
#include <string>

namespace orbek {

struct FolderPathRules {
    bool mustExist = false;     // the folder has to exist
    bool mustNotExist = false;  // the folder must not exist yet
    std::string defaultDrive = "C:";
    std::function<bool(const std::string& path)> folderExists;
    std::function<bool(char driveLetter)> driveReady;
};

// Checks `path` (with its trailing separator) and brings it into its final form: blanks
// trimmed, the default drive put before a path that starts with a single "\", a "\" put after
// a drive's colon where it is missing. A path that begins with "/" is a Linux path: it has no
// drive, and "/" separates its components. False when the path is no usable folder name.
bool checkFolderPath(std::string& path, const FolderPathRules& rules);

}  // namespace orbek
