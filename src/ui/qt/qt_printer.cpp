// The printer page on Qt PrintSupport: one QPrinter for the current printer, one painter for
// the open print job, and the PDF printer's numbered files.
#include "ui/qt/qt_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QWidget>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "base/cp1252.h"
#include "base/number_read.h"
#include "base/text.h"
#include "interp/errors.h"
#include "interp/runtime.h"
#include "platform/system_error.h"
#include "ui/graphics.h"
#include "ui/qt/display_window.h"
#include "ui/qt/qt_colour.h"
#include "ui/qt/qt_pictures.h"
#include "ui/qt/qt_text.h"
#include "ui/qt/qt_window_system.h"
#include "ui/window_core.h"

namespace orbek {

namespace {

// Paper sizes by the platform's paper codes; other codes are kept as they are.
struct PaperCode {
    // The platform's paper number, as setting(PaperSize) reports it and setSetting(PaperSize)
    // takes it.
    int code;
    QPageSize::PageSizeId id;
};
// Read in both directions: setting() returns the code of the current page size, or 0 for a size
// not listed here (A6, say), and setSetting() looks a code up and leaves the page size alone when
// the code is missing.
constexpr PaperCode kPaperCodes[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {7, QPageSize::Executive}, {8, QPageSize::A3},
    {9, QPageSize::A4},     {11, QPageSize::A5},   {13, QPageSize::JisB5},
};

// Colour modes and duplex modes as the platform numbers them.
constexpr int kMonochrome = 1, kColour = 2;
// Reading maps any Qt duplex mode other than the long-side and short-side ones to kSimplex, and
// setting maps any number other than 2 or 3 to DuplexNone.
constexpr int kSimplex = 1, kDuplexLong = 2, kDuplexShort = 3;

// Qt gives UTF-8 through toStdString; the runtime's text is cp1252, so printer names and
// descriptions are converted on the way in.
std::string fromUtf8(const QString& s) { return utf8ToCp1252(s.toStdString()); }

// Creates `dir/<n>.pdf` for the lowest free n, so that no earlier job is overwritten; "" when
// the folder cannot be made or written (`err` tells why).
std::string freePdfFile(const std::string& dir, int& err) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        err = ec.value();
        return {};
    }
    // Enough numbers for any run; beyond it the folder is treated as unwritable.
    constexpr int kMostFiles = 1000000;
    for (int n = 1; n < kMostFiles; ++n) {
        const std::string path = dir + "/" + std::to_string(n) + ".pdf";
        // O_CREAT with O_EXCL tests and creates in one step, so a file made by another job since
        // the last try fails with EEXIST and the search moves on to n + 1. The empty file holds
        // the number until QPrinter writes it.
        const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Any failure other than an existing file, such as a folder without write permission,
        // stops the search at once and reports that errno.
        if (errno != EEXIST) {
            err = errno;
            return {};
        }
    }
    // Reached only when every number up to kMostFiles is taken; `err` is left as the caller set
    // it, which startOutput makes EIO.
    return {};
}

