// Drop masks and the drag and drop variables.
#include "ui/file_drops.h"

#include "base/text.h"
#include "base/wildcard.h"
#include "interp/runtime.h"
#include "vars/variables.h"

namespace orbek {

// Only the first file is tested. The loop runs while from <= size so that the part after the last
// ";" is read too. "*.TXT;*.BMP" gives the two patterns "*.TXT" and "*.BMP". Empty parts, such as
// an empty mask or a trailing ";", are trimmed to nothing and skipped, so an empty mask returns
// false.
bool dropAccepted(const std::vector<std::string>& files, std::string_view mask) {
    if (files.empty()) return false;
    const std::string path = upper(files.front());
    const std::string patterns = upper(mask);
    std::size_t from = 0;
    while (from <= patterns.size()) {
        std::size_t end = patterns.find(';', from);
        if (end == std::string::npos) end = patterns.size();
        const std::string_view pattern =
            trimView(std::string_view(patterns).substr(from, end - from));
        if (!pattern.empty() && likeMatch(path, pattern)) return true;
        from = end + 1;
    }
    return false;
}

// DragDateiAnzahl holds the count for drops and drags alike. With zero or one file only the name
// with suffix 2 is cleared.
void setDropVariables(Runtime& rt, const std::vector<std::string>& files, bool drop) {
    const std::string base = drop ? "DropDateiname" : "DragDateiname";
    SetVar(rt, base, files.empty() ? std::string() : files.front());
    SetVar(rt, "DragDateiAnzahl", static_cast<double>(files.size()));
    if (files.size() <= 1) {
        SetVar(rt, base + "2", "");
        return;
    }
    // File i gets the suffix i+1: with three files, files[1] goes to ...2 and files[2] to ...3.
    for (std::size_t i = 1; i < files.size(); ++i)
        SetVar(rt, base + std::to_string(i + 1), files[i]);
}

}  // namespace orbek
