// The program's printer page as the print commands see it: the current printer, its print job,
// metrics and settings, with the page itself as a drawing surface. The Qt side implements it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "ui/graphics.h"
#include "ui/units.h"
#include "ui/window_system.h"

namespace orbek {

class Runtime;

// The variable that the printer dialog of Drucken A sets: 1 cancelled, 0 confirmed.
inline constexpr Cp1252Literal kPrinterCancelVariable{"DruckerauswahlAbbruch"};

// The kind of runtime error of a print job that cannot be opened ("Fehler Drucken in Zeile …").
inline constexpr Cp1252Literal kPrintErrorKind{"Drucken"};

// The unit in which the printer's position and sizes are read: twips at start, millimetres
// after Grafik P, device pixels after Druckbild.
enum class PrintUnit { Twips, Millimetres, Pixels };

// Settings of the printer, passed through as the platform's codes.
enum class PrinterSetting {
    Copies,
    Orientation,
    Duplex,
    PaperSize,
    PaperBin,
    Quality,
    ColourMode,
    Zoom
};

// How Druckbild puts the picture buffer on the page: device pixels; a negative size mirrors.
struct PagePicture {
    double x = 0, y = 0, w = 0, h = 0;
};

class Printer {
  public:
    virtual ~Printer() = default;

    // The page as a drawing surface: positions in millimetres from the top left of the
    // printable area, sizes of the printable area. Drawing on it opens the print job.
    virtual DrawSurface& page() = 0;

    // The installed printers in the platform's order, and the current one.
    virtual std::vector<std::string> printers() const = 0;
    virtual std::string name() const = 0;
    virtual std::string driverName() const = 0;
    virtual std::string port() const = 0;
    // Makes printer `index` of printers() current: the present job is sent first.
    virtual void makeCurrent(int index) = 0;
    // The platform's printer dialog on the current printer: true when confirmed, with `chosen`
    // the chosen printer's name and the dialog's settings kept for takeDialogSettings.
    virtual bool platformDialog(std::string& chosen) = 0;
    // Sets the settings of the last confirmed platform dialog on the current printer.
    virtual void takeDialogSettings() = 0;

    // The print job: opened by the first output (its document name is `documentName`), a new
    // page, ended (the pages are sent) or discarded.
    virtual void startOutput(const std::string& documentName) = 0;
    virtual void newPage() = 0;
    virtual void endJob() = 0;
    virtual void discardJob() = 0;
    virtual int pageNumber() const = 0;

    // Metrics of the current printer.
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;
    virtual double paperWidthTwips() const = 0;
    virtual double paperHeightTwips() const = 0;
    // Offsets of the printable area from the paper edge, in device pixels.
    virtual double offsetLeftPx() const = 0;
    virtual double offsetTopPx() const = 0;
    virtual int bitsPerPixel() const = 0;

    virtual int setting(PrinterSetting which) const = 0;
    virtual void setSetting(PrinterSetting which, int value) = 0;
    // Other properties by their classic names (FontName, FontSize, ForeColor, …).
    virtual std::optional<PropertyValue> property(std::string_view name) const = 0;
    virtual bool setProperty(std::string_view name, const PropertyValue& value) = 0;

    // Paints the picture buffer's picture on the page (Druckbild).
    virtual void picture(const PagePicture& where) = 0;
    // Prints the image of a display window at the top left of the printable area (Fenster D).
    virtual void printWindow(int window) = 0;

    PrintUnit unit = PrintUnit::Twips;
};

// The printer of a runtime, made on first use; null where printing is not connected.
Printer* printerOf(Runtime& rt);

// `SelectPrinter`: the first installed printer whose name equals `name` in its first 31
// characters without regard to case becomes current (the present job is sent first). A name
// that matches no printer changes nothing.
void SelectPrinter(Runtime& rt, std::string_view name);

// The printer dialog: asks through the dialog service (kind "printer"); when confirmed the
// chosen printer is selected and the dialog's settings taken over. True when confirmed.
bool PrinterSetupDialog(Runtime& rt);

// The margins of the printable area in millimetres (both with the horizontal pixel length).
void GetPrinterMargins(Printer& p, double& left, double& top);

// Opens the print job for an output, named after the script's title.
void StartPageOutput(Runtime& rt, Printer& p);

}  // namespace orbek