// The file the next PDF job would write, without making it.
std::string nextPdfFile(const std::string& dir) {
    // Unbounded and read-only: with 1.pdf and 2.pdf present it returns `dir/3.pdf`. A path whose
    // existence cannot be checked counts as free.
    for (int n = 1;; ++n) {
        const std::string path = dir + "/" + std::to_string(n) + ".pdf";
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

}  // namespace

// The surface's callbacks reach the printer only when drawing happens, so the first drawing
// command opens the job through painter(). Both resolution callbacks return the same dots-per-inch
// value.
QtPrinter::QtPrinter(Runtime& rt, bool pdfOnly, std::string pdfDir)
    : rt_(rt),
      pdfOnly_(pdfOnly),
      pdfDir_(std::move(pdfDir)),
      surface_(PrinterSurface::Device{
          [this] { return painter(); }, [this]() -> QPaintDevice* { return printer_.get(); },
          [this] { return printableRect().size(); },
          [this] { return static_cast<double>(printer_->resolution()); },
          [this] { return static_cast<double>(printer_->resolution()); },
          [this]() -> const QImage* {
              // Pictures come from the runtime's picture buffer; when it is not a QtPictureBuffer
              // the surface gets no image.
              const auto* buf = dynamic_cast<const QtPictureBuffer*>(rt_.graphics->buffer.get());
              return buf ? &buf->image() : nullptr;
          }}) {
    int preferred = -1;
    if (!pdfOnly_) {
        const QString def = QPrinterInfo::defaultPrinterName();
        for (const QString& n : QPrinterInfo::availablePrinterNames()) {
            // The index is taken before the push, so it is the position the default name is about
            // to get.
            if (n == def) preferred = static_cast<int>(names_.size());
            names_.push_back(fromUtf8(n));
        }
    }
    // The PDF printer is always there; it is the default when the system names none.
    names_.push_back(kPdfPrinterName);
    // With no system default, or in PDF-only mode, the choice falls to the last entry: printers A
    // and B with no default give names_ = A, B, PDF and preferred = 2.
    if (preferred < 0) preferred = static_cast<int>(names_.size()) - 1;
    usePrinter(preferred);
}

QtPrinter::~QtPrinter() {
    // Ending the painter finishes the document, so an open job is sent rather than lost when the
    // printer goes away.
    if (painter_.isActive()) painter_.end();
}

// Relies on the PDF printer being the last name, which the constructor guarantees by appending it
// after the system printers.
bool QtPrinter::isPdf() const { return current_ == static_cast<int>(names_.size()) - 1; }

// A new QPrinter replaces the old one, so copies, orientation, paper and resolution set on the
// previous printer do not carry over. No painter may be active on the old one; makeCurrent ends
// the job first.
void QtPrinter::usePrinter(int index) {
    current_ = index;
    if (isPdf()) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        // A file has no unprintable edge.
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(
            QString::fromStdString(cp1252ToUtf8(names_[static_cast<std::size_t>(index)])));
        printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    // With full-page off, painting coordinates start at the printable area's corner rather than
    // the paper's.
    printer_->setFullPage(false);
}

std::string QtPrinter::name() const { return names_[static_cast<std::size_t>(current_)]; }

std::string QtPrinter::driverName() const {
    if (isPdf()) return kPdfPrinterName;
    // The make and model come from a fresh lookup by the QPrinter's own name.
    return fromUtf8(QPrinterInfo::printerInfo(printer_->printerName()).makeAndModel());
}

std::string QtPrinter::port() const {
    // For the PDF printer the port is the folder the numbered files go to.
    if (isPdf()) return utf8ToCp1252(pdfDir_);
    return fromUtf8(QPrinterInfo::printerInfo(printer_->printerName()).location());
}

void QtPrinter::makeCurrent(int index) {
    // An index outside the list is ignored and the current printer and any open job stay as they
    // are.
    if (index < 0 || index >= static_cast<int>(names_.size())) return;
    // What was printed so far is sent, not thrown away.
    endJob();
    usePrinter(index);
}

bool QtPrinter::platformDialog(std::string& chosen) {
    // The PDF printer is the dialog's "print to file", offering the next numbered file; a file
    // that the user names instead is written by the next job.
    // The folder is made first: the dialog refuses a file in a folder that does not exist.
    std::error_code ec;
    std::filesystem::create_directories(pdfDir_, ec);
    const QString offered = QString::fromStdString(nextPdfFile(pdfDir_));
    // Only the PDF printer is given the offered name; a system printer can still be switched to
    // print-to-file inside the dialog.
    if (isPdf()) printer_->setOutputFileName(offered);
    QPrintDialog dlg(printer_.get());
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dlg.exec() != QDialog::Accepted) return false;
    // Only a name the user changed is kept: the offered number is not kept, so startOutput
    // reserves a number atomically through freePdfFile, which may give a different file if one
    // appeared in between.
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName() != offered &&
        !printer_->outputFileName().isEmpty())
        userPdfFile_ = printer_->outputFileName().toStdString();
    // The dialog's choices are read back through setting() so they are stored in the platform's
    // numbering, and are applied only when takeDialogSettings is called.
    DialogSettings s;
    s.copies = printer_->copyCount();
    s.orientation = setting(PrinterSetting::Orientation);
    s.duplex = setting(PrinterSetting::Duplex);
    s.paperSize = setting(PrinterSetting::PaperSize);
    s.colour = setting(PrinterSetting::ColourMode);
    s.quality = setting(PrinterSetting::Quality);
    dialog_ = s;
    // A print-to-file choice reports the PDF printer's name, whichever printer the dialog started
    // on.
    chosen = printer_->outputFormat() == QPrinter::PdfFormat ? std::string(kPdfPrinterName)
                                                             : fromUtf8(printer_->printerName());
    return true;
}

void QtPrinter::takeDialogSettings() {
    // One-shot: the stored settings are cleared before they are applied, so a second call does
    // nothing. Quality is ignored if a job is already open.
    if (!dialog_) return;
    const DialogSettings s = *dialog_;
    dialog_.reset();
    setSetting(PrinterSetting::Copies, s.copies);
    setSetting(PrinterSetting::Orientation, s.orientation);
    setSetting(PrinterSetting::Duplex, s.duplex);
    setSetting(PrinterSetting::PaperSize, s.paperSize);
    setSetting(PrinterSetting::Quality, s.quality);
    setSetting(PrinterSetting::ColourMode, s.colour);
}

