// Window and element values in brackets ([Anzeige.Breite], [Anzeige(Haupt).Element(OK).Text])
// and the window and element targets of the assignment command.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/cp1252.h"
#include "base/number_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/errors.h"
#include "interp/runtime.h"
#include "ui/animation.h"
#include "ui/hit_test.h"
#include "ui/input_state.h"
#include "ui/list_system.h"
#include "ui/list_values.h"
#include "ui/menu_system.h"
#include "ui/property_names.h"
#include "ui/ui_state.h"
#include "ui/units.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

// Reads and assigns the values of display windows, their elements and their menu entries as
// bracket keys name them. windowValue splits a key into a window and a rest such as .MAUSX or
// .ELEMENT(OK).TEXT. The window is either the named one, made current only while the read lasts by
// CurrentWindowGuard, or the current one. windowItem answers the rest itself or hands element keys
// to elementValue, which tries a fixed list of element kinds, then menu entries, then images,
// combo boxes and list boxes. windowTarget does the same for assignments through setWindowItem and
// setElementTarget, whose search order puts images before the menus. registerWindowSpecialNames
// binds both entry points and the AKTIVESFENSTER and ANIMATIONSINTERVALL names.
constexpr Cp1252Literal kMinHeight{".MINDESTHÖHE"};
constexpr Cp1252Literal kMaxHeight{".MAXIMALHÖHE"};
constexpr Cp1252Literal kTextHeight{".TEXTHÖHE"};
constexpr Cp1252Literal kLength{"LÄNGE"};
constexpr Cp1252Literal kPictureHeight{"BILDHÖHE"};
constexpr Cp1252Literal kPictureHeightPx{"BILDHÖHEPIXEL"};

// Narrows the value to float before formatting, so it is written at single precision.
std::string single(double v) { return formatSingle(static_cast<float>(v)); }

// Scales, rounds and scales back, so 1.23456789 at 6 decimals becomes 1234567.89, then 1234568,
// and is written as 1.234568.
std::string rounded(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return formatNumber(roundHalfEven(v * scale) / scale);
}

// The pointer in the inner area of window `w`, in pixels; false when outside.
bool pointerInWindow(WindowSystem& ws, int w, double& px, double& py) {
    int x = 0, y = 0;
    ws.pointerPos(x, y);
    const PixelRect inner = ws.innerRect(w);
    // The offsets are stored before the range test, so a caller that ignores the result still gets
    // the pointer relative to the inner area, possibly negative.
    px = x - inner.x;
    py = y - inner.y;
    // The test compares millimetres on both sides, using the same axis factor for the pointer and
    // for the inner size; a pointer exactly on an edge counts as inside.
    const double mx = pixelsToMm(px, ws.twipsPerPixelX()), my = pixelsToMm(py, ws.twipsPerPixelY());
    return mx >= 0 && my >= 0 && mx <= pixelsToMm(inner.w, ws.twipsPerPixelX()) &&
           my <= pixelsToMm(inner.h, ws.twipsPerPixelY());
}

// The element's rectangle in mm inside its window (picture boxes add their own place).
MmRect rectInWindow(WindowSystem& ws, int e) {
    MmRect r = ws.elementRect(e);
    return r;
}

// Two parameters "x;y" (or "x,y"), each through Rechne; false without a separator.
bool twoNumbers(Runtime& rt, std::string_view p, double& x, double& y) {
    // A ';' is preferred and ',' is sought only when there is no ';', so "1,5;2" splits at the ';'
    // into "1,5" and "2".
    std::size_t sep = p.find(';');
    if (sep == std::string_view::npos) sep = p.find(',');
    if (sep == std::string_view::npos) return false;
    x = Rechne(rt, p.substr(0, sep));
    y = Rechne(rt, p.substr(sep + 1));
    // Both halves are evaluated first; an infinite or NaN result from either rejects the pair.
    return std::isfinite(x) && std::isfinite(y);
}

// Overlap on one axis of the spans [start, start+len] and [l, l+w], edges included: an end of
// either span lies inside the other. For start 10 and len 5 against l 14 and w 3, the end 15 lies
// in 14..17, so the result is true. A zero length makes the first span a single point.
bool overlaps1(double start, double len, double l, double w) {
    const double end = start + len;
    return (start >= l && start <= l + w) || (end >= l && end <= l + w) ||
           (l >= start && l <= end) || (l + w >= start && l + w <= end);
}

}  // namespace

