// Names of the built-in commands.
#include "script/command_codes.h"

#include <array>

#include "base/text.h"

namespace orbek {

namespace {
constexpr std::array<std::string_view, kLastBuiltinCode + 1> kNames = {"",
                                                                       "Kommentar",
                                                                       "Video",
                                                                       "Meldung",
                                                                       "Starten",
                                                                       "Abbruch",
                                                                       "Sprung",
                                                                       "Text",
                                                                       "DateiSchreiben",
                                                                       "ActiveX",
                                                                       "Eingabe",
                                                                       "Verzeichnis",
                                                                       "Kopieren",
                                                                       "RegistryLesen",
                                                                       "Sound",
                                                                       "Grafik",
                                                                       "Dateioperation",
                                                                       "Sonst",
                                                                       "EndeWenn",
                                                                       "Marke",
                                                                       "Tasten",
                                                                       "WindowsBeenden",
                                                                       "Variable",
                                                                       "Verzeichniswahl",
                                                                       "Dateiwahl",
                                                                       "Optionen",
                                                                       "RegistrySchreiben",
                                                                       "IniLesen",
                                                                       "IniSchreiben",
                                                                       "Wenn",
                                                                       "AktivesFenster",
                                                                       "Warten",
                                                                       "Schriftart",
                                                                       "Schleife",
                                                                       "SchleifenEnde",
                                                                       "DateiSuche",
                                                                       "Drucken",
                                                                       "Mauszeiger",
                                                                       "Element",
                                                                       "Fenster",
                                                                       "Ausgabe",
                                                                       "Status",
                                                                       "Gruppenwahl",
                                                                       "Verknuepfung",
                                                                       "Aufruf",
                                                                       "Zurueck",
                                                                       "Seriell",
                                                                       "DateiLesen",
                                                                       "DDE",
                                                                       "Schriftwahl",
                                                                       "Menue",
                                                                       "Druckbild",
                                                                       "Liste",
                                                                       "Funktion",
                                                                       "PopupMenue",
                                                                       "Variablen",
                                                                       "TrayIcon"};

// Codes whose handlers substitute the parts they need themselves, as a table by code: the loop
// asks for every line.
constexpr std::array<bool, kLastBuiltinCode + 1> kRawCodes = [] {
    std::array<bool, kLastBuiltinCode + 1> raw{};
    for (CommandCode c : {3, 6, 7, 8, 12, 15, 16, 22, 29, 33, 38, 39, 40, 44, 46, 51, 52})
        raw[static_cast<std::size_t>(c)] = true;
    return raw;
}();
}  // namespace

std::string_view commandName(CommandCode code) {
    if (code < 1 || code > kLastBuiltinCode) return {};
    return kNames[static_cast<std::size_t>(code)];
}

std::optional<CommandCode> commandCodeByName(std::string_view name) {
    for (CommandCode c = 1; c <= kLastBuiltinCode; ++c)
        if (equalsNoCase(kNames[static_cast<std::size_t>(c)], name)) return c;
    return std::nullopt;
}

bool takesRawParameter(CommandCode code) {
    if (code >= cmd::FirstPlugin) return true;
    return code >= 0 && code <= kLastBuiltinCode && kRawCodes[static_cast<std::size_t>(code)];
}

}  // namespace orbek
