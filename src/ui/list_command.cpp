// The list command `Liste`: creates, fills, sorts, selects, deletes and restyles the list boxes
// and combo boxes of a display window.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/file_attributes.h"
#include "platform/find_entries.h"
#include "ui/event_block.h"
#include "ui/list_fill.h"
#include "ui/list_system.h"
#include "ui/list_values.h"
#include "ui/property_names.h"
#include "ui/units.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"
#include "vars/subst.h"

namespace orbek {

namespace {

constexpr std::string_view kTitleList = "Liste";
// The text whose width sets the unit of the tab stops (option J).
constexpr std::string_view kTabMeasure = "2WwW";
// Tab stops are given in units of 1350 / (twips width of kTabMeasure).
constexpr double kTabScale = 1350.0;

// Any NaN or infinite result of Rechne becomes the fallback, so a bad expression in X, Y, W, H or
// O turns into that fallback (0 at every call here).
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

int wholeNumber(double v) {
    if (!std::isfinite(v)) return 0;
    // Rounds with the current rounding mode (to nearest, ties to even by default, so 2.5 gives 2)
    // and clamps to ±2147483647 before the cast, so a huge value cannot overflow the int; NaN and
    // infinity give 0.
    return static_cast<int>(std::clamp(std::nearbyint(v), -2147483647.0, 2147483647.0));
}

// Collects every option of one call before the list is touched; each have* flag tells an option
// that was given apart from its default value.
struct ListRequest {
    std::string id;
    bool haveId = false;
    bool haveX = false, haveY = false;
    double x = 0, y = 0, w = 0, h = 0;
    bool centre = false, combo = false, multi = false, disabled = false, invisible = false;
    bool flat = false, clearFirst = false, files = false, folders = false, noSelection = false;
    bool selectAll = false, remove = false;
    ListFillOptions fill;
    std::string select;  // A
    bool haveSelect = false;
    int removeAt = 0;  // E
    std::string tabStops;
    bool haveTabs = false;
    double scrollWidth = 0;
    bool haveScrollWidth = false;
    std::string toolTip;
    bool haveToolTip = false;
    std::string container;
    bool haveContainer = false;
    std::string propertyList;
    bool havePropertyList = false;
};

// The window's inner size in millimetres, the unit of X, Y, W and H; negative positions and sizes
// count back from it.
double innerWidthMm(WindowSystem& ws, int w) {
    return pixelsToMm(ws.innerRect(w).w, ws.twipsPerPixelX());
}
double innerHeightMm(WindowSystem& ws, int w) {
    return pixelsToMm(ws.innerRect(w).h, ws.twipsPerPixelY());
}

// A size from W or H: between 0 and 3 it becomes 2.
double listSize(double v) { return v > 0 && v < 3 ? 2 : v; }

// The names that the masks of R and V list, in the order the file system gives them.
std::vector<std::string> folderEntries(std::string_view masks, bool files, bool folders) {
    std::vector<std::string> out;
    std::string folder;  // a mask without a folder uses the folder of the one before
    std::size_t b = 0;
    // The bound b <= size lets the piece after the last ';' (or the whole text without one) be
    // handled; empty pieces are skipped.
    while (b <= masks.size()) {
        std::size_t e = masks.find(';', b);
        if (e == std::string_view::npos) e = masks.size();
        const std::string_view piece = trimView(masks.substr(b, e - b));
        b = e + 1;
        if (piece.empty()) continue;
        std::string_view pattern = piece;
        // The last slash or backslash splits folder from pattern; without one, a "C:" prefix is
        // taken as the folder. For "C:\a\*.txt;*.log" the second mask searches "C:\a\*.log".
        if (const std::size_t sep = piece.find_last_of("\\/"); sep != std::string_view::npos) {
            folder = std::string(piece.substr(0, sep + 1));
            pattern = piece.substr(sep + 1);
        } else if (piece.size() >= 2 && piece[1] == ':') {
            folder = std::string(piece.substr(0, 2));
            pattern = piece.substr(2);
        }
        // A mask that names only a folder lists everything in it.
        if (pattern.empty()) pattern = "*";
        // Folders come with "..", as the directory search lists it (never "." itself).
        if (folders) out.emplace_back("..");
        const int mask = folders ? winattr::Folder : 0;
        for (const FoundEntry& en : findEntries(folder + std::string(pattern), mask)) {
            const bool isFolder = (en.attributes & winattr::Folder) != 0;
            if (isFolder ? !folders : !files) continue;
            out.push_back(en.name);
        }
    }
    return out;
}

// Tab stops "a;b;c" in the unit of kTabMeasure, as dialog units for the list.
std::vector<int> tabStops(Runtime& rt, ListSystem& ls, int e, std::string_view text) {
    // The width of kTabMeasure in twips is the tab unit; with no width, no tab stops are set.
    const double twips = ls.textWidthPx(e, kTabMeasure) * rt.windows->twipsPerPixelX();
    std::vector<int> out;
    if (twips <= 0) return out;
    std::size_t b = 0;
    while (b <= text.size()) {
        std::size_t semi = text.find(';', b);
        if (semi == std::string_view::npos) semi = text.size();
        const std::string_view piece = text.substr(b, semi - b);
        b = semi + 1;
        if (trimView(piece).empty()) continue;
        // Each stop is value * 1350 / twips: with kTabMeasure 900 twips wide, a stop of 6 gives 9
        // dialog units.
        out.push_back(wholeNumber(Rechne(rt, piece) * kTabScale / twips));
    }
    return out;
}

void addEntries(Runtime& rt, ListSystem& ls, int e, const ListRequest& req,
                const std::string& text) {
    // With R or V the text holds file masks; otherwise each line of the text is one entry.
    const std::vector<std::string> added =
        req.files || req.folders ? folderEntries(text, req.files, req.folders) : listLines(text);
    if (added.empty()) return;
    std::vector<ListEntry> old = ls.entries(e);
    std::vector<std::string> oldTexts;
    oldTexts.reserve(old.size());
    for (const ListEntry& en : old) oldTexts.push_back(en.text);
    // planListFill works on the texts alone; ReadNumber gives the value that T sorts by.
    const std::vector<int> order =
        planListFill(oldTexts, added, req.fill, [](std::string_view s) { return ReadNumber(s); });
    // Few new entries go in one by one; many replace the whole list at once.
    const std::size_t fresh = order.size() - old.size();
    // Few new entries (at most 64, or fewer than a quarter of the old count) are inserted singly.
    // Going through order by rising position i keeps every earlier position correct, since all
    // entries before i are already in place. For 100 old and 1000 new entries the whole list is
    // rebuilt instead.
    if (fresh <= 64 || fresh * 4 < old.size()) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] < 0)
                ls.insert(e, static_cast<int>(i), added[static_cast<std::size_t>(-order[i] - 1)]);
        return;
    }
    const int oldCurrent = ls.current(e);
    int current = -1;
    std::vector<ListEntry> all;
    all.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int v = order[i];
        if (v >= 0) {
            // The old current entry is followed to its new position so that replaceAll keeps it
            // current.
            if (v == oldCurrent) current = static_cast<int>(i);
            // Old entries keep their item data and selection marks; new ones get data 0 and no
            // mark.
            all.push_back(std::move(old[static_cast<std::size_t>(v)]));
        } else {
            all.push_back({added[static_cast<std::size_t>(-v - 1)], 0, false});
        }
    }
    ls.replaceAll(e, all, current);
}