void QtPrinter::startOutput(const std::string& documentName) {
    // Does nothing while a job is open, so every painter() call after the first reuses the same
    // job.
    if (painter_.isActive()) return;
    printer_->setDocName(toQt(documentName));
    int err = EIO;
    if (isPdf() && !userPdfFile_.empty()) {
        // std::exchange empties userPdfFile_, so a file named in the dialog serves exactly one
        // job; the next job goes back to numbered files.
        pdfFile_ = std::exchange(userPdfFile_, std::string());
        printer_->setOutputFileName(QString::fromStdString(pdfFile_));
    } else if (isPdf()) {
        pdfFile_ = freePdfFile(pdfDir_, err);
        if (pdfFile_.empty()) {
            jobFailed(err, pdfDir_);
            return;
        }
        printer_->setOutputFileName(QString::fromStdString(pdfFile_));
    }
    // Pages are counted from 1 for each job, whether or not it opens.
    page_ = 1;
    if (painter_.begin(printer_.get())) {
        failed_ = false;
        return;
    }
    // The file reserved or named for this job is removed so that a failed job leaves no file
    // behind.
    if (isPdf()) QFile::remove(QString::fromStdString(pdfFile_));
    jobFailed(EIO, isPdf() ? pdfFile_ : cp1252ToUtf8(name()));
}

void QtPrinter::jobFailed(int err, const std::string& where) {
    // One report for a job that cannot be opened; the outputs after it are dropped quietly
    // until a job opens or the script ends or drops the failed one.
    if (failed_) return;
    // failed_ is cleared again when a job opens, ends or is discarded, so the next job can report
    // its own failure.
    failed_ = true;
    RaiseError(rt_, systemErrorText(err) + " (" + utf8ToCp1252(where) + ")", kPrintErrorKind.view(),
               false);
}

QPainter* QtPrinter::painter() {
    // Every drawing path comes through here, so the job opens on first use and is named after the
    // script's title; null while it cannot open.
    startOutput(rt_.header.Title);
    return painter_.isActive() ? &painter_ : nullptr;
}

void QtPrinter::newPage() {
    // Opens the job first if needed, so the first newPage of a fresh job moves page_ from 1 to 2.
    if (!painter()) return;
    printer_->newPage();
    ++page_;
}

void QtPrinter::endJob() {
    // Ending the painter sends the job to the printer or, for the PDF printer, finishes the file.
    if (painter_.isActive()) painter_.end();
    page_ = 1;
    failed_ = false;
}

void QtPrinter::discardJob() {
    if (painter_.isActive()) {
        // Aborting before ending keeps the pages from being sent; a PDF job's file is then
        // removed.
        printer_->abort();
        painter_.end();
        if (isPdf() && !pdfFile_.empty()) QFile::remove(QString::fromStdString(pdfFile_));
    }
    page_ = 1;
    failed_ = false;
}

// 1440 twips make an inch, so at 600 dots per inch one printer pixel is 2.4 twips.
double QtPrinter::twipsPerPixelX() const { return 1440.0 / printer_->resolution(); }
double QtPrinter::twipsPerPixelY() const { return 1440.0 / printer_->resolution(); }

double QtPrinter::paperWidthTwips() const {
    // The whole sheet, margins included, converted from millimetres: A4 is 210 mm times
    // kTwipsPerMm wide.
    return printer_->pageLayout().fullRect(QPageLayout::Millimeter).width() * kTwipsPerMm;
}
double QtPrinter::paperHeightTwips() const {
    return printer_->pageLayout().fullRect(QPageLayout::Millimeter).height() * kTwipsPerMm;
}

// Scaled without rounding: A4 at 600 dpi is 210 × 600 / 25.4 ≈ 4960.6 pixels wide, and for the PDF
// printer, with zero margins, left and top are 0.
QRectF QtPrinter::printableRect() const {
    // From millimetres rather than whole pixels, so that an A4 page is 210 mm wide exactly.
    const QRectF mm = printer_->pageLayout().paintRect(QPageLayout::Millimeter);
    const double k = printer_->resolution() / 25.4;
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}
double QtPrinter::offsetLeftPx() const { return printableRect().left(); }
double QtPrinter::offsetTopPx() const { return printableRect().top(); }

