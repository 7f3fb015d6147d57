// Popup entries, menu places and popup event names.
#include "ui/menu_entries.h"

#include "base/cp1252.h"
#include "base/text.h"
#include "ui/list_fill.h"

namespace orbek {

namespace {
// Turns the text of the popup and menu commands into entries: popup lines with their check and
// grey prefixes, the place a menu name addresses, and the label names raised for a popup choice.
constexpr Cp1252Literal kPopupEvent{"PopupMenü"};
}

std::vector<PopupEntry> popupEntries(std::string_view text) {
    std::vector<PopupEntry> out;
    for (const std::string& line : listLines(text)) {
        PopupEntry e;
        std::string_view caption = line;
        // Prefixes may repeat and mix: ">@Save" is checked and greyed with caption "Save". A line
        // of only "@" has an empty caption but is no separator, since that test looks at the whole
        // line.
        while (!caption.empty() && (caption.front() == '>' || caption.front() == '@')) {
            (caption.front() == '>' ? e.checked : e.greyed) = true;
            caption.remove_prefix(1);
        }
        e.caption = std::string(caption);
        e.separator = line.empty();
        out.push_back(std::move(e));
    }
    return out;
}

MenuPlace menuPlace(const MenuTable& table, std::string_view name) {
    MenuPlace p;
    if (name.empty()) return p;
    // The digit test comes before stoi, so stoi only ever sees one or two digits and cannot throw.
    // "0" and "00" fail n > 0 and are looked up as names instead.
    if (name.size() <= 2 && name.find_first_not_of("0123456789") == std::string_view::npos) {
        const int n = std::stoi(std::string(name));
        if (n > 0) {
            p.dropDown = n;
            return p;
        }
    }
    for (std::size_t i = 0; i < table.dropDowns.size(); ++i) {
        if (equalsNoCase(table.dropDowns[i], name)) {
            p.dropDown = static_cast<int>(i) + 1;
            return p;
        }
    }
    for (const auto& [id, handle] : table.subMenus) {
        if (equalsNoCase(id, name)) {
            p.subMenu = handle;
            return p;
        }
    }
    // An unknown name gets the number one past the known drop-downs: with 3 known, 4. Menue then
    // creates that menu.
    p.dropDown = static_cast<int>(table.dropDowns.size()) + 1;
    return p;
}

std::vector<std::string> popupEventNames(std::string_view name, int n) {
    const std::string number = std::to_string(n);
    std::vector<std::string> out;
    if (!name.empty()) {
        std::string s(kPopupEvent.view());
        // For name "Datei" and n 2 the names are kPopupEvent + "(Datei)_2", then kPopupEvent +
        // "_Datei_2".
        s.append("(").append(name).append(")_").append(number);
        out.push_back(std::move(s));
        s.assign(kPopupEvent.view()).append("_").append(name).append("_").append(number);
        out.push_back(std::move(s));
    } else {
        std::string s(kPopupEvent.view());
        s.append("_").append(number);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace orbek
