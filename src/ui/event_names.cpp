// Building the label names of window and element events.
#include "ui/event_names.h"

#include "base/cp1252.h"

namespace orbek {

namespace {

// The spellings with non-ASCII letters are kept as cp1252 literals and published through the
// eventname views below.
constexpr Cp1252Literal kVeraendert{"_Verändert"};
constexpr Cp1252Literal kGroesse{"Größe"};
constexpr Cp1252Literal kMenueBeruehrt{"MenüBerührt"};
constexpr Cp1252Literal kSchliessen{"Schließen"};
constexpr Cp1252Literal kMenue{"Menü"};

// For window "Haupt" and event "Klick" this yields "Anzeige(Haupt)_Klick" then "Anzeige_Klick". An
// empty window yields only the second name.
void addWindowForms(std::vector<std::string>& out, std::string_view window,
                    std::string_view event) {
    if (!window.empty()) {
        std::string named = "Anzeige(";
        named.append(window).append(")_").append(event);
        out.push_back(std::move(named));
    }
    std::string general = "Anzeige_";
    general.append(event);
    out.push_back(std::move(general));
}

// For word "Element", id "OK" and suffix "_Klick": "Element_OK_Klick", then "Element(OK)_Klick",
// then (if generic) "Element_Klick". Each is given its window forms, so up to six names result.
void addIdForms(std::vector<std::string>& out, std::string_view window, std::string_view word,
                std::string_view id, std::string_view suffix, bool generic) {
    std::string s(word);
    s.append("_").append(id).append(suffix);
    addWindowForms(out, window, s);
    s.assign(word).append("(").append(id).append(")").append(suffix);
    addWindowForms(out, window, s);
    if (generic) {
        s.assign(word).append(suffix);
        addWindowForms(out, window, s);
    }
}

}  // namespace

namespace eventname {
const std::string_view Veraendert = kVeraendert.view();
const std::string_view WinGroesse = kGroesse.view();
const std::string_view WinMenueBeruehrt = kMenueBeruehrt.view();
const std::string_view WinSchliessen = kSchliessen.view();
}  // namespace eventname

std::vector<std::string> windowEventNames(std::string_view window, std::string_view event) {
    std::vector<std::string> out;
    addWindowForms(out, window, event);
    return out;
}

std::vector<std::string> elementEventNames(std::string_view window, std::string_view id,
                                           std::string_view suffix, bool list, bool generic) {
    std::vector<std::string> out;
    // The list names come before the element names, so a "Liste…" label wins over an "Element…"
    // one.
    if (list) addIdForms(out, window, "Liste", id, suffix, generic);
    addIdForms(out, window, "Element", id, suffix, generic);
    return out;
}

std::vector<std::string> keyEventNames(std::string_view window, std::string_view event,
                                       int keyCode) {
    std::vector<std::string> out;
    std::string numbered(event);
    // Key code 13 gives "Taste_Unten_13", which is tried before plain "Taste_Unten".
    numbered.append("_").append(std::to_string(keyCode));
    addWindowForms(out, window, numbered);
    addWindowForms(out, window, event);
    return out;
}

std::vector<std::string> menuEventNames(std::string_view window, std::string_view item) {
    std::vector<std::string> out;
    std::string s(kMenue.view());
    // The most specific name comes first: "Menü_<item>_Klick", then "Menü_<item>", then "Menü".
    s.append("_").append(item).append("_Klick");
    addWindowForms(out, window, s);
    s.assign(kMenue.view()).append("_").append(item);
    addWindowForms(out, window, s);
    addWindowForms(out, window, kMenue.view());
    return out;
}

}  // namespace orbek
