// Path texts of the file-system object: absolute paths, names, extensions, parents and drives
// of script paths ("C:\Daten\x.txt", "\\server\share\x", "/home/x"), and the errno of a failed
// file operation as the automation error a member raises.
#pragma once

#include <string>
#include <string_view>

#include "objects/automation_object.h"

namespace orbek {

// The path made absolute against the current folder, "." and ".." resolved, separators in the
// path's own style, no trailing separator except after a root ("C:\", "/").
std::string absolutePath(std::string_view path);
// The drive ("C:"), the UNC share ("\\server\share") or "" for a Linux path.
std::string driveNameOf(std::string_view path);
// The last component, a trailing separator ignored; "" for a root.
std::string fileNameOf(std::string_view path);
// The path without its last component and without a trailing separator (the root keeps
// its own: "C:\"); "" for a root or a bare name.
std::string parentNameOf(std::string_view path);
std::string baseNameOf(std::string_view path);       // the file name without its extension
std::string extensionNameOf(std::string_view path);  // after the last "." of the file name
// `path` and `name` joined with one separator; after a drive ("C:") none is added.
std::string buildPath(std::string_view path, std::string_view name);

// The Linux path of a script path, and the script's view of a Linux path (UTF-8).
std::string linuxPathOf(std::string_view scriptPath);
std::string scriptPathOfLinux(std::string_view linuxPath);

// The Linux path for a new entry: the folder resolved case-insensitively, the name as written
// unless an entry of that name exists in another letter case.
std::string newEntryPath(const std::string& scriptPath);

// A failed file operation (errno) as the member's error: 53 file not found, 70 access denied …
InvokeResult failWithErrno(int err);

}  // namespace orbek
