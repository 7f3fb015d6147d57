// The property names of windows and elements and the property setter.
#include "ui/property_names.h"

#include <cmath>
#include <vector>

#include "base/cp1252.h"
#include "base/number_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "ui/animation.h"
#include "ui/units.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

// Keywords with an umlaut or ß are kept as Cp1252Literal values. str() fills the table rows and
// view() serves the direct comparisons below, so both compare against the upper-case cp1252
// keyword the callers pass.
constexpr Cp1252Literal kFontSize{"SCHRIFTGRÖßE"};
constexpr Cp1252Literal kHeight{"HÖHE"};
constexpr Cp1252Literal kInnerHeight{"INNENHÖHE"};
constexpr Cp1252Literal kOuterWidth{"AUßENBREITE"};
constexpr Cp1252Literal kOuterHeight{"AUßENHÖHE"};
constexpr Cp1252Literal kSelLength{"MARKIERUNGLÄNGE"};

// Built once, on first use, as a function-local static. Each row holds keyword, classic property,
// numeric and length. Only X, Y and the two outer sizes carry the length flag, so only these are
// converted between millimetres and twips. BREITE and the inner sizes pass through unconverted.
const std::vector<PropertyName>& windowTable() {
    static const std::vector<PropertyName> table = {
        {"TITEL", "Caption", false, false},
        {"NUMMER", "hWnd", true, false},
        {"MAUSZEIGER", "MousePointer", true, false},
        {"RANDART", "BorderStyle", true, false},
        {"SCHRIFTART", "FontName", false, false},
        {kFontSize.str(), "FontSize", true, false},
        {"SCHRIFTFETT", "FontBold", true, false},
        {"SCHRIFTUNTERSTRICHEN", "FontUnderline", true, false},
        {"SCHRIFTKURSIV", "FontItalic", true, false},
        {"SCHRIFTDURCHGESTRICHEN", "FontStrikethru", true, false},
        {"SCHRIFTFARBE", "ForeColor", true, false},
        {"HINTERGRUNDFARBE", "BackColor", true, false},
        {"X", "Left", true, true},
        {"Y", "Top", true, true},
        {"BREITE", "ScaleWidth", true, false},
        {kHeight.str(), "ScaleHeight", true, false},
        {"INNENBREITE", "ScaleWidth", true, false},
        {kInnerHeight.str(), "ScaleHeight", true, false},
        {kOuterWidth.str(), "Width", true, true},
        {kOuterHeight.str(), "Height", true, true},
        {"AKTIV", "Enabled", true, false},
        {"SICHTBAR", "Visible", true, false},
        {"DRAGDROP", "OLEDropMode", true, false},
    };
    return table;
}

// A linear search with exact, case-sensitive comparison, so callers must pass the upper-case
// keyword. Returns a pointer into the static table, or null when no row matches.
const PropertyName* findIn(const std::vector<PropertyName>& table, std::string_view key) {
    for (const PropertyName& p : table)
        if (p.keyword == key) return &p;
    return nullptr;
}

// Chooses the colour path by the classic property name, ignoring case, so ForeColor and BackColor
// values go through GetColor rather than Rechne.
bool endsWithColor(std::string_view platform) { return endsWithNoCase(platform, "COLOR"); }

std::string formatRounded(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return formatNumber(roundHalfEven(v * scale) / scale);
}

// Window lengths are twips in the property; element lengths are millimetres already.
bool isWindow(Runtime& rt, int obj) { return rt.windows && rt.windows->windowExists(obj); }

// The flags choose the conversion in this order: non-numeric values go over as text; lengths go
// through Rechne and, when convertLengths is set, mmToTwips; colour properties go through
// GetColor; everything else goes through Rechne. Does nothing without a window system.
void setTranslated(Runtime& rt, int obj, const PropertyName& p, std::string_view value,
                   bool convertLengths) {
    WindowSystem* ws = rt.windows;
    if (!ws) return;
    PropertyValue v;
    if (!p.numeric) {
        v = PropertyValue::str(std::string(value));
    } else if (p.length) {
        const double mm = Rechne(rt, value);
        v = PropertyValue::num(convertLengths ? mmToTwips(mm) : mm);
    } else if (endsWithColor(p.platform)) {
        v = PropertyValue::num(GetColor(rt, value));
    } else {
        v = PropertyValue::num(Rechne(rt, value));
    }
    // A non-finite v.number is never handed to the window system, and the property then keeps its
    // old value.
    if (!std::isfinite(v.number)) return;
    ws->setProperty(obj, p.platform, v);
}

}  // namespace