// Only two depths are reported: 24 bits for colour, 1 for greyscale.
int QtPrinter::bitsPerPixel() const { return printer_->colorMode() == QPrinter::Color ? 24 : 1; }

int QtPrinter::setting(PrinterSetting which) const {
    switch (which) {
        case PrinterSetting::Copies:
            return printer_->copyCount();
        case PrinterSetting::Orientation:
            // 2 for landscape and 1 for portrait, the values setSetting(Orientation) takes back.
            return printer_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        case PrinterSetting::Duplex:
            switch (printer_->duplex()) {
                case QPrinter::DuplexLongSide:
                    return kDuplexLong;
                case QPrinter::DuplexShortSide:
                    return kDuplexShort;
                default:
                    return kSimplex;
            }
        case PrinterSetting::PaperSize: {
            const QPageSize::PageSizeId id = printer_->pageLayout().pageSize().id();
            for (const PaperCode& p : kPaperCodes)
                if (p.id == id) return p.code;
            return 0;
        }
        case PrinterSetting::PaperBin:
            // Paper bin and zoom are only stored and read back here; nothing in this file passes
            // them to the QPrinter.
            return paperBin_;
        case PrinterSetting::Quality:
            // Quality is the resolution in dots per inch.
            return printer_->resolution();
        case PrinterSetting::ColourMode:
            return printer_->colorMode() == QPrinter::Color ? kColour : kMonochrome;
        case PrinterSetting::Zoom:
            return zoom_;
    }
    return 0;
}

