// German texts of the automation error numbers.
#include "platform/automation_errors.h"

#include "base/cp1252.h"

namespace orbek {

namespace {
// One row of the lookup: an automation_error number and its text, stored as cp1252.
struct AutomationErrorRow {
    int number;
    Cp1252Literal<96> text;
};

// The texts scripts saw in their error boxes on a German system.
constexpr AutomationErrorRow kRows[] = {
    {automation_error::InvalidCall, "Unzulässiger Prozeduraufruf oder ungültiges Argument"},
    {automation_error::Overflow, "Überlauf"},
    {automation_error::OutOfRange, "Index außerhalb des gültigen Bereichs"},
    {automation_error::TypeMismatch, "Typen unverträglich"},
    {automation_error::BadFileName, "Dateiname oder -nummer falsch"},
    {automation_error::FileNotFound, "Datei nicht gefunden"},
    {automation_error::BadFileMode, "Dateimodus falsch"},
    {automation_error::FileExists, "Datei existiert bereits"},
    {automation_error::PastEndOfFile, "Einlesen hinter Dateiende"},
    {automation_error::DeviceUnavailable, "Gerät nicht verfügbar"},
    {automation_error::PermissionDenied, "Zugriff verweigert"},
    {automation_error::DriveNotReady, "Datenträger nicht bereit"},
    {automation_error::PathAccess, "Fehler beim Zugriff auf Pfad/Datei"},
    {automation_error::PathNotFound, "Pfad nicht gefunden"},
    {automation_error::ObjectRequired, "Objekt erforderlich"},
    {automation_error::CannotCreate, "Objekterstellung durch ActiveX-Komponente nicht möglich"},
    {automation_error::NoSuchMember, "Objekt unterstützt diese Eigenschaft oder Methode nicht"},
    {automation_error::WrongArguments,
     "Falsche Anzahl an Argumenten oder ungültige Zuweisung zu einer Eigenschaft"},
    {automation_error::KeyInUse,
     "Dieser Schlüssel ist bereits einem Element dieser Auflistung zugeordnet"},
    {automation_error::ElementNotFound, "Element nicht gefunden"},
};
// The text for every number that has no row of its own.
constexpr Cp1252Literal kOtherError{"Automatisierungsfehler"};
}  // namespace

std::string automationErrorText(int number) {
    // A linear search in table order; the first row with a matching number gives its text as a
    // string.
    for (const AutomationErrorRow& r : kRows)
        if (r.number == number) return r.text.str();
    // Any number not listed, 0 included, falls through to kOtherError.
    return kOtherError.str();
}

}  // namespace orbek
