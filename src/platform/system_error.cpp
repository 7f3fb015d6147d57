// errno -> runtime error numbers and German texts.
#include "platform/system_error.h"

#include <cerrno>

#include "base/cp1252.h"
#include "platform/automation_errors.h"

namespace orbek {

namespace {
struct ErrorRow {
    int err;
    int number;
    Cp1252Literal<96> text;
};

// Numbers and texts follow what scripts saw on Windows for the same failure.
constexpr ErrorRow kErrors[] = {
    {ENOENT, 53, "Datei nicht gefunden"},
    {ENOTDIR, 76, "Pfad nicht gefunden"},
    {EACCES, 70, "Zugriff verweigert"},
    {EPERM, 70, "Zugriff verweigert"},
    {EROFS, 70, "Zugriff verweigert"},
    {EEXIST, 58, "Datei existiert bereits"},
    {EISDIR, 75, "Fehler beim Zugriff auf Pfad/Datei"},
    {ENOSPC, 61, "Datenträger voll"},
    {EMFILE, 67, "Zu viele Dateien"},
    {ENFILE, 67, "Zu viele Dateien"},
    {EBUSY, 70, "Zugriff verweigert"},
    {ETXTBSY, 70, "Zugriff verweigert"},
    {ENAMETOOLONG, 52, "Dateiname oder -nummer falsch"},
    {EINVAL, 5, "Unzulässiger Prozeduraufruf oder ungültiges Argument"},
    {EIO, 57, "Geräte-E/A-Fehler"},
    {ENOTEMPTY, 75, "Fehler beim Zugriff auf Pfad/Datei"},
    {EXDEV, 74, "Umbenennen bei Angabe unterschiedlicher Laufwerke nicht möglich"},
    {ENOMEM, 7, "Nicht genügend Speicher"},
    {ENODEV, 68, "Gerät nicht verfügbar"},
    {ENXIO, 68, "Gerät nicht verfügbar"},
};
constexpr Cp1252Literal kUnknown{"Unbekannter Fehler"};
}  // namespace

std::string systemErrorText(int err) {
    if (err == 0) return {};
    if (err < 0) return automationErrorText(-err);
    for (const ErrorRow& r : kErrors)
        if (r.err == err) return std::string(r.text.view());
    return kUnknown.str();
}

int systemErrorNumber(int err) {
    if (err == 0) return 0;
    if (err < 0) return -err;
    for (const ErrorRow& r : kErrors)
        if (r.err == err) return r.number;
    return 51;  // internal error
}

}  // namespace orbek