// The ids of the elements of `w` that overlap the rectangle, joined by ",".
std::string hitTest(WindowSystem& ws, int w, MmRect area, int leaveOut) {
    // Elements are visited in the order ws.elements lists them, and the ids come out in that
    // order. An element without an id is skipped, and so is `leaveOut`, which lets an element
    // leave itself out of its own collision test. An empty result means nothing was hit.
    std::string out;
    for (int e : ws.elements(w)) {
        if (e == leaveOut) continue;
        const std::string id(elementIdOf(ws.tag(e)));
        if (id.empty()) continue;
        const MmRect r = rectInWindow(ws, e);
        if (overlaps1(r.x, r.w, area.x, area.w) && overlaps1(r.y, r.h, area.y, area.h)) {
            if (!out.empty()) out += ',';
            out += id;
        }
    }
    return out;
}

namespace {

std::string className(WindowSystem& ws, int e) {
    // Gives the class-name text for TYP. Kinds not listed give an empty string, and
    // readElementItem answers images with their picture type before this is reached.
    switch (ws.kind(e)) {
        case ElementKind::Button:
            return "CommandButton";
        case ElementKind::Option:
            return "OptionButton";
        case ElementKind::Text:
            return "TextBox";
        case ElementKind::Label:
            return "Label";
        case ElementKind::VScroll:
            return "VScrollBar";
        case ElementKind::HScroll:
            return "HScrollBar";
        case ElementKind::Picture:
            return "PictureBox";
        case ElementKind::Image:
            return "Image";
        case ElementKind::List:
            return "ListBox";
        case ElementKind::Combo:
            return "ComboBox";
    }
    return {};
}

// The value an element gives when no item is named. Option values are rounded to a whole number,
// text boxes give Text, labels give Caption, scroll bars give their Value, and lists give whatever
// listDefaultValue reports. Images, picture boxes and lists without a list system read "0".
std::string defaultValue(WindowSystem& ws, int e) {
    const auto v = [&](std::string_view n) { return ws.property(e, n); };
    switch (ws.kind(e)) {
        case ElementKind::Button: {
            const auto val = v("Value");
            // Any nonzero Value counts as pressed and reads as -1; a missing property reads as
            // "0".
            return val && val->number != 0 ? "-1" : "0";
        }
        case ElementKind::Option: {
            const auto val = v("Value");
            return val ? formatNumber(std::nearbyint(val->number)) : "0";
        }
        case ElementKind::Text: {
            const auto t = v("Text");
            return t ? t->text : std::string();
        }
        case ElementKind::Label: {
            const auto t = v("Caption");
            return t ? t->text : std::string();
        }
        case ElementKind::VScroll:
        case ElementKind::HScroll: {
            const auto val = v("Value");
            return val ? formatNumber(val->number) : "0";
        }
        case ElementKind::List:
        case ElementKind::Combo:
            return ws.lists() ? listDefaultValue(*ws.lists(), e) : std::string("0");
        default:
            return "0";
    }
}

// The element property reader.
std::string readElementItem(Runtime& rt, WindowSystem& ws, int w, int e, const std::string& item) {
    // The checks run in a fixed order. List items come first, so a list reader that knows an item
    // answers before the general cases below. Anything still unmatched ends at readPropertyByName.
    if (item.empty()) return defaultValue(ws, e);
    const ElementKind k = ws.kind(e);
    if ((k == ElementKind::List || k == ElementKind::Combo) && ws.lists())
        if (auto v = readListItem(rt, *ws.lists(), e, item)) return *v;
    if (item == kLength.view()) {
        // Text boxes count Text and every other kind counts Caption. The count is in bytes of the
        // stored text, and a missing property counts as 0.
        const auto t = ws.property(e, k == ElementKind::Text ? "Text" : "Caption");
        return std::to_string(t ? t->text.size() : 0);
    }
    if (item == "TYP") {
        if (k == ElementKind::Image) return std::to_string(ws.pictureType(e));
        return className(ws, e);
    }
    // Only text boxes report the caret's line and column; for other kinds ZEILE and SPALTE fall
    // through to the property reader.
    if ((item == "ZEILE" || item == "SPALTE") && k == ElementKind::Text) {
        int line = 0, column = 0;
        ws.caretPosition(e, line, column);
        return std::to_string(item == "ZEILE" ? line : column);
    }
    // The element's own rectangle is tested against the rest of the window with itself left out,
    // so the result lists the other elements it touches.
    if (item == "KOLLISION") return hitTest(ws, w, rectInWindow(ws, e), e);
    if (item == "MAUSX" || item == "MAUSY" || item == "MAUSXP" || item == "MAUSYP") {
        double px = 0, py = 0;
        // The result is ignored. The test below against the element's rectangle decides, with the
        // pointer made relative to the element's top left corner in mm.
        pointerInWindow(ws, w, px, py);
        const MmRect r = rectInWindow(ws, e);
        const double mx = pixelsToMm(px, ws.twipsPerPixelX()) - r.x;
        const double my = pixelsToMm(py, ws.twipsPerPixelY()) - r.y;
        // A pointer outside the element reads as empty text; one on the edge is still inside.
        if (mx < 0 || my < 0 || mx > r.w || my > r.h) return {};
        if (item == "MAUSX") return rounded(mx, 6);
        if (item == "MAUSY") return rounded(my, 6);
        // The pixel variants convert the element-relative millimetres back into whole pixels,
        // while MAUSX and MAUSY keep 6 decimals.
        if (item == "MAUSXP")
            return std::to_string(roundPixels(mmToPixels(mx, ws.twipsPerPixelX())));
        return std::to_string(roundPixels(mmToPixels(my, ws.twipsPerPixelY())));
    }
    if (k == ElementKind::Image) {
        const PixelRect p = ws.pictureSize(e);
        // The picture's size in hundredths of a millimetre, divided by 100.
        if (item == "BILDBREITE") return single(std::round(p.w * 2540.0 / 96.0) / 100.0);
        // A picture 96 pixels high gives round(96 × 2540 / 96) = 2540 hundredths, which is shown
        // as 25.4.
        if (item == kPictureHeight.view()) return single(std::round(p.h * 2540.0 / 96.0) / 100.0);
        if (item == "BILDBREITEPIXEL") return std::to_string(p.w);
        if (item == kPictureHeightPx.view()) return std::to_string(p.h);
    }
    // Any other item goes to the general property reader, and an unknown property reads as empty
    // text.
    const auto v = readPropertyByName(rt, e, item);
    return v ? *v : std::string();
}

// Kinds in the order the value readers search them.
constexpr ElementKind kReadOrder[] = {
    ElementKind::Button,  ElementKind::Option,  ElementKind::Text,   ElementKind::Label,
    ElementKind::VScroll, ElementKind::HScroll, ElementKind::Picture};

// Images (only with an item), then combo boxes and list boxes: the kinds read after the menus.
int findLaterForRead(WindowSystem& ws, int w, std::string_view name, bool withItem);

// The index of the window's menu entry that `name` names, as the value readers find it: a name
// in double quotes against the caption in double quotes, any other name against the id; -1
// when there is none.
int findMenuEntry(const std::vector<MenuItemInfo>& items, std::string_view name) {
    // A quoted name keeps its quotes and is compared with the caption wrapped in quotes, so
    // "\"Open\"" matches an entry captioned Open. The comparison ignores letter case, and the
    // first matching entry wins.
    const bool quoted = !name.empty() && name.front() == '"';
    for (std::size_t i = 0; i < items.size(); ++i)
        if (quoted ? equalsNoCase(name, "\"" + items[i].caption + "\"")
                   : equalsNoCase(name, items[i].id))
            return static_cast<int>(i);
    return -1;
}

// A menu entry of the window: a name in double quotes is compared with the entry's caption in
// double quotes, any other name with the entry's id. Its caption, marks, or "0" without an item.
std::optional<std::string> menuEntryValue(WindowSystem& ws, int w, std::string_view name,
                                          const std::string& item) {
    MenuSystem* ms = ws.menus();
    // nullopt, both without a menu system and without a matching entry, tells elementValue to go
    // on searching the later element kinds.
    if (!ms) return std::nullopt;
    const std::vector<MenuItemInfo> items = ms->items(w);
    const int index = findMenuEntry(items, name);
    if (index < 0) return std::nullopt;
    // A menu entry named without an item reads "0", as elements without a default value do.
    if (item.empty()) return std::string("0");
    // The item is first turned into its platform property name. Visible always reads -1, and an
    // unknown item gives empty text, yet the entry still counts as found.
    const std::string platform = translateElementProperty(item, false).platform;
    if (platform == "Caption") return items[static_cast<std::size_t>(index)].caption;
    if (platform == "Enabled") return std::string(ms->enabled(w, index) ? "-1" : "0");
    if (upper(platform) == "CHECKED") return std::string(ms->checked(w, index) ? "-1" : "0");
    if (platform == "Visible") return std::string("-1");
    return std::string();
}

// Images are found only when an item was given, so a bare name never resolves to an image. Combo
// boxes are tried before list boxes, and 0 means no match.
int findLaterForRead(WindowSystem& ws, int w, std::string_view name, bool withItem) {
    if (withItem)
        if (int e = findElementOfKind(ws, w, ElementKind::Image, name)) return e;
    if (int e = findElementOfKind(ws, w, ElementKind::Combo, name)) return e;
    return findElementOfKind(ws, w, ElementKind::List, name);
}

std::string elementValue(Runtime& rt, WindowSystem& ws, int w, std::string_view r,
                         const Bracket& br) {
    std::string name, item;
    // Index 8 lies just past ".ELEMENT", so ".ELEMENT(OK).TEXT" gives name "OK" and item "TEXT".
    // An unclosed parenthesis takes the whole rest as the name, with no item.
    if (r.size() > 8 && r[8] == '(') {
        const std::size_t close = r.find(')', 9);
        name = std::string(
            r.substr(9, close == std::string_view::npos ? std::string_view::npos : close - 9));
        if (close != std::string_view::npos) {
            const std::size_t dot = r.find('.', close);
            if (dot != std::string_view::npos) item = std::string(r.substr(dot + 1));
        }
    } else {
        // Without parentheses the name is the bracket's parameter in upper case, and the item is
        // whatever follows ".ELEMENT.".
        name = br.upperParameter();
        if (r.size() > 9 && r[8] == '.') item = std::string(r.substr(9));
    }
    // A space splits an item off the name and replaces any item found earlier, so "OK Text"
    // becomes name "OK" and item "TEXT". All spaces are removed from the item.
    if (const std::size_t sp = name.find(' '); sp != std::string::npos) {
        std::string rest = name.substr(sp + 1);
        rest.erase(std::remove(rest.begin(), rest.end(), ' '), rest.end());
        item = upper(rest);
        name.resize(sp);
    }
    name = std::string(trimView(name));
    const WindowFields* f = ws.fields(w);
    if (name == "??")
        name = f ? f->currentElementName : std::string();
    else if (name.empty())
        return f ? f->currentElementName : std::string();
    int e = 0;
    // When an element and a menu entry share a name, the element found through kReadOrder wins.
    // Menu entries are searched only when no such element exists.
    for (ElementKind k : kReadOrder)
        if ((e = findElementOfKind(ws, w, k, name)) != 0) break;
    if (!e) {
        if (auto v = menuEntryValue(ws, w, name, item)) return *v;
        e = findLaterForRead(ws, w, name, !item.empty());
    }
    // A name that resolves to nothing reads as empty text.
    if (!e) return {};
    return readElementItem(rt, ws, w, e, item);
}

bool isElementKey(std::string_view r) {
    // Accepts ".ELEMENT" on its own or followed by a byte no higher than '.', such as '(', '.' or
    // a space. ".ELEMENTEANPOSITION" is rejected because 'E' lies above '.'.
    if (r.size() < 8 || r.substr(0, 8) != ".ELEMENT") return false;
    return r.size() == 8 || static_cast<unsigned char>(r[8]) <= '.';
}

std::string windowItem(Runtime& rt, WindowSystem& ws, int w, std::string_view r,
                       const Bracket& br) {
    const WindowFields* f = ws.fields(w);
    // A window without fields reads as empty text for every key, including .EXISTIERT.
    if (!f) return {};
    // The key and mouse-button values come from the shared UI state, not from window `w`.
    if (r == ".TASTE") return rt.ui->lastKey;
    if (r == ".TASTENCODE") return std::to_string(rt.ui->lastKeyCode);
    if (r == ".UMSCHALT" || r == ".UMSCHALTTASTE") return std::to_string(rt.ui->lastShift);
    if (r == ".MINDESTBREITE") return single(f->minWidth);
    if (r == ".MAXIMALBREITE") return single(f->maxWidth);
    if (r == kMinHeight.view()) return single(f->minHeight);
    if (r == kMaxHeight.view()) return single(f->maxHeight);
    if (r == ".MAUSX" || r == ".MAUSY" || r == ".MAUSXP" || r == ".MAUSYP") {
        double px = 0, py = 0;
        // Outside the inner area every mouse key reads as empty text.
        if (!pointerInWindow(ws, w, px, py)) return {};
        if (r == ".MAUSX") return single(pixelsToMm(px, ws.twipsPerPixelX()));
        if (r == ".MAUSY") return single(pixelsToMm(py, ws.twipsPerPixelY()));
        return std::to_string(roundPixels(r == ".MAUSXP" ? px : py));
    }
    // Without a parameter this reads the colour under the pointer, or "0" when the pointer is
    // outside. With "x;y" in mm it reads at that point. A negative colour from pixelColor is
    // reported as 0.
    if (r == ".FARBE") {
        if (br.parameter.empty()) {
            double px = 0, py = 0;
            if (!pointerInWindow(ws, w, px, py)) return "0";
            const std::int32_t c = ws.pixelColor(w, roundPixels(px), roundPixels(py));
            return std::to_string(c < 0 ? 0 : c);
        }
        double x = 0, y = 0;
        if (!twoNumbers(rt, br.parameter, x, y)) return {};
        const std::int32_t c = ws.pixelColor(w, roundPixels(mmToPixels(x, ws.twipsPerPixelX())),
                                             roundPixels(mmToPixels(y, ws.twipsPerPixelY())));
        return std::to_string(c < 0 ? 0 : c);
    }
    if (r == ".MAUSKNOPF") return std::to_string(rt.ui->lastMouseButton);
    if (r == ".STATUS") return std::to_string(ws.windowState(w));
    if (r == ".ID") return f->name;
    if (r == ".TEXTBREITE" || r == kTextHeight.view()) {
        std::string text(br.parameter);
        // Each \xB6 byte becomes CR LF, so the extent is measured for the text as separate lines.
        replaceAll(text, "\xB6", "\r\n");
        const PixelRect ext = ws.textExtent(w, text);
        return r == ".TEXTBREITE" ? single(pixelsToMm(ext.w, ws.twipsPerPixelX()))
                                  : single(pixelsToMm(ext.h, ws.twipsPerPixelY()));
    }
    if (r == ".AKTIVESELEMENT") {
        const int e = ws.focusedElement(w);
        // With no focused element, or one without an id, the result is empty text.
        return e ? std::string(elementIdOf(ws.tag(e))) : std::string();
    }
    if (r == ".ELEMENTEANPOSITION") {
        double x = 0, y = 0;
        if (br.parameter.empty()) {
            double px = 0, py = 0;
            if (!pointerInWindow(ws, w, px, py)) return {};
            x = pixelsToMm(px, ws.twipsPerPixelX());
            y = pixelsToMm(py, ws.twipsPerPixelY());
        } else if (!twoNumbers(rt, br.parameter, x, y)) {
            return {};
        }
        // A zero-size rectangle with nothing left out turns hitTest into a point query: it lists
        // every element whose rectangle contains the point, edges included.
        return hitTest(ws, w, {x, y, 0, 0}, 0);
    }
    // Only a window that has fields gets this far, so it reads -1; a named window that cannot be
    // found is answered in windowValue.
    if (r == ".EXISTIERT") return "-1";
    if (r == ".SICHTBAR") return ws.isVisible(w) ? "-1" : "0";
    if (isElementKey(r)) return elementValue(rt, ws, w, r, br);
    // "." + a property word.
    const std::string_view word = r.substr(1);
    // Anything else must be a single property word with no further dot, beginning with A–Z or a
    // byte of 0xC0 or above; otherwise it reads as empty text.
    if (word.empty() || word.find('.') != std::string_view::npos) return {};
    const unsigned char first = static_cast<unsigned char>(word.front());
    if (!((first >= 'A' && first <= 'Z') || first >= 0xC0)) return {};
    const auto v = readPropertyByName(rt, w, word);
    return v ? *v : std::string();
}

// Restores the current window when a bracket named another one.
class CurrentWindowGuard {
  public:
    // Stores the current window, or 0 when there is no window system.
    explicit CurrentWindowGuard(WindowSystem* ws) : ws_(ws), saved_(ws ? ws->currentWindow() : 0) {}
    ~CurrentWindowGuard() {
        // Restores the stored window on each way out of the scope, but only if it still exists or
        // was 0, so a window closed during the read is not made current again.
        if (ws_ && (saved_ == 0 || ws_->windowExists(saved_))) ws_->setCurrentWindow(saved_);
    }
    CurrentWindowGuard(const CurrentWindowGuard&) = delete;
    CurrentWindowGuard& operator=(const CurrentWindowGuard&) = delete;

