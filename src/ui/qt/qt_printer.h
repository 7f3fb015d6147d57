// The printer page on Qt PrintSupport: the system's printers (CUPS) and the "PDF" printer that
// writes each job as a numbered PDF file.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/printer.h"
#include "ui/qt/printer_surface.h"
#include "ui/qt/qt_printing.h"

namespace orbek {

class Runtime;

// The name of the printer that writes PDF files.
inline constexpr const char* kPdfPrinterName = "PDF";

class QtPrinter : public Printer {
  public:
    // `pdfOnly`: the PDF printer is the only printer (no display, or a PDF folder was set);
    // otherwise it follows the system's printers. `pdfDir` is the folder of the PDF files.
    QtPrinter(Runtime& rt, bool pdfOnly, std::string pdfDir);
    ~QtPrinter() override;

    DrawSurface& page() override { return surface_; }
    std::vector<std::string> printers() const override { return names_; }
    std::string name() const override;
    std::string driverName() const override;
    std::string port() const override;
    void makeCurrent(int index) override;
    bool platformDialog(std::string& chosen) override;
    void takeDialogSettings() override;

    void startOutput(const std::string& documentName) override;
    void newPage() override;
    void endJob() override;
    void discardJob() override;
    int pageNumber() const override { return page_; }

    double twipsPerPixelX() const override;
    double twipsPerPixelY() const override;
    double paperWidthTwips() const override;
    double paperHeightTwips() const override;
    double offsetLeftPx() const override;
    double offsetTopPx() const override;
    int bitsPerPixel() const override;

    int setting(PrinterSetting which) const override;
    void setSetting(PrinterSetting which, int value) override;
    std::optional<PropertyValue> property(std::string_view name) const override;
    bool setProperty(std::string_view name, const PropertyValue& value) override;

    void picture(const PagePicture& where) override;
    void printWindow(int window) override;

    // The file the present or last PDF job writes ("" for a system printer).
    const std::string& pdfFile() const { return pdfFile_; }

  private:
    bool isPdf() const;
    // The job's painter, opening the job when none is open; null when it cannot be opened.
    QPainter* painter();
    void usePrinter(int index);
    // Reports a job that cannot be opened (errno `err`, at the file or printer `where`).
    void jobFailed(int err, const std::string& where);
    QRectF printableRect() const;  // device pixels, relative to the paper's corner

    Runtime& rt_;
    std::vector<std::string> names_;  // cp1252
    int current_ = 0;
    bool pdfOnly_;
    std::string pdfDir_;
    std::string pdfFile_;
    std::string userPdfFile_;  // a file named in the printer dialog, for the next job
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    int page_ = 1;
    bool failed_ = false;  // the last attempt to open a job failed and was reported
    int zoom_ = 100, paperBin_ = 0;
    PrinterSurface surface_;
    // What the last confirmed platform dialog chose.
    struct DialogSettings {
        int copies = 1, orientation = 1, duplex = 1, paperSize = 0, colour = 2, quality = 0;
    };
    std::optional<DialogSettings> dialog_;
};

}  // namespace orbek
