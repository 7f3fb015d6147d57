// The printer services the commands share: the printer of a runtime, the printer selection by
// name, the printer dialog, the margins of the printable area and the opening of a print job.
#include <algorithm>

#include "base/text.h"
#include "interp/runtime.h"
#include "ui/graphics.h"
#include "ui/printer.h"

namespace orbek {

namespace {

// Printer names are compared in their first 31 characters, as the device name field holds.
constexpr std::size_t kComparedNameLength = 31;

}  // namespace

Printer* printerOf(Runtime& rt) {
    return rt.graphics->printer ? rt.graphics->printer(rt) : nullptr;
}

void SelectPrinter(Runtime& rt, std::string_view name) {
    Printer* p = printerOf(rt);
    if (!p) return;
    const std::string_view wanted = name.substr(0, std::min(name.size(), kComparedNameLength));
    const std::vector<std::string> names = p->printers();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view n(names[i]);
        if (equalsNoCase(n.substr(0, std::min(n.size(), kComparedNameLength)), wanted)) {
            p->makeCurrent(static_cast<int>(i));
            return;
        }
    }
}

bool PrinterSetupDialog(Runtime& rt) {
    Printer* p = printerOf(rt);
    if (!p) return false;
    PrinterRequest request;
    request.title = rt.header.Title;
    request.printers = p->printers();
    request.current = p->name();
    request.platform = [p](std::string& chosen) { return p->platformDialog(chosen); };
    const InputResult r = rt.dialogs.choosePrinter(request);
    if (r.answer != answer::Ok) return false;
    try {
        SelectPrinter(rt, r.text);
        p->takeDialogSettings();
    } catch (...) {
        // Settings the printer does not take are left as they were.
    }
    return true;
}

void GetPrinterMargins(Printer& p, double& left, double& top) {
    const double mmPerPixel = p.twipsPerPixelX() / kTwipsPerMm;
    left = p.offsetLeftPx() * mmPerPixel;
    top = p.offsetTopPx() * mmPerPixel;
}

void StartPageOutput(Runtime& rt, Printer& p) { p.startOutput(rt.header.Title); }

}  // namespace orbek
