// The texts of the multimedia interface's error codes, as scripts read them in
// MULTIMEDIAFEHLER and see them in the interface's error boxes.
#include "base/cp1252.h"
#include "sys/mci_devices.h"

namespace orbek {

namespace {

// Pairs an error code of mcierr with its message.
struct ErrorText {
    int code;
    std::string_view text;
};

constexpr Cp1252Literal kNone{"Der angegebene Befehl wurde ausgeführt."};
constexpr Cp1252Literal kUnrecognizedKeyword{"Ein unbekannter Parameter wurde angegeben."};
constexpr Cp1252Literal kUnrecognizedCommand{"Unbekannter Befehl."};
constexpr Cp1252Literal kInvalidDeviceName{
    "Ungültiger Gerätename. Das Gerät muss geöffnet sein oder einen gültigen Namen haben."};
constexpr Cp1252Literal kDeviceOpen{"Das Gerät wird bereits verwendet."};
constexpr Cp1252Literal kMissingCommandString{"Es wurde kein Befehl angegeben."};
constexpr Cp1252Literal kBadInteger{"Ein ganzzahliger Parameter ist ungültig."};
constexpr Cp1252Literal kMissingParameter{"Für den Befehl fehlt ein Parameter."};
constexpr Cp1252Literal kUnsupportedFunction{"Das Gerät kann diese Funktion nicht ausführen."};
constexpr Cp1252Literal kFileNotFound{"Die angegebene Datei wurde nicht gefunden."};
constexpr Cp1252Literal kOutOfRange{"Der angegebene Wert liegt außerhalb des zulässigen Bereichs."};
constexpr Cp1252Literal kDuplicateAlias{"Der angegebene Alias wird bereits verwendet."};
constexpr Cp1252Literal kBadConstant{"Ein Parameterwert ist ungültig."};
constexpr Cp1252Literal kMissingDeviceName{"Es wurde kein Gerätename angegeben."};
constexpr Cp1252Literal kBadTimeFormat{"Das angegebene Zeitformat wird nicht unterstützt."};
constexpr Cp1252Literal kNoClosingQuote{"Ein schließendes Anführungszeichen fehlt."};
constexpr Cp1252Literal kDuplicateFlags{"Ein Parameter wurde doppelt angegeben."};
constexpr Cp1252Literal kInvalidFile{
    "Die Datei kann nicht abgespielt werden: ihr Format ist ungültig oder wird nicht unterstützt."};

// errorText searches this table in order, taking the first matching code. Each of the 18 codes
// appears once, so the order only matters for speed. The entry for None gives a text even on
// success, and setMultimedia stores it after every command.
constexpr ErrorText kTexts[] = {
    {mcierr::None, kNone.view()},
    {mcierr::UnrecognizedKeyword, kUnrecognizedKeyword.view()},
    {mcierr::UnrecognizedCommand, kUnrecognizedCommand.view()},
    {mcierr::InvalidDeviceName, kInvalidDeviceName.view()},
    {mcierr::DeviceOpen, kDeviceOpen.view()},
    {mcierr::MissingCommandString, kMissingCommandString.view()},
    {mcierr::BadInteger, kBadInteger.view()},
    {mcierr::MissingParameter, kMissingParameter.view()},
    {mcierr::UnsupportedFunction, kUnsupportedFunction.view()},
    {mcierr::FileNotFound, kFileNotFound.view()},
    {mcierr::OutOfRange, kOutOfRange.view()},
    {mcierr::DuplicateAlias, kDuplicateAlias.view()},
    {mcierr::BadConstant, kBadConstant.view()},
    {mcierr::MissingDeviceName, kMissingDeviceName.view()},
    {mcierr::BadTimeFormat, kBadTimeFormat.view()},
    {mcierr::NoClosingQuote, kNoClosingQuote.view()},
    {mcierr::DuplicateFlags, kDuplicateFlags.view()},
    {mcierr::InvalidFile, kInvalidFile.view()},
};

// Returned for any code without an entry in kTexts, for example 300.
constexpr Cp1252Literal kUnknownError{"Unbekannter Fehler der Multimedia-Schnittstelle."};

}  // namespace

// A linear scan over a small table. The text is copied into a new std::string, so callers may keep
// or change it.
std::string MciDevices::errorText(int code) {
    for (const ErrorText& e : kTexts)
        if (e.code == code) return std::string(e.text);
    return kUnknownError.str();
}

}  // namespace orbek
