// Filter lists and multiple-file results of the file chooser.
#include "ui/file_choice.h"

#include "base/text.h"

namespace orbek {

// A blank value gives the single all-files entry. Entries are split at backslashes and trimmed.
// "Texte=*.txt\*.bmp" gives (Texte, *.txt) and (*.bmp, *.bmp). Empty entries are skipped.
std::vector<std::pair<std::string, std::string>> parseFileFilters(std::string_view value) {
    std::vector<std::pair<std::string, std::string>> out;
    if (trim(value).empty()) {
        out.emplace_back(kAllFilesDescription.str(), std::string(kAllFilesPattern));
        return out;
    }
    std::size_t b = 0;
    // The <= bound reads the entry after the last separator. Setting b to size+1 ends the loop.
    while (b <= value.size()) {
        std::size_t e = value.find('\\', b);
        if (e == std::string_view::npos) e = value.size();
        const std::string entry = trim(value.substr(b, e - b));
        b = e + 1;
        if (entry.empty()) continue;
        const std::size_t eq = entry.find('=');
        if (eq == std::string::npos)
            out.emplace_back(entry, entry);
        else
            out.emplace_back(trim(entry.substr(0, eq)), trim(entry.substr(eq + 1)));
    }
    return out;
}

// One name gives a full path, using '/' when the folder starts with '/'. Several names give the
// quoted folder followed by each quoted name, separated by semicolons, e.g. "C:\D";"a";"b".
std::string multipleFilesResult(std::string_view folder, const std::vector<std::string>& names) {
    if (names.size() == 1) {
        std::string f(folder);
        if (!f.empty() && f.back() != '\\' && f.back() != '/') f += (f.front() == '/' ? '/' : '\\');
        return f + names.front();
    }
    std::string out = "\"" + std::string(folder) + "\"";
    for (const std::string& n : names) out += ";\"" + n + "\"";
    return out;
}

}  // namespace orbek
