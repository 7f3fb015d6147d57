// Windows paths on Linux. Scripts see Windows paths ("C:\Daten\x.txt", "\\" and "/" both
// separate) or Linux absolute paths ("/home/..."), and this layer finds the file on disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbek {

// The Linux path for a script path: separators unified, the drive mapped through the drive
// table, and every existing component looked up case-insensitively (an exact match wins).
// A relative path stays relative to the current directory.
std::string nativePath(std::string_view scriptPath);

// The script's view of a Linux path: Linux paths are shown as they are.
std::string scriptPathFromNative(std::string_view nativePath);

// The separator a path's own style uses: "/" for a Linux path (it begins with "/"), "\" for a
// drive, UNC or relative path.
char separatorOf(std::string_view path);

// The path with every separator ("\" and "/") written in the path's own style, so that a path
// handed to a script never mixes the two.
std::string uniformSeparators(std::string_view path);

// `folder` and `name` joined with one separator in the folder's style (the name's separators
// follow it); the name alone when the folder is empty.
std::string joinPath(std::string_view folder, std::string_view name);

// True when the path names an existing file or folder (hidden and system entries count).
// A path with "*" or "?" in its last component is true when some entry matches. Never throws.
// Like every lookup of this layer, it first writes held appended output (held_output.h), so
// that no command that reads or changes files can miss it.
bool FileExists(std::string_view path, int attributes = 22);

// The Windows folder (ORBEK_WINDIR, default C:\WINDOWS) and the system folder (ORBEK_SYSDIR,
// default C:\WINDOWS\SYSTEM32), in the script's view and without a trailing "\".
std::string WindowsFolder();
std::string SystemFolder();

// The current folder in the script's view (a Linux path).
std::string currentFolder();

// `folder` + "\\" + the entry that `name` names there, in its stored spelling (with wildcards:
// the first matching entry in sorted order); "" when there is none.
std::string findEntry(std::string_view folder, std::string_view name);

// Changes the current folder; false when that fails.
bool changeFolder(std::string_view scriptPath);

// A counter that moves whenever something this process did may change how a script path
// resolves or whether a file may be written: a folder change, an attribute change. Facts kept
// about a path are valid only while the counter stays.
std::uint64_t pathFactsGeneration();
void pathFactsChanged();

// True when the Linux path is "/" or the folder that stands for a drive (C: and every drive set
// with ORBEK_DRIVE_X): deleting it is always refused.
bool isDriveRoot(const std::string& linuxPath);

// The folders of PATH, in order (split at ":" on Linux; empty entries skipped).
std::string pathEnvironment();

}  // namespace orbek
