// Titles and messages of the folder, file, font and group choosers.
#pragma once

#include "base/cp1252.h"

namespace orbek {

inline constexpr Cp1252Literal kFolderFormTitle{"Bitte Verzeichnis wählen"};
inline constexpr Cp1252Literal kInvalidPath{"Der eingegebene Pfad ist ungültig"};
inline constexpr Cp1252Literal kFolderLabel{"Verzeichnis:"};
inline constexpr Cp1252Literal kBrowseTip{"Direktauswahl mit Netzwerk"};
inline constexpr Cp1252Literal kFileTitle{"Datei wählen"};
inline constexpr Cp1252Literal kFontTitle{"Schriftwahl"};
inline constexpr Cp1252Literal kColorTitle{"Farbe wählen"};
inline constexpr Cp1252Literal kGroupTitle{"Gruppe wählen"};
inline constexpr Cp1252Literal kGroupLead{"&Bitte eine Gruppe für"};
inline constexpr Cp1252Literal kGroupTail{
    "auswählen oder den neuen Gruppennamen übernehmen bzw. ändern:"};
inline constexpr Cp1252Literal kGroupNext{"&Weiter"};
// The variable that carries the size of the font dialog.
inline constexpr Cp1252Literal kFontSizeVariable{"Schriftgröße"};

}  // namespace orbek
