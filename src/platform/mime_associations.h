// The program the desktop associates with a document, found the way the desktop finds it: the
// MIME type from the shared MIME database's globs, the default application from the
// mimeapps.list files (then the desktop files' own MIME lists), its Exec line. No shell runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

// The folders the lookup reads, most important first.
struct XdgFolders {
    std::vector<std::string> config;  // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
    std::vector<std::string> data;    // $XDG_DATA_HOME, then $XDG_DATA_DIRS
    std::vector<std::string> path;    // $PATH

    static XdgFolders fromEnvironment();
};

// The MIME type of a file name by the globs2 files ("" when no glob matches). The highest
// weight wins, then the longest glob. Letter case is ignored.
std::string mimeTypeForFileName(std::string_view fileName, const XdgFolders& folders);

// The desktop file (full path) of the default application for `mimeType`; "" when none.
std::string defaultApplicationFor(std::string_view mimeType, const XdgFolders& folders);

// The program of a desktop file's Exec line: its first word (quotes removed, "env" and its
// settings skipped), looked up in PATH when it has no folder. "" when there is none.
std::string programOfDesktopFile(const std::string& desktopFile, const XdgFolders& folders);

// The Exec line of a desktop file in words ("env" and its settings skipped).
std::vector<std::string> desktopExecWords(const std::string& desktopFile);

// A program name looked up in PATH when it has no folder; "" when it is not there.
std::string findOnPath(const std::string& program, const XdgFolders& folders);

// The argument list that opens `document` with a desktop file's Exec line: the program (found
// in PATH) first, field codes replaced (%f %u %F %U by the document, %k by the desktop file,
// %% by %, the rest dropped). The document is appended when the line names no file. Empty
// when the program is not installed.
std::vector<std::string> launchArguments(const std::string& desktopFile,
                                         const std::string& document, const XdgFolders& folders);

// The whole chain for a document name (UTF-8): the program's Linux path, or "".
std::string associatedProgram(std::string_view fileName, const XdgFolders& folders);

}  // namespace orbek
