// The table of Linux stand-ins for Windows programs.
#include "platform/program_equivalents.h"

#include <array>
#include <vector>

#include "base/text.h"

namespace orbek {

namespace {

struct Equivalent {
    std::string_view windowsName;            // lower case
    std::string_view mimeType;               // whose default application stands in first ("" none)
    std::vector<std::string_view> programs;  // then the first of these in PATH
};

const std::array<Equivalent, 9>& table() {
    static const std::array<Equivalent, 9> t{{
        {"notepad.exe",
         "text/plain",
         {"gnome-text-editor", "gedit", "mousepad", "kate", "xed", "pluma", "leafpad"}},
        {"write.exe", "text/plain", {"gnome-text-editor", "gedit", "mousepad", "kate", "xed"}},
        {"wordpad.exe", "text/plain", {"gnome-text-editor", "gedit", "mousepad", "kate", "xed"}},
        {"calc.exe", "", {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}},
        {"mspaint.exe", "image/png", {"pinta", "kolourpaint", "gimp"}},
        {"explorer.exe",
         "inode/directory",
         {"nautilus", "dolphin", "thunar", "pcmanfm", "caja", "nemo"}},
        {"iexplore.exe", "x-scheme-handler/http", {"firefox-esr", "firefox", "chromium"}},
        {"charmap.exe", "", {"gucharmap"}},
        {"taskmgr.exe", "", {"gnome-system-monitor", "ksysguard", "xfce4-taskmanager"}},
    }};
    return t;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string programEquivalent(std::string_view windowsName, const XdgFolders& folders) {
    const std::size_t slash = windowsName.find_last_of("/\\:");
    const std::string name =
        lowerAscii(slash == std::string_view::npos ? windowsName : windowsName.substr(slash + 1));
    for (const Equivalent& e : table()) {
        if (e.windowsName != name) continue;
        if (!e.mimeType.empty()) {
            const std::string desktop = defaultApplicationFor(e.mimeType, folders);
            if (!desktop.empty()) {
                const std::vector<std::string> words = desktopExecWords(desktop);
                if (!words.empty()) {
                    std::string found = findOnPath(words[0], folders);
                    if (!found.empty()) return found;
                }
            }
        }
        for (std::string_view p : e.programs) {
            std::string found = findOnPath(std::string(p), folders);
            if (!found.empty()) return found;
        }
        return {};
    }
    return {};
}

}  // namespace orbek