// The element overrides come first. For elements, BREITE and HÖHE therefore mean the outer Width
// and Height, and X and Y lose the length flag; every other key falls through to the shared window
// table.
PropertyName translateWindowProperty(std::string_view key, bool forElement) {
    if (forElement) {
        if (key == "BREITE") return {std::string(key), "Width", true, false};
        if (key == kHeight.view()) return {std::string(key), "Height", true, false};
        // An element's X and Y are millimetres in its container: no twips.
        if (key == "X") return {std::string(key), "Left", true, false};
        if (key == "Y") return {std::string(key), "Top", true, false};
        if (key == kOuterWidth.view()) return {std::string(key), "Width", true, false};
        if (key == kOuterHeight.view()) return {std::string(key), "Height", true, false};
    }
    if (const PropertyName* p = findIn(windowTable(), key)) return *p;
    // An unknown keyword becomes its own property name and is treated as text, so the property
    // named exactly like the upper-case keyword is set to the value unchanged.
    return {std::string(key), std::string(key), false, false};
}

PropertyName translateElementProperty(std::string_view key, bool isTextKind) {
    // TEXT maps to Text only for elements of the Text kind, and to Caption for all others.
    if (key == "TEXT") return {"TEXT", isTextKind ? "Text" : "Caption", false, false};
    if (key == "MARKIERUNGSTART") return {std::string(key), "SelStart", true, false};
    if (key == kSelLength.view()) return {std::string(key), "SelLength", true, false};
    if (key == "MARKIERUNG") return {std::string(key), "SelText", false, false};
    if (key == "SCHRITTWEITE") return {std::string(key), "LargeChange", true, false};
    return translateWindowProperty(key, true);
}

// Lists the same element-only words as translateElementProperty. The element overrides in
// translateWindowProperty need no entry here, because all their keys are already in the window
// table.
bool knownPropertyKeyword(std::string_view key) {
    return findIn(windowTable(), key) || key == "TEXT" || key == "MARKIERUNGSTART" ||
           key == kSelLength.view() || key == "MARKIERUNG" || key == "SCHRITTWEITE";
}

// The name is trimmed and upper-cased, and one trailing $ is dropped, so " titel$ " and "TITEL"
// are the same name. The special names are checked before the tables.
void setPropertyByName(Runtime& rt, int obj, std::string_view name, std::string_view value) {
    WindowSystem* ws = rt.windows;
    if (!ws) return;
    std::string n = upper(trimView(name));
    if (!n.empty() && n.back() == '$') n.pop_back();
    const bool window = isWindow(rt, obj);
    if (n == "SCHRIFTFARBE" || n == "HINTERGRUNDFARBE") {
        ws->setProperty(obj, n == "SCHRIFTFARBE" ? "ForeColor" : "BackColor",
                        PropertyValue::num(GetColor(rt, value)));
    } else if (n == "ZPOSITION") {
        // A value of exactly 1 passes "1" to ZOrder; any other number passes "0".
        const double z = Rechne(rt, value);
        ws->callMethod(obj, "ZOrder", z == 1 ? "1" : "0");
    } else if (n == "AKTIVIEREN") {
        ws->callMethod(obj, "SetFocus", "");
    } else if (n == "VERSCHIEBEN") {
        // The object follows the mouse until the left button is released.
        ws->callMethod(obj, "PointerDrag", "");
    } else if (n == "TRANSPARENZ") {
        // Transparency is applied only to windows; for elements the entry is ignored.
        if (window) ws->setOpacity(obj, alphaForTransparency(Rechne(rt, value)));
    } else if (n == "EIGENSCHAFTEN") {
        // Entries are split at ';' only, not at line breaks as in applyPropertyList. An entry
        // without '=' is skipped, and a trailing ';' leaves rest empty, which ends the loop.
        std::string_view rest = value;
        while (!rest.empty()) {
            const std::size_t semi = rest.find(';');
            const std::string_view entry = rest.substr(0, semi);
            rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
            const std::size_t eq = entry.find('=');
            if (eq == std::string_view::npos) continue;
            // A nested EIGENSCHAFTEN entry is skipped so the setter cannot recurse into itself.
            // Every other entry goes through this function again, with the raw, untrimmed name and
            // value.
            if (upper(trimView(entry.substr(0, eq))) == "EIGENSCHAFTEN") continue;  // no loops
            setPropertyByName(rt, obj, entry.substr(0, eq), entry.substr(eq + 1));
        }
    } else if (n == "ANIMATION") {
        setAnimation(rt, obj, value);
    } else if (n.rfind("METHODE.", 0) == 0) {
        // substr(8) drops the eight characters of "METHODE.". The method name is passed
        // upper-cased, as n was, and the value is passed as the argument text.
        ws->callMethod(obj, std::string_view(n).substr(8), value);
    } else {
        const PropertyName p =
            window ? translateWindowProperty(n, false)
                   : translateElementProperty(n, ws->kind(obj) == ElementKind::Text);
        PropertyName q = p;
        // Lengths are converted to twips only for windows. For elements the flag is cleared, and
        // the millimetre value is sent as it is.
        q.length = q.length && window;
        // The setter takes numbers through Rechne and texts as they are; a word that is not in
        // the tables is tried as a number when it reads as one.
        setTranslated(rt, obj, q, value, window);
    }
}

