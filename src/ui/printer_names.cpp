// The DRUCKER group: the printer's metrics, settings and position read in brackets, and the
// assignment targets that select the printer, change its settings and stop the job.
#include <cmath>
#include <string>

#include "base/cp1252.h"
#include "base/number_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "ui/print_commands.h"
#include "ui/printer.h"
#include "ui/property_names.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

// These item names contain "Ö", so they are compared as Cp1252 bytes through view().
constexpr Cp1252Literal kHoehe{"HÖHE"};
constexpr Cp1252Literal kSeitenhoehe{"SEITENHÖHE"};
constexpr Cp1252Literal kTexthoehe{"TEXTHÖHE"};

// A one-bit printer reports four bits of colour depth, as the platform's colour count does.
constexpr int kSmallestColourBits = 4;

struct SettingItem {
    std::string_view item;
    PrinterSetting setting;
};
// The settings that scripts read and set by number.
constexpr SettingItem kSettingItems[] = {
    {"AUSRICHTUNG", PrinterSetting::Orientation},
    {"DOPPELSEITIG", PrinterSetting::Duplex},
    {"KOPIEN", PrinterSetting::Copies},
    {"EINZUG", PrinterSetting::PaperBin},
    {"ZOOM", PrinterSetting::Zoom},
    {"DPI", PrinterSetting::Quality},
};

const SettingItem* settingItem(std::string_view item) {
    for (const SettingItem& s : kSettingItems)
        if (s.item == item) return &s;
    return nullptr;
}

// Page sizes, margins and text extents are formatted in single precision.
std::string single(double v) { return formatSingle(static_cast<float>(v)); }

// Millimetres per unit of the printer's present scale, for the X and Y items.
double mmPerUnit(const Printer& p) {
    switch (p.unit) {
        case PrintUnit::Twips:
            return 1.0 / kTwipsPerMm;
        case PrintUnit::Millimetres:
            return 1.0;
        case PrintUnit::Pixels:
            return p.twipsPerPixelX() / kTwipsPerMm;
    }
    return 1.0;
}

// Gives an empty text when there is no printer or the item is an unknown property. Setting items
// are checked before all the others.
std::string readPrinter(Runtime& rt, const Bracket& b) {
    Printer* p = printerOf(rt);
    if (!p) return {};
    const std::string_view item = b.item;
    if (const SettingItem* s = settingItem(item)) return formatNumber(p->setting(s->setting));
    if (item == "PIXELPERMM") return formatNumber(kTwipsPerMm / p->twipsPerPixelX());
    if (item == "MMPERPIXEL") return formatNumber(p->twipsPerPixelX() / kTwipsPerMm);
    if (item == "MMPERPIXELY") return formatNumber(p->twipsPerPixelY() / kTwipsPerMm);
    // Two to the power of the colour depth: 24 bits gives 16777216, 1 bit gives 16, and a negative
    // depth gives 1.
    if (item == "FARBEN")
        return formatNumber(std::ldexp(
            1.0, std::max(p->bitsPerPixel() == 1 ? kSmallestColourBits : p->bitsPerPixel(), 0)));
    if (item == "SEITE") return formatNumber(p->pageNumber());
    if (item == "NAME") return p->name();
    if (item == "BREITE") return single(p->page().widthMm());
    if (item == kHoehe.view()) return single(p->page().heightMm());
    // The paper size is read in twips and converted to millimetres.
    if (item == "SEITENBREITE") return formatNumber(p->paperWidthTwips() / kTwipsPerMm);
    if (item == kSeitenhoehe.view()) return formatNumber(p->paperHeightTwips() / kTwipsPerMm);
    if (item == "ANSCHLUSS") return p->port();
    if (item == "TREIBER") return p->driverName();
    if (item == "RANDLINKS" || item == "RANDOBEN") {
        double left = 0, top = 0;
        GetPrinterMargins(*p, left, top);
        return single(item == "RANDLINKS" ? left : top);
    }
    // The position is kept in millimetres; read in the present unit and divided by the
    // twips per millimetre, it gives millimetres while the unit is twips.
    if (item == "X" || item == "Y") {
        const DrawState& st = p->page().state();
        const double mm = item == "X" ? st.currentX : st.currentY;
        // For example, 50 mm reads as 50 when the unit is twips, about 0.882 with millimetres, and
        // about 20.8 with pixels at 2.4 twips per pixel.
        return formatNumber(mm / mmPerUnit(*p) / kTwipsPerMm);
    }
    if (item == "SCHRIFT") return p->page().state().font.name;
    if (item == "TEXTBREITE" || item == kTexthoehe.view()) {
        // Pilcrows in the parameter become line breaks, so the extent of several lines can be
        // measured.
        const std::string text = pilcrowToCrLf(b.parameter);
        DrawSurface& s = p->page();
        return single(item == "TEXTBREITE" ? s.textWidthMm(text) : s.textHeightMm(text));
    }
    // Any other item is passed as a property under its translated name. Numeric values are
    // formatted as numbers, others returned as text.
    const PropertyName prop = translateWindowProperty(item, false);
    const std::optional<PropertyValue> v = p->property(prop.platform);
    if (!v) return {};
    return v->numeric ? formatNumber(v->number) : v->text;
}

