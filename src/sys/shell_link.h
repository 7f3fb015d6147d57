// Shell links (".lnk" files) in the published binary format, so that the links a script makes
// are the same files Windows programs read.
#pragma once

#include <string>

namespace orbek {

struct ShellLinkData {
    std::string target;  // cp1252 path as the script gives it
    std::string arguments;
    std::string description;
    std::string workingFolder;
    std::string iconFile;
    int iconIndex = 0;
};

// The bytes of a link: header, link information with the target as local base path, and the
// description, working folder, arguments and icon location as Unicode strings.
std::string shellLinkBytes(const ShellLinkData& link);

}  // namespace orbek
