// The label names that window and element events look up, in the order they are tried: the
// named window's form before the general one, the element's id forms before the generic one,
// list names before element names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbek {

// Window event `event` of the window `window` ("" for the unnamed window):
// "Anzeige(<window>)_<event>" (only for a named window), then "Anzeige_<event>".
std::vector<std::string> windowEventNames(std::string_view window, std::string_view event);

// Element event `suffix` of the element with id `id`: the window forms of "Element_<id><suffix>",
// then of "Element(<id>)<suffix>", then (when `generic`) of "Element<suffix>". For a list or
// combo box (`list`) the same three forms with "Liste" come first.
std::vector<std::string> elementEventNames(std::string_view window, std::string_view id,
                                           std::string_view suffix, bool list, bool generic = true);

// Window key events: "Taste_Unten_<code>" then "Taste_Unten" (and the same for "Taste_Oben"
// and "Taste"), each in its window forms.
std::vector<std::string> keyEventNames(std::string_view window, std::string_view event,
                                       int keyCode);

// Menu item `item` of the window's menu: "Menü_<item>_Klick", "Menü_<item>", "Menü".
std::vector<std::string> menuEventNames(std::string_view window, std::string_view item);

// Event suffixes and window events, cp1252, one place for every spelling.
namespace eventname {
inline constexpr std::string_view Klick = "_Klick";
inline constexpr std::string_view DoppelKlick = "_DoppelKlick";
inline constexpr std::string_view Aktiviert = "_Aktiviert";
inline constexpr std::string_view Deaktiviert = "_Deaktiviert";
inline constexpr std::string_view RundbogenLinks = "_Rundbogen_links";
inline constexpr std::string_view MaustasteOben = "_Maustaste_oben";
inline constexpr std::string_view MausEintritt = "_MausEintritt";
inline constexpr std::string_view MausAustritt = "_MausAustritt";
extern const std::string_view Veraendert;  // "_Verändert"
inline constexpr std::string_view Drag = "_Drag";
inline constexpr std::string_view Drop = "_Drop";

// Window events (without the leading "_").
inline constexpr std::string_view WinKlick = "Klick";
inline constexpr std::string_view WinDoppelKlick = "DoppelKlick";
inline constexpr std::string_view WinAktiviert = "Aktiviert";
inline constexpr std::string_view WinDeaktiviert = "Deaktiviert";
extern const std::string_view WinGroesse;  // "Größe"
inline constexpr std::string_view WinBewegt = "Bewegt";
extern const std::string_view WinMenueBeruehrt;  // "MenüBerührt"
inline constexpr std::string_view WinHotkey = "Hotkey";
inline constexpr std::string_view TasteUnten = "Taste_Unten";
inline constexpr std::string_view TasteOben = "Taste_Oben";
inline constexpr std::string_view Taste = "Taste";
inline constexpr std::string_view WinRundbogenLinks = "Rundbogen_links";
inline constexpr std::string_view WinMaustasteOben = "Maustaste_oben";
inline constexpr std::string_view WinMausbewegung = "Mausbewegung";
extern const std::string_view WinSchliessen;  // "Schließen"

// Labels without window forms.
inline constexpr std::string_view MausbewegungLabel = "Anzeige_Mausbewegung";
inline constexpr std::string_view AuswahlStart = "Anzeige_Auswahl_Start";
inline constexpr std::string_view AuswahlEnde = "Anzeige_Auswahl_Ende";
}  // namespace eventname

}  // namespace orbek