int wholeValue(Runtime& rt, std::string_view value) {
    const double v = Rechne(rt, value);
    // Values that are not finite or at least 2e9 in size give 0. Others round half to even, so 2.5
    // gives 2.
    return std::isfinite(v) && std::abs(v) < 2.0e9 ? toInt32HalfEven(v) : 0;
}

// Always returns true, even without a printer.
bool setPrinter(Runtime& rt, const Target& t) {
    Printer* p = printerOf(rt);
    if (!p) return true;
    const std::string_view item = t.item;
    try {
        if (item == "NAME") {
            SelectPrinter(rt, t.value);
        } else if (item == "AUSRICHTUNG") {
            // Orientation is handled before the table lookup that also holds it. Any value other
            // than 2 means 1. Only a real change ends the current job, and the copies count is
            // carried across the change.
            const int wanted = wholeValue(rt, t.value) == 2 ? 2 : 1;
            if (wanted != p->setting(PrinterSetting::Orientation)) {
                const int copies = p->setting(PrinterSetting::Copies);
                p->endJob();
                p->setSetting(PrinterSetting::Orientation, wanted);
                p->setSetting(PrinterSetting::Copies, copies);
            }
        } else if (item == "STOPP") {
            p->discardJob();
        } else if (const SettingItem* s = settingItem(item)) {
            p->setSetting(s->setting, wholeValue(rt, t.value));
        } else if (item == "SCHRIFT") {
            p->page().state().font.name = std::string(t.value);
        } else if (item == "X" || item == "Y") {
            const double v = Rechne(rt, t.value);
            DrawState& st = p->page().state();
            // This is the inverse of reading: with the unit in millimetres, 0.882 sets about 50
            // mm, and with twips the value is taken as millimetres.
            const double mm = (std::isfinite(v) ? v : 0.0) * kTwipsPerMm * mmPerUnit(*p);
            (item == "X" ? st.currentX : st.currentY) = mm;
        } else {
            const PropertyName prop = translateWindowProperty(item, false);
            // Numeric properties get the evaluated value, others the text as given.
            p->setProperty(prop.platform, prop.numeric ? PropertyValue::num(Rechne(rt, t.value))
                                                       : PropertyValue::str(std::string(t.value)));
        }
    } catch (...) {
        // Errors of the printer while changing a setting are ignored.
    }
    return true;
}

}  // namespace

// The same group name serves both for reading in brackets and for assignment.
void registerPrinterSpecialNames(SpecialRegistry& r) {
    r.addGroup("DRUCKER", readPrinter);
    r.addTargetGroup("DRUCKER", setPrinter);
}

}  // namespace orbek
