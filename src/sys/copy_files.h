// The copy engine of `Kopieren` (and of `Schriftart`): files by pattern, recursively, with
// filters, a check routine per file and the installer for files compressed for setup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

class Runtime;

struct CopyOptions {
    double notBefore = 0;               // date value; 0 = no date filter
    bool archiveOnly = false;           // A
    bool hidden = false;                // H
    bool skipExisting = false;          // S
    bool move = false;                  // M
    bool recurse = false;               // R
    bool showStatus = false;            // U
    std::vector<std::string> excludes;  // X, upper-cased
};

// Copies the entries of `sourceFolder` that match `pattern` into `destFolder`, optionally
// under `newName`. False when copying was stopped.
bool CopyFiles(Runtime& rt, std::string sourceFolder, std::string_view pattern,
               std::string destFolder, std::string_view newName, const CopyOptions& options);

// The setup installer: copies (and unpacks, for files compressed with the SZDD scheme) a file
// unless the destination is newer. True on success.
bool ExpandInstallFile(Runtime& rt, std::string_view sourceFolder, std::string_view destFolder,
                       std::string_view sourceName, std::string_view destName);

// Unpacks SZDD-compressed data; nullopt-like empty result with `ok` false when the data is not
// in that format or is damaged.
std::string expandSzdd(std::string_view data, bool& ok);

void kopierenCommand(Runtime& rt, std::string& parameter);

}  // namespace orbek