// Each entry is a NAME=value pair. Known keywords and numeric ones go straight to setTranslated;
// the rest go through setPropertyByName, so its special names work in a list too.
void applyPropertyList(Runtime& rt, int obj, std::string_view list) {
    WindowSystem* ws = rt.windows;
    if (!ws) return;
    std::string text(list);
    // The ¶ byte is turned into CR LF first, so a one-line list written with it is split at line
    // breaks like a multi-line one.
    replaceAll(text, "\xB6", "\r\n");
    // The separator is chosen once for the whole list. Any CR or LF means only line breaks
    // separate entries and ';' stays part of the value, so a line "TITEL=a;b" sets the title to
    // a;b.
    const bool lines = text.find('\n') != std::string::npos || text.find('\r') != std::string::npos;
    const bool window = isWindow(rt, obj);
    std::size_t from = 0;
    while (from <= text.size()) {
        // Trace for "X=10;Y=20": end is 4, the entry is "X=10" and from becomes 5. Then find gives
        // npos, end becomes 9, the entry is "Y=20", and the loop stops because end has reached the
        // size.
        std::size_t end = lines ? text.find_first_of("\r\n", from) : text.find(';', from);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(from, end - from);
        from = end + 1;
        // A CR directly followed by LF counts as one break, so from also skips the LF.
        if (lines && from < text.size() && text[end] == '\r' && text[from] == '\n') ++from;
        const std::size_t eq = entry.find('=');
        // Entries without '=' are skipped, including empty ones from doubled separators. At the
        // last entry the loop ends instead of continuing.
        if (eq == std::string::npos) {
            if (end >= text.size()) break;
            continue;
        }
        const std::string key = upper(trimView(std::string_view(entry).substr(0, eq)));
        const std::string value = entry.substr(eq + 1);
        // Existence is checked before each entry, so once the object is gone the remaining entries
        // are dropped.
        if (!ws->windowExists(obj) && !ws->elementExists(obj)) return;
        const PropertyName p =
            window ? translateWindowProperty(key, false)
                   : translateElementProperty(key, ws->kind(obj) == ElementKind::Text);
        if (!knownPropertyKeyword(key) && !p.numeric) {
            // Special names of the setter (METHODE.…, ZPOSITION …) and plain property words.
            setPropertyByName(rt, obj, key, value);
        } else {
            setTranslated(rt, obj, p, value, window);
        }
        if (end >= text.size()) break;
    }
}

// The keyword is translated with the same window or element choice as the setter. Window lengths
// are converted back from twips only for windows, matching setPropertyByName, which clears the
// length flag for elements.
std::optional<std::string> readPropertyByName(Runtime& rt, int obj, std::string_view key) {
    WindowSystem* ws = rt.windows;
    if (!ws) return std::nullopt;
    const bool window = isWindow(rt, obj);
    const PropertyName p = window
                               ? translateWindowProperty(key, false)
                               : translateElementProperty(key, ws->kind(obj) == ElementKind::Text);
    const auto v = ws->property(obj, p.platform);
    if (!v) return std::nullopt;
    if (!v->numeric) return v->text;
    if (p.length && window) return formatRounded(twipsToMm(v->number), 2);
    // Whole numbers (colours, flags, counts) as they are; the classic geometry and font
    // properties with a fraction are single precision.
    if (v->number == std::nearbyint(v->number) && std::fabs(v->number) < 1e15)
        return formatNumber(v->number);
    return formatSingle(static_cast<float>(v->number));
}

}  // namespace orbek
