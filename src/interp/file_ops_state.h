// State of the file commands held by the Runtime: the result of the last folder count and the
// hooks through which the status window and the font registry of the Qt layer take part.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orbek {

class Runtime;

// The numbers of the last DATEI.ANZAHL scan.
struct ScanResult {
    std::uint64_t totalSize = 0;
    std::int64_t folderCount = 0;
};

// The status window's parts the file commands touch; each hook may be empty (nothing shown).
// Filled by the status window (connectStatusFileHooks, ui/status_command.cpp).
struct StatusWindowHooks {
    std::function<void(Runtime&, std::string_view)> setText;     // L_Text, window shown
    std::function<void(Runtime&, std::string_view)> setStatus1;  // L_Status1, repainted
    std::function<void(Runtime&, int)> setPercent;               // picPercent, window shown
    std::function<void(Runtime&)> close;
};

enum class FontMode { Install, Temporary, Remove };

struct FileOpsState {
    ScanResult scan;
    StatusWindowHooks status;
    // Makes a font file known to (or forgotten by) the running program; set by the Qt layer
    // (connectFonts) when a display is there.
    std::function<void(Runtime&, const std::string& linuxFontPath, FontMode)> fontResource;
};

}  // namespace orbek