void QtPrinter::setSetting(PrinterSetting which, int value) {
    switch (which) {
        case PrinterSetting::Copies:
            // A count of zero or less is ignored.
            if (value > 0) printer_->setCopyCount(value);
            break;
        case PrinterSetting::Orientation:
            // Any value other than 2, including 0, gives portrait.
            printer_->setPageOrientation(value == 2 ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
            break;
        case PrinterSetting::Duplex:
            printer_->setDuplex(value == kDuplexLong    ? QPrinter::DuplexLongSide
                                : value == kDuplexShort ? QPrinter::DuplexShortSide
                                                        : QPrinter::DuplexNone);
            break;
        case PrinterSetting::PaperSize:
            for (const PaperCode& p : kPaperCodes)
                if (p.code == value) printer_->setPageSize(QPageSize(p.id));
            break;
        case PrinterSetting::PaperBin:
            paperBin_ = value;
            break;
        case PrinterSetting::Quality:
            // The resolution is fixed while a job is open; positive values are dots per inch.
            if (value > 0 && !painter_.isActive()) printer_->setResolution(value);
            break;
        case PrinterSetting::ColourMode:
            // Any value other than kMonochrome, including 0, selects colour.
            printer_->setColorMode(value == kMonochrome ? QPrinter::GrayScale : QPrinter::Color);
            break;
        case PrinterSetting::Zoom:
            zoom_ = value;
            break;
    }
}

// Property names are the platform's, compared without letter case: the DRUCKER targets pass a
// name that the property table does not know upper-cased, as windows take it.
std::optional<PropertyValue> QtPrinter::property(std::string_view name) const {
    // The font and pen values come from the surface's drawing state; true reads back as -1 and
    // false as 0.
    const DrawState& st = surface_.drawState();
    const auto is = [name](std::string_view known) { return equalsNoCase(name, known); };
    if (is("FontName")) return PropertyValue::str(st.font.name);
    if (is("FontSize")) return PropertyValue::num(st.font.size);
    if (is("FontBold")) return PropertyValue::num(st.font.bold ? -1 : 0);
    if (is("FontItalic")) return PropertyValue::num(st.font.italic ? -1 : 0);
    if (is("FontUnderline")) return PropertyValue::num(st.font.underline ? -1 : 0);
    if (is("FontStrikethru")) return PropertyValue::num(st.font.strikeout ? -1 : 0);
    if (is("ForeColor")) return PropertyValue::num(st.foreColour);
    if (is("FillColor")) return PropertyValue::num(st.fillColour);
    if (is("FillStyle")) return PropertyValue::num(st.fillStyle);
    if (is("DrawWidth")) return PropertyValue::num(st.drawWidth);
    if (is("DrawStyle")) return PropertyValue::num(st.drawStyle);
    if (is("DeviceName")) return PropertyValue::str(this->name());
    // The number of the page being drawn in the open job, or 1 when none is open.
    if (is("Page")) return PropertyValue::num(page_);
    return std::nullopt;
}

bool QtPrinter::setProperty(std::string_view name, const PropertyValue& v) {
    DrawState& st = surface_.state();
    // A text value is read for its leading number, so numeric properties accept numbers given as
    // text.
    const double n = v.numeric ? v.number : leadingNumberEitherMark(v.text);
    const auto is = [name](std::string_view known) { return equalsNoCase(name, known); };
    if (is("FontName"))
        st.font.name = v.text;
    else if (is("FontSize") && n > 0 && n < 2000)
        st.font.size = n;
    else if (is("FontBold"))
        st.font.bold = n != 0;
    else if (is("FontItalic"))
        st.font.italic = n != 0;
    else if (is("FontUnderline"))
        st.font.underline = n != 0;
    else if (is("FontStrikethru"))
        st.font.strikeout = n != 0;
    else if (is("ForeColor"))
        st.foreColour = static_cast<ColourNumber>(n);
    else if (is("FillColor"))
        st.fillColour = static_cast<ColourNumber>(n);
    else if (is("DrawWidth") && n >= 0 && n <= 10000)
        st.drawWidth = static_cast<int>(n);
    else
        return false;
    return true;
}

void QtPrinter::picture(const PagePicture& at) {
    const auto* buf = dynamic_cast<const QtPictureBuffer*>(rt_.graphics->buffer.get());
    // Without a loaded picture the call does nothing, and no job is opened for it.
    if (!buf || buf->image().isNull()) return;
    QPainter* p = painter();
    if (!p) return;
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A negative size paints the picture mirrored over the same place.
    p->translate(at.x, at.y);
    // The flip happens around the translated point: x = 100 with w = -50 paints the mirrored
    // picture over x 50 to 100.
    p->scale(at.w < 0 ? -1 : 1, at.h < 0 ? -1 : 1);
    p->drawImage(QRectF(0, 0, std::abs(at.w), std::abs(at.h)), buf->image());
    p->restore();
}

void QtPrinter::printWindow(int window) {
    auto* ws = dynamic_cast<QtWindowSystem*>(windowSystem(rt_));
    if (!ws) return;
    DisplayWindow* dw = ws->window(window);
    if (!dw) return;
    ws->settle();
    // The window is grabbed before the painter is asked for, so the job opens only once a window
    // has been found.
    const QImage image = dw->grab(dw->innerArea()).toImage();
    QPainter* p = painter();
    if (!p) return;
    // The window keeps its size on paper: screen pixels to printer pixels through twips.
    const double screenTwips = rt_.eval.mmPerPixelX * kTwipsPerMm;
    const double scaleX = screenTwips / twipsPerPixelX();
    const double scaleY = rt_.eval.mmPerPixelY * kTwipsPerMm / twipsPerPixelY();
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(QRectF(0, 0, image.width() * scaleX, image.height() * scaleY), image);
    p->restore();
    // Each printed window is sent as a job of its own at once.
    endJob();
}

void connectPrinting(Runtime& rt, bool desktop) {
    const char* dir = std::getenv("ORBEK_PRINT_DIR");
    // A folder given in ORBEK_PRINT_DIR, or no desktop, limits printing to the PDF printer; the
    // folder then also receives the files.
    const bool pdfOnly = !desktop || (dir && *dir);
    std::string folder;
    if (dir && *dir) {
        folder = dir;
    } else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        folder = std::string(data) + "/orbek/druck";
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.local/share/orbek/druck";
    }
    // The holder is shared by the printer lookup and the end step, so the printer is made once, on
    // first use, and the end step sees the same one.
    auto holder = std::make_shared<std::unique_ptr<QtPrinter>>();
    rt.graphics->printer = [holder, pdfOnly, folder](Runtime& r) -> Printer* {
        if (!*holder) {
            // Printing measures fonts and paints, which needs the GUI application.
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && r.makeWindowSystem)
                r.makeWindowSystem(r);
            // Without a GUI application no printer is made and the holder stays empty, so a later
            // call tries again.
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
            *holder = std::make_unique<QtPrinter>(r, pdfOnly, folder);
        }
        return holder->get();
    };
    rt.graphics->printerPage = [](Runtime& r) -> DrawSurface* {
        Printer* p = printerOf(r);
        if (!p) return nullptr;
        // Each request for the page switches the printer's unit to millimetres.
        p->unit = PrintUnit::Millimetres;
        return &p->page();
    };
    rt.graphics->printerMargins = [](Runtime& r, double& left, double& top) {
        Printer* p = printerOf(r);
        if (!p) return false;
        GetPrinterMargins(*p, left, top);
        return true;
    };
    // The program end sends what is still pending.
    rt.endSteps.push_back([holder](Runtime&) {
        // A printer never created has no job to end.
        if (*holder) (*holder)->endJob();
    });
}

}  // namespace orbek