  private:
    WindowSystem* ws_;
    int saved_;
};

std::string windowValue(Runtime& rt, const Bracket& br, bool& stop) {
    const std::string_view k = br.key;
    WindowSystem* ws = rt.windows;
    // For "ANZEIGE(name).rest" the name is taken from ownCaseName when that has the key's length,
    // keeping its letter case, and from the upper-case key otherwise.
    if (k.rfind("ANZEIGE(", 0) == 0) {
        const std::size_t end = k.find(").", 8);
        if (end == std::string_view::npos) {
            // Without ")." there is no item after the window name, so `stop` is set and the result
            // is empty.
            stop = true;
            return {};
        }
        const std::string_view own = br.ownCaseName.size() == k.size() ? br.ownCaseName : k;
        const std::string name(trimView(own.substr(8, end - 8)));
        const std::string_view r = k.substr(end + 1);
        CurrentWindowGuard guard(ws);
        // ActivateWindow makes the named window current so that windowItem reads from it, and the
        // guard puts the previous window back afterwards.
        if (!ActivateWindow(rt, name, false)) {
            // .EXISTIERT on a missing window reads "0" with no error. Any other key raises the
            // error only in mode 0 and reads "?".
            if (r == ".EXISTIERT") return "0";
            if (br.mode == 0) RaiseError(rt, targetWindowMissing(name), kTitleElement, false);
            return "?";
        }
        return windowItem(rt, *ws, ws->currentWindow(), r, br);
    }
    std::string_view r;
    // "ANZEIGE.X" is cut at index 7, which keeps the dot, so the rest is ".X". A key that already
    // starts with '.' is used as it is, and any other key is not a window value.
    if (k.rfind("ANZEIGE.", 0) == 0)
        r = k.substr(7);
    else if (!k.empty() && k.front() == '.')
        r = k;
    else
        return {};
    // Keys without a window name need a current window; without one they read as empty text.
    if (!ws || !ws->currentWindow()) return {};
    return windowItem(rt, *ws, ws->currentWindow(), r, br);
}

// Targets --------------------------------------------------------------------------------------

// A menu entry as an assignment target: its caption, enabled state and check mark by key; an
// entry without a key, like an image, takes nothing. False when the window has no such entry.
bool setMenuEntry(Runtime& rt, WindowSystem& ws, int w, std::string_view name,
                  const std::string& key, std::string_view value) {
    MenuSystem* ms = ws.menus();
    // False lets the caller go on searching the later element kinds.
    if (!ms || name.empty()) return false;
    const int index = findMenuEntry(ms->items(w), name);
    if (index < 0) return false;
    // An entry named without a key takes the assignment and changes nothing.
    if (key.empty()) return true;
    // The key is put in upper case before translation. Enabled and the check mark take any nonzero
    // computed value as on, and an unknown key is consumed silently.
    const std::string platform = translateElementProperty(upper(key), false).platform;
    if (platform == "Caption")
        ms->setCaption(w, index, value);
    else if (platform == "Enabled")
        ms->setEnabled(w, index, Rechne(rt, value) != 0);
    else if (upper(platform) == "CHECKED")
        ms->setChecked(w, index, Rechne(rt, value) != 0);
    return true;
}

void setElementTarget(Runtime& rt, WindowSystem& ws, int w, std::string_view r, const Target& t) {
    // ".ELEMENT(id)[.KEY]", ".ELEMENT[.KEY] id"
    std::string id, key;
    // A parenthesis that is never closed drops the assignment.
    if (r.size() > 8 && r[8] == '(') {
        const std::size_t close = r.find(')', 9);
        if (close == std::string_view::npos) return;
        // The id in its own letter case where the name still has it.
        id = std::string(r.substr(9, close - 9));
        const std::size_t dot = r.find('.', close);
        if (dot != std::string_view::npos) key = std::string(r.substr(dot + 1));
    } else {
        // Without parentheses the id comes from the target's parameter.
        id = std::string(t.parameter);
        if (r.size() > 9 && r[8] == '.') key = std::string(r.substr(9));
    }
    id = std::string(trimView(id));
    if (id == "??") id = ws.fields(w) ? ws.fields(w)->buttonId : std::string();
    // Menu entries come between the images and the lists.
    static constexpr ElementKind kBeforeMenus[] = {ElementKind::Button, ElementKind::Option,
                                                   ElementKind::Text, ElementKind::Label,
                                                   ElementKind::Image};
    // Scroll bars and picture boxes are searched only after the menus, and combo boxes before list
    // boxes.
    static constexpr ElementKind kAfterMenus[] = {ElementKind::Combo, ElementKind::List,
                                                  ElementKind::HScroll, ElementKind::VScroll,
                                                  ElementKind::Picture};
    int e = 0;
    for (ElementKind k : kBeforeMenus)
        if ((e = findElementOfKind(ws, w, k, id)) != 0) break;
    // When no earlier kind matches and the id names a menu entry, the entry takes the assignment
    // and the later kinds are not searched.
    if (!e && setMenuEntry(rt, ws, w, id, key, t.value)) return;
    if (!e)
        for (ElementKind k : kAfterMenus)
            if ((e = findElementOfKind(ws, w, k, id)) != 0) break;
    if (!e) return;
    // Lists try their own target keys first, and a key they reject falls back to the general
    // property setter. Both paths return here.
    if ((ws.kind(e) == ElementKind::List || ws.kind(e) == ElementKind::Combo) && ws.lists()) {
        if (!setListTarget(rt, *ws.lists(), e, key, t.value))
            setPropertyByName(rt, e, key, t.value);
        return;
    }
    if (!key.empty()) {
        setPropertyByName(rt, e, key, t.value);
        return;
    }
    // Without a key the element's main value is set. Buttons store 1 for any nonzero number,
    // options store -1, text boxes take Text, labels take Caption and scroll bars take the
    // computed number.
    switch (ws.kind(e)) {
        case ElementKind::Button:
            ws.setProperty(e, "Value", PropertyValue::num(Rechne(rt, t.value) != 0 ? 1 : 0));
            break;
        case ElementKind::Option:
            ws.setProperty(e, "Value", PropertyValue::num(Rechne(rt, t.value) != 0 ? -1 : 0));
            break;
        case ElementKind::Text:
            ws.setProperty(e, "Text", PropertyValue::str(std::string(t.value)));
            break;
        case ElementKind::Label:
            ws.setProperty(e, "Caption", PropertyValue::str(std::string(t.value)));
            break;
        case ElementKind::VScroll:
        case ElementKind::HScroll:
            ws.setProperty(e, "Value", PropertyValue::num(Rechne(rt, t.value)));
            break;
        default:
            break;  // images and picture boxes need a key
    }
}

bool setWindowItem(Runtime& rt, WindowSystem& ws, int w, std::string_view r, const Target& t) {
    WindowFields* f = ws.fields(w);
    // Without fields nothing changes, but true still reports the assignment as handled.
    if (!f) return true;
    const auto num = [&] { return Rechne(rt, t.value); };
    if (r == ".ID") {
        // .ID does not rename `w`. It makes the window whose name is the value current and then
        // active.
        if (ActivateWindow(rt, trimView(t.value), false)) ws.activate(ws.currentWindow());
    } else if (r == ".HOTKEY") {
        // "key;modifiers", each a number; key 0 removes the hotkey.
        const std::string_view v = t.value;
        const std::size_t semi = v.find(';');
        const double key = Rechne(rt, v.substr(0, semi));
        const double mods = semi == std::string_view::npos ? 0 : Rechne(rt, v.substr(semi + 1));
        // Rounded values are masked to 8 and 4 bits, so a key of 321 becomes 321 & 0xFF = 65.
        // Non-finite numbers become 0.
        const int k = std::isfinite(key) ? static_cast<int>(std::lround(key)) & 0xFF : 0;
        const int m = std::isfinite(mods) ? static_cast<int>(std::lround(mods)) & 0xF : 0;
        const auto& hook = rt.input->hooks.setHotkey;
        const bool registered = hook && hook(w, k, m);
        // The fields are fetched again after the hook. The atom mark is set to 1 only for a
        // nonzero key that the hook registered.
        f = ws.fields(w);
        if (f) f->hotkeyAtom = k != 0 && registered ? 1 : 0;
    } else if (r == ".ANIMIEREN") {
        // The value holds the animation flags, the parameter the duration (200 ms by default).
        const double flags = num();
        const double ms = t.parameter.empty() ? 200.0 : Rechne(rt, t.parameter);
        // Clamping to ±2e9 keeps the int cast in range, and a negative duration becomes 0.
        const auto whole = [](double v) {
            return std::isfinite(v) ? static_cast<int>(std::clamp(std::nearbyint(v), -2.0e9, 2.0e9))
                                    : 0;
        };
        ws.animate(w, whole(flags), std::max(whole(ms), 0));
    } else if (r == ".INTASKLEISTE") {
        ws.setTaskbarButton(w, num() != 0);
    } else if (r == ".TOOLFENSTER") {
        ws.setToolWindow(w, num() != 0);
    } else if (r == ".MINDESTBREITE" || r == ".MAXIMALBREITE" || r == kMinHeight.view() ||
               r == kMaxHeight.view()) {
        double v = num();
        // Negative or non-finite limits become 0. Every limit change also sets the window's
        // SizeLimits property to 1.
        if (!std::isfinite(v) || v < 0) v = 0;
        (r == ".MINDESTBREITE"    ? f->minWidth
         : r == ".MAXIMALBREITE"  ? f->maxWidth
         : r == kMinHeight.view() ? f->minHeight
                                  : f->maxHeight) = v;
        ws.setProperty(w, "SizeLimits", PropertyValue::num(1));
    } else if (r == ".BLINKEN") {
        // The count is clamped to -1..1000 before it is passed on.
        ws.flash(w, static_cast<int>(std::clamp(num(), -1.0, 1000.0)));
    } else if (r == ".STATUS") {
        const double s = num();
        // Only exactly 0, 1 or 2 change the state, so 1.5 or 3 is ignored without an error.
        if (s == 0 || s == 1 || s == 2) ws.setWindowState(w, static_cast<int>(s));
    } else if (r == ".TITEL") {
        ws.setCaption(w, t.value);
    } else if (isElementKey(r)) {
        setElementTarget(rt, ws, w, r, t);
    } else {
        const std::string_view word = r.substr(1);
        // An empty key or one with a further dot is not a window target, and false reports that.
        if (word.empty() || word.find('.') != std::string_view::npos) return false;
        setPropertyByName(rt, w, word, t.value);
        // The property list of EIGENSCHAFTEN and the special names go through the setter;
        // lengths of the window table are millimetres here.
    }
    return true;
}

bool windowTarget(Runtime& rt, const Target& t) {
    const std::string_view k = t.key;
    WindowSystem* ws = rt.windows;
    if (k.rfind("ANZEIGE(", 0) == 0) {
        // Here only ')' is sought, not ")."; the next lines check what follows it.
        const std::size_t close = k.find(')', 8);
        if (close == std::string_view::npos) return false;
        // trimmedName is used when it reaches at least to the ')', which keeps the name's letter
        // case.
        const std::string_view own =
            t.trimmedName.size() >= close ? t.trimmedName : std::string_view(k);
        std::string name(trimView(own.substr(8, close - 8)));
        const std::string_view r = k.substr(close + 1);
        // The rest must start with '.', and only element keys may hold a second dot.
        if (r.empty() || r.front() != '.') return false;
        if (r.find('.', 1) != std::string_view::npos && !isElementKey(r)) return false;
        // A missing window raises the error, but true consumes the assignment. No guard is used
        // here, so the named window stays current afterwards.
        if (!ActivateWindow(rt, name, false)) {
            RaiseError(rt, targetWindowMissing(name), kTitleSet, false);
            return true;
        }
        return setWindowItem(rt, *ws, ws->currentWindow(), r, t);
    }
    std::string_view r;
    if (k.rfind("ANZEIGE.", 0) == 0)
        r = k.substr(7);
    else if (!k.empty() && k.front() == '.')
        r = k;
    else
        return false;
    if (r.find('.', 1) != std::string_view::npos && !isElementKey(r)) return false;
    // A rest without a named window needs a current window.
    if (!ws || !ws->currentWindow()) return false;
    return setWindowItem(rt, *ws, ws->currentWindow(), r, t);
}

bool setActiveWindowTarget(Runtime& rt, const Target& t) {
    // The value names the window to activate. Even when no window matches, the target reports
    // true.
    if (ActivateWindow(rt, trimView(t.value), false) && rt.windows)
        rt.windows->activate(rt.windows->currentWindow());
    return true;
}

// AKTIVESFENSTER: the name of the display window that is the application's active window; ""
// when the active window is none of them (a dialog, another program, nothing shown).
std::string activeWindowName(Runtime& rt, const Bracket&) {
    WindowSystem* ws = rt.windows;
    if (!ws) return {};
    // Returns the name of the first visible window, in windowList order, whose IsActiveWindow
    // property is nonzero.
    for (int w : ws->windowList()) {
        if (!ws->isVisible(w)) continue;
        const auto active = ws->property(w, "IsActiveWindow");
        const WindowFields* f = ws->fields(w);
        if (active && active->number != 0 && f) return f->name;
    }
    return {};
}

bool setAnimationInterval(Runtime& rt, const Target& t) {
    const double v = Rechne(rt, t.value);
    // Values outside 10..200 are ignored silently. Fractions are cut, so 33.7 becomes 33, and the
    // change is then announced through animationIntervalChanged.
    if (v >= 10 && v <= 200) {
        rt.ui->animationIntervalMs = static_cast<int>(v);
        animationIntervalChanged(rt);
    }
    return true;
}

}  // namespace

void registerWindowSpecialNames(SpecialRegistry& r) {
    r.windowValue = windowValue;
    r.windowTarget = windowTarget;
    r.addTarget("AKTIVESFENSTER", setActiveWindowTarget);
    r.addBuiltin("AKTIVESFENSTER", activeWindowName);
    r.addTarget("ANIMATIONSINTERVALL", setAnimationInterval);
}

}  // namespace orbek
