// The built-in command codes and their names.
#pragma once

#include <optional>
#include <string_view>

#include "script/script_program.h"

namespace orbek {

namespace cmd {
enum : CommandCode {
    None = 0,
    Kommentar = 1,
    Video = 2,
    Meldung = 3,
    Starten = 4,
    Abbruch = 5,
    Sprung = 6,
    Text = 7,
    DateiSchreiben = 8,
    ActiveX = 9,
    Eingabe = 10,
    Verzeichnis = 11,
    Kopieren = 12,
    RegistryLesen = 13,
    Sound = 14,
    Grafik = 15,
    Dateioperation = 16,
    Sonst = 17,
    EndeWenn = 18,
    Marke = 19,
    Tasten = 20,
    WindowsBeenden = 21,
    Variable = 22,
    Verzeichniswahl = 23,
    Dateiwahl = 24,
    Optionen = 25,
    RegistrySchreiben = 26,
    IniLesen = 27,
    IniSchreiben = 28,
    Wenn = 29,
    AktivesFenster = 30,
    Warten = 31,
    Schriftart = 32,
    Schleife = 33,
    SchleifenEnde = 34,
    DateiSuche = 35,
    Drucken = 36,
    Mauszeiger = 37,
    Element = 38,
    Fenster = 39,
    Ausgabe = 40,
    Status = 41,
    Gruppenwahl = 42,
    Verknuepfung = 43,
    Aufruf = 44,
    Zurueck = 45,
    Seriell = 46,
    DateiLesen = 47,
    DDE = 48,
    Schriftwahl = 49,
    Menue = 50,
    Druckbild = 51,
    Liste = 52,
    Funktion = 53,
    PopupMenue = 54,
    Variablen = 55,
    TrayIcon = 56,
    FirstPlugin = 57,
    LastPlugin = 90,
};
}  // namespace cmd

inline constexpr CommandCode kLastBuiltinCode = cmd::TrayIcon;

// The name of a built-in command (1 … 56), or "" for any other code.
std::string_view commandName(CommandCode code);

// The code of a built-in command name (case-insensitive), if there is one.
std::optional<CommandCode> commandCodeByName(std::string_view name);

// Whether the execution loop hands the line's parameter text to the handler unsubstituted.
bool takesRawParameter(CommandCode code);

}  // namespace orbek