// Parses the options first, then finds or creates the list and applies them in a fixed order:
// container, look, position, entries, selection, removal, visibility, scroll width, property list.
void listCommand(Runtime& rt, std::string& parameter) {
    EventBlock block(rt);
    std::string text = parameter, options;
    // After the split, text holds the list content and options holds the option letters read
    // below.
    SplitLineO(text, options, true);
    text = DoSubst(rt, text, 0);
    // The marker byte becomes CR LF, so listLines breaks the text into lines at it.
    replaceAll(text, "\xB6", "\r\n");
    if (rt.programEnded) return;
    WindowSystem* ws = windowSystem(rt);
    if (!ws || !ws->lists()) return;
    ListSystem& ls = *ws->lists();

    ListRequest req;
    bool found = false;
    // Option 7 names the container; only the part before the first dot must be an existing window,
    // which becomes active.
    const std::string target = GetSingleOption(rt, options, '7', found);
    if (found && !trimView(target).empty()) {
        std::string name(trimView(target));
        if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
        if (!ActivateWindow(rt, name, false)) {
            RaiseError(rt, targetWindowMissing(name), kTitleList, false);
            return;
        }
        req.haveContainer = true;
        req.container = target;
    }
    // Without a current window, the window of the empty name is used, and it is created when
    // missing.
    int w = currentWindow(rt);
    if (!w) {
        w = ws->findWindow("");
        if (!w) w = createDisplayWindow(rt, *ws, "");
        ws->setCurrentWindow(w);
    }

    char letter = 0;
    std::string raw;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, raw, pos)) {
        // Each option value first passes through DoSubst or Rechne, so the window and the program
        // state are checked again before every option.
        if (!ws->windowExists(w) || rt.programEnded) return;
        // Option 7 was read above and is not handled again here.
        if (letter == '7') continue;
        std::string value = DoSubst(rt, raw, 0);
        replaceAll(value, "\xB6", "\r\n");
        switch (letter) {
            case 'I':
                req.id = value;
                req.haveId = true;
                break;
            case 'X':
            case 'Y': {
                const bool isX = letter == 'X';
                double v = finiteOr(Rechne(rt, value), 0);
                // A negative position counts back from the far edge: X -30 in a window 200 mm wide
                // gives 170.
                if (v < 0) v += isX ? innerWidthMm(*ws, w) : innerHeightMm(*ws, w);
                (isX ? req.x : req.y) = v;
                (isX ? req.haveX : req.haveY) = true;
                break;
            }
            case 'W':
            case 'H': {
                const bool isW = letter == 'W';
                double v = finiteOr(Rechne(rt, value), 0);
                // A negative size is the room left after the position minus its amount: width 200,
                // X 20, W -10 gives 170. Only an X or Y given before W or H counts here.
                if (v < 0) v += isW ? innerWidthMm(*ws, w) - req.x : innerHeightMm(*ws, w) - req.y;
                (isW ? req.w : req.h) = listSize(v);
                break;
            }
            case 'Z':
                req.centre = true;
                break;
            case 'C':
                req.combo = true;
                break;
            case 'M':
                req.multi = true;
                break;
            case 'D':
                req.disabled = true;
                break;
            case 'P':
                req.invisible = true;
                break;
            case '2':
                req.flat = true;
                break;
            case 'L':
                req.clearFirst = true;
                break;
            case 'S':
                req.fill.alphabetic = true;
                break;
            case 'T':
                req.fill.numeric = true;
                break;
            case '3':
                req.fill.descending = true;
                break;
            case 'U':
                req.fill.unique = true;
                break;
            case 'B':
                // B below 1 becomes 0, which planListFill treats as no fixed position.
                req.fill.insertAt = std::max(0, wholeNumber(Rechne(rt, value)));
                break;
            case 'R':
                req.files = true;
                break;
            case 'V':
                req.folders = true;
                break;
            case 'N':
                req.noSelection = true;
                break;
            case 'A':
                req.select = value;
                req.haveSelect = true;
                break;
            case 'K':
                req.selectAll = true;
                break;
            case 'E':
                req.removeAt = wholeNumber(Rechne(rt, value));
                break;
            case 'J':
                req.tabStops = value;
                req.haveTabs = true;
                break;
            case 'O':
                req.scrollWidth = finiteOr(Rechne(rt, value), 0);
                req.haveScrollWidth = true;
                break;
            case '?':
                req.toolTip = value;
                req.haveToolTip = true;
                break;
            case '+':
                req.propertyList = value;
                req.havePropertyList = true;
                break;
            case '1':
                req.remove = true;
                break;
            default:
                break;  // letters not listed are ignored
        }
    }
    if (!ws->windowExists(w)) return;

    int e = findList(*ws, w, req.id);
    const bool isNew = e == 0;
    if (isNew) {
        // Removing a list that does not exist does nothing.
        if (req.remove) return;
        e = ws->createElement(w, req.combo ? ElementKind::Combo : ElementKind::List);
        if (!e) return;
        ws->setProperty(e, "Visible", PropertyValue::num(0));
        ws->setProperty(e, "TabIndex", PropertyValue::num(32000));
    } else if (req.remove) {
        // The list is hidden and its tag cleared before it is deleted.
        ws->setProperty(e, "Visible", PropertyValue::num(0));
        ws->setTag(e, "");
        ws->deleteElement(e);
        return;
    }
    const bool combo = ls.isCombo(e);
    std::string id = req.id;
    // Without I, the id is the number of elements of the same kind in the window.
    if (id.empty()) {
        // The list's number among the lists of its kind in the window.
        int n = 0;
        for (int other : ws->elements(w))
            if (ws->kind(other) == ws->kind(e)) ++n;
        id = std::to_string(n);
    }
    if (req.haveContainer) SetToContainer(rt, e, req.container);
    // The element is checked again after SetToContainer before anything else is set on it.
    if (!ws->elementExists(e)) return;

    ls.setFlat(e, req.flat);
    // The tooltip is cleared on every call and set again only when ? is given.
    ws->setProperty(e, "ToolTipText", PropertyValue::str({}));
    std::string tag = id;
    // The M mark goes into the tag even for a combo box, but multiple choice is switched on only
    // for list boxes.
    if (req.multi) (tag += kTagMark) += 'M';
    ls.setMultiChoice(e, req.multi && !combo);
    if (req.haveTabs) ls.setTabStops(e, tabStops(rt, ls, e, req.tabStops));
    ws->setTag(e, tag);
    if (req.haveToolTip) ws->setProperty(e, "ToolTipText", PropertyValue::str(req.toolTip));

    MmRect r = ws->elementRect(e);
    // W 0 keeps the current width, and a size still negative becomes 0. H is ignored for combo
    // boxes.
    if (req.w != 0) r.w = std::max(req.w, 0.0);
    if (req.h > 0 && !combo) r.h = req.h;
    // Z centres only the axes that X and Y leave open, using the final size: width 50 in a window
    // 200 wide puts X at 75.
    if (req.centre) {
        if (!req.haveX) {
            req.x = (innerWidthMm(*ws, w) - r.w) / 2;
            req.haveX = true;
        }
        if (!req.haveY) {
            req.y = (innerHeightMm(*ws, w) - r.h) / 2;
            req.haveY = true;
        }
    }
    if (req.haveX) r.x = req.x;
    if (req.haveY) r.y = req.y;
    ws->setElementRect(e, r);
    // Enabled and Visible take -1 for on and 0 for off.
    ws->setProperty(e, "Enabled", PropertyValue::num(req.disabled ? 0 : -1));

    if (req.clearFirst) ls.clear(e);
    // With R or V and empty text nothing is added; an empty plain text adds one empty entry, as
    // listLines makes one.
    if (!(req.files || req.folders) || !trimView(text).empty()) addEntries(rt, ls, e, req, text);

    const bool multiList = req.multi && !combo;
    // N clears the marks only in a multiple choice list; every list loses its current entry.
    if (req.noSelection) {
        if (multiList) ls.clearSelection(e);
        ls.setCurrent(e, -1);
    }
    // A takes positions from 1 separated by ';', such as "2;5"; positions out of range are
    // skipped, each hit becomes current (the last one stays so), and list boxes also mark it.
    if (req.haveSelect) {
        std::size_t b = 0;
        const std::string& s = req.select;
        while (b <= s.size()) {
            std::size_t semi = s.find(';', b);
            if (semi == std::string::npos) semi = s.size();
            const std::string_view piece = std::string_view(s).substr(b, semi - b);
            b = semi + 1;
            if (trimView(piece).empty()) continue;
            const int p = wholeNumber(Rechne(rt, piece));
            if (p < 1 || p > ls.count(e)) continue;
            ls.setCurrent(e, p - 1);
            if (!combo) ls.setSelected(e, p - 1, true);
        }
    } else if (req.selectAll && multiList) {
        for (int i = 0, n = ls.count(e); i < n; ++i) ls.setSelected(e, i, true);
    }
    if (req.removeAt >= 1 && req.removeAt <= ls.count(e)) ls.remove(e, req.removeAt - 1);
    ws->setProperty(e, "Visible", PropertyValue::num(req.invisible ? 0 : -1));
    if (req.haveScrollWidth) {
        // A negative O sizes the scroll width to the widest entry plus 4 pixels; otherwise O is
        // millimetres converted to pixels.
        const int px = req.scrollWidth < 0
                           ? ls.widestEntryPx(e) + 4
                           : roundPixels(mmToPixels(req.scrollWidth, ws->twipsPerPixelX()));
        ls.setScrollWidth(e, px);
    }
    // Only a newly created list is raised; the property list is applied last, over everything set
    // before.
    if (isNew) ws->raiseElement(e);
    if (req.havePropertyList) applyPropertyList(rt, e, req.propertyList);
}

}  // namespace

// Binds the command name Liste to listCommand.
void registerListCommand(CommandTable& table) { table.add(cmd::Liste, listCommand); }

}  // namespace orbek
