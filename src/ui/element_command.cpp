// The element command `Element`: create, change, focus and delete the elements of a window.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/text.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/get_picture.h"
#include "ui/property_names.h"
#include "ui/units.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"
#include "vars/subst.h"

namespace orbek {

namespace {

// Events stay blocked while the command builds or changes elements.
class EventBlock {
  public:
    // Saves the runtime's previous EventsBlocked value and sets the flag. The destructor writes
    // the saved value back, so every early return in element() leaves the flag as it was found.
    // Copying is deleted so only one object restores the flag.
    explicit EventBlock(Runtime& rt) : rt_(rt), was_(rt.EventsBlocked) { rt.EventsBlocked = true; }
    ~EventBlock() { rt_.EventsBlocked = was_; }
    EventBlock(const EventBlock&) = delete;
    EventBlock& operator=(const EventBlock&) = delete;

  private:
    Runtime& rt_;
    bool was_;
};

// Rechne can yield NaN or infinity. This replaces those with the option's default, e.g.
// finiteOr(NAN, -100000) gives -100000, so no non-finite size or limit reaches the window system.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Everything the options said.
struct ElementRequest {
    std::string id;
    bool haveId = false;
    // Kind letters seen; the first of L, T, B, P, 1, 2, 9 wins, then the button kinds.
    bool kindL = false, kindT = false, kindB = false, kindP = false, kind1 = false, kind2 = false,
         kind9 = false, kindK = false;
    bool disabled = false, invisible = false, isDefault = false, cancel = false, checked = false;
    bool multiLine = false, scrollBar = false, selectAll = false, digitsOnly = false;
    bool border = false, centre = false;
    bool haveX = false, haveY = false, haveW = false, haveH = false;
    double x = 0, y = 0, w = 0, h = 0;
    // The Picture back colour and the Option/check-button colour test color != 0 rather than
    // haveColor, so an F value of 0 falls back to the window's back colour in those places.
    std::int32_t color = 0;
    bool haveColor = false;
    int maxLength = 0;
    int alignment = 0;
    // These defaults lie outside the -32768 … 32767 range tested when the scroll bar is set, so
    // Min and Max stay untouched unless options 3 and 4 are given.
    double minimum = -100000, maximum = 100000, largeChange = 1;
    bool haveToolTip = false;
    std::string toolTip;
    std::string buttonPicture;
    bool havePicture = false;
    std::string container;
    bool havePropertyList = false;
    std::string propertyList;
    bool remove = false;

    // Counts K as well, so a check button is never treated as a standard button.
    bool anyKindLetter() const {
        return kindL || kindT || kindB || kindP || kind1 || kind2 || kind9 || kindK;
    }
    // The first letter set in this order decides the kind: "L" and "T" together give a Label. With
    // no kind letter, or only K, the result is a Button.
    ElementKind kind() const {
        if (kindL) return ElementKind::Label;
        if (kindT) return ElementKind::Text;
        if (kindB) return ElementKind::Image;
        if (kindP) return ElementKind::Option;
        if (kind1) return ElementKind::VScroll;
        if (kind2) return ElementKind::HScroll;
        if (kind9) return ElementKind::Picture;
        return ElementKind::Button;
    }
};

void setNum(WindowSystem& ws, int e, std::string_view name, double v) {
    ws.setProperty(e, name, PropertyValue::num(v));
}
void setText(WindowSystem& ws, int e, std::string_view name, std::string v) {
    ws.setProperty(e, name, PropertyValue::str(std::move(v)));
}

double innerWidthMm(WindowSystem& ws, int w) {
    return pixelsToMm(ws.innerRect(w).w, ws.twipsPerPixelX());
}
double innerHeightMm(WindowSystem& ws, int w) {
    return pixelsToMm(ws.innerRect(w).h, ws.twipsPerPixelY());
}

// Falls back to 0xFFFFFF when the window has no BackColor property.
std::int32_t windowBackColor(WindowSystem& ws, int w) {
    const auto v = ws.property(w, "BackColor");
    return v ? static_cast<std::int32_t>(v->number) : 0xFFFFFF;
}

// The text field made last before the new one (the next lower index).
int previousTextField(WindowSystem& ws, int w, int self) {
    int prev = 0;
    for (int e : ws.elements(w)) {
        if (e == self) break;
        if (ws.kind(e) == ElementKind::Text) prev = e;
    }
    return prev;
}

}  // namespace

// `SetToContainer`: "window" or "window.id" of a picture box in the current window.
void SetToContainer(Runtime& rt, int e, std::string_view target) {
    // Without a dot, an element in another window is moved into the current window, and otherwise
    // its container is cleared. With a dot, only the id after the dot is used and looked up as a
    // picture box of the current window. The caller has already activated the named window. A
    // missing box, or the element itself as box, leaves everything unchanged.
    WindowSystem* ws = rt.windows;
    if (!ws || trimView(target).empty()) return;
    const std::size_t dot = target.find('.');
    if (dot == std::string_view::npos) {
        const int w = currentWindow(rt);
        if (w && ws->windowOf(e) != w)
            ws->moveToWindow(e, w);
        else
            ws->setContainer(e, 0);
        return;
    }
    const int w = currentWindow(rt);
    const int box =
        findElementOfKind(*ws, w, ElementKind::Picture, trimView(target.substr(dot + 1)));
    if (!box || box == e) return;
    if (ws->windowOf(e) != w) ws->moveToWindow(e, w);
    ws->setContainer(e, box);
}

namespace {

void element(Runtime& rt, std::string& parameter) {
    EventBlock block(rt);
    // The text before the options is substituted and each \xB6 character becomes a CRLF line break
    // before any option is read.
    std::string text = parameter, options;
    SplitLineO(text, options, true);
    text = DoSubst(rt, text, 0);
    replaceAll(text, "\xB6", "\r\n");
    if (rt.programEnded) return;
    bool found = false;
    // The value of option '!' is appended to the options, so its contents are parsed as further
    // options by the loop below. For that reason the loop does not substitute '!' itself.
    const std::string more = GetSingleOption(rt, options, '!', found);
    if (found) options += more;

    WindowSystem* ws = windowSystem(rt);
    if (!ws) return;
    ElementRequest req;
    bool haveTarget = false;
    req.container = GetSingleOption(rt, options, '7', haveTarget);
    replaceAll(req.container, "\xB6", "\r\n");
    if (haveTarget && !trimView(req.container).empty()) {
        std::string name(trimView(req.container));
        // Only the window part before the dot is activated here. The id part is resolved by
        // SetToContainer at the very end.
        if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
        if (!ActivateWindow(rt, name, false)) {
            RaiseError(rt, targetWindowMissing(name), kTitleElement, false);
            return;
        }
    }
    // With no current window, the unnamed window is used, and it is created if it does not exist
    // yet.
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
        // Substitution and Rechne run program code that may close the window, so its existence is
        // checked again for each option.
        if (!ws->windowExists(w)) return;
        std::string value;
        if (letter != '!' && letter != '7') {
            value = DoSubst(rt, raw, 0);
            replaceAll(value, "\xB6", "\r\n");
        }
        if (rt.programEnded) return;
        switch (letter) {
            case 'X':
            case 'Y': {
                const bool x = letter == 'X';
                double v = finiteOr(Rechne(rt, value), 0);
                // A negative value counts back from the inner edge. X=-20 in a window 150 mm wide
                // gives 130.
                if (v < 0) v += x ? innerWidthMm(*ws, w) : innerHeightMm(*ws, w);
                (x ? req.x : req.y) = v;
                (x ? req.haveX : req.haveY) = true;
                break;
            }
            case 'W':
            case 'H': {
                const bool x = letter == 'W';
                double v = finiteOr(Rechne(rt, value), 0);
                // A negative size is taken from the space left after the position. With X=30,
                // W=-10 and an inner width of 150, the width is 150-30-10=110. This only works if
                // X came before W.
                if (v < 0) v += x ? innerWidthMm(*ws, w) - req.x : innerHeightMm(*ws, w) - req.y;
                (x ? req.w : req.h) = v;
                (x ? req.haveW : req.haveH) = true;
                break;
            }
            case 'I':
                req.id = value == "??" && ws->fields(w) ? ws->fields(w)->buttonId : value;
                req.haveId = true;
                break;
            case 'G':
                if (req.haveId) {
                    if (const int e = findElementById(*ws, w, req.id)) {
                        if (ws->isVisible(w)) ws->focusElement(e);
                        return;
                    }
                }
                break;
            case 'A':
                req.disabled = true;
                break;
            case 'U':
                req.invisible = true;
                break;
            case 'D':
                req.isDefault = true;
                break;
            case 'C':
            // C and O both set cancel. For a text field this becomes Locked.
            case 'O':
                req.cancel = true;
                break;
            case 'V':
                req.checked = true;
                break;
            case 'M':
                req.multiLine = true;
                break;
            case 'S':
                req.scrollBar = true;
                break;
            case 'N':
                req.selectAll = true;
                break;
            case 'R':
                req.digitsOnly = true;
                break;
            case 'J':
                req.border = true;
                break;
            case 'Z':
                req.centre = true;
                break;
            case 'L':
                req.kindL = true;
                break;
            case 'T':
                req.kindT = true;
                break;
            case 'B':
                req.kindB = true;
                break;
            case 'P':
                req.kindP = true;
                break;
            case '1':
                req.kind1 = true;
                break;
            case '2':
                req.kind2 = true;
                break;
            case '9':
                req.kind9 = true;
                break;
            case 'K':
                req.kindK = true;
                break;
            case '?':
                req.haveToolTip = true;
                req.toolTip = value;
                break;
            case 'F':
                req.color = GetColor(rt, value);
                req.haveColor = true;
                break;
            case 'E':
                req.maxLength =
                    std::max(0, static_cast<int>(
                                    std::clamp(finiteOr(Rechne(rt, value), 0), 0.0, 2147483647.0)));
                break;
            case 'Q':
                req.alignment =
                    static_cast<int>(std::clamp(finiteOr(Rechne(rt, value), 0), 0.0, 2.0));
                break;
            case '3':
                req.minimum = finiteOr(Rechne(rt, value), -100000);
                break;
            case '4':
                req.maximum = finiteOr(Rechne(rt, value), 100000);
                break;
            case '8':
                req.largeChange = finiteOr(Rechne(rt, value), 1);
                break;
            case '5':
                req.havePicture = true;
                req.buttonPicture = value;
                break;
            case '+':
                req.havePropertyList = true;
                req.propertyList = value;
                break;
            case '6':
                req.remove = true;
                break;
            default:
                break;  // any other letter is ignored
        }
    }
    // A size between 0 and 1 mm is raised to 1. A size of 0 means "keep the current size".
    if (!ws->windowExists(w)) return;
    if (req.w > 0 && req.w < 1) req.w = 1;
    if (req.h > 0 && req.h < 1) req.h = 1;

    const ElementKind kind = req.kind();
    int e = findElementOfKind(*ws, w, kind, req.id, kind != ElementKind::Text);
    const bool isNew = e == 0;
    if (isNew) {
        // Removing an element that does not exist does nothing.
        if (req.remove) return;
        e = ws->createElement(w, kind);
        if (!e) return;
        // The new element stays hidden while it is built. It is shown at the end, unless U was
        // given.
        ws->setProperty(e, "Visible", PropertyValue::num(0));
        if (kind == ElementKind::VScroll || kind == ElementKind::HScroll)
            setNum(*ws, e, "Max", 100);
        if (kind == ElementKind::Text) {
            // A new text field without X or Y takes those coordinates from the previous text
            // field. It also takes that field's width when W is absent.
            if (const int prev = previousTextField(*ws, w, e)) {
                const MmRect p = ws->elementRect(prev);
                if (!req.haveX) {
                    req.x = p.x;
                    req.haveX = true;
                }
                if (!req.haveW && req.w == 0) req.w = p.w;
                if (!req.haveY) {
                    req.y = p.y;
                    req.haveY = true;
                }
            }
        }
    }

    // Hidden and untagged before deletion.
    if (req.remove) {
        ws->setProperty(e, "Visible", PropertyValue::num(0));
        ws->setTag(e, "");
        ws->deleteElement(e);
        return;
    }

    const std::int32_t windowBack = windowBackColor(*ws, w);
    switch (kind) {
        case ElementKind::Label:
            setText(*ws, e, "Caption", text);
            setNum(*ws, e, "BorderStyle", req.border ? 1 : 0);
            if (req.border) setNum(*ws, e, "AutoSize", 0);
            setNum(*ws, e, "Alignment", req.alignment);
            break;
        case ElementKind::Text:
            setNum(*ws, e, "Alignment", req.alignment);
            setNum(*ws, e, "MaxLength", req.maxLength);
            setNum(*ws, e, "MultiLine", req.multiLine ? 1 : 0);
            setText(*ws, e, "Text", text);
            // Scroll bars are set only when both M and S are given.
            setNum(*ws, e, "ScrollBars", req.multiLine && req.scrollBar ? 2 : 0);
            setNum(*ws, e, "Locked", req.cancel ? 1 : 0);
            break;
        case ElementKind::Image: {
            setNum(*ws, e, "Stretch", 0);
            // Stretch is 0 while the picture loads and 1 afterwards. An empty path or a failed
            // load clears the picture.
            if (trimView(text).empty() || !loadPictureInto(rt, e, text, -1)) ws->setPicture(e, "");
            setNum(*ws, e, "Stretch", 1);
            const PixelRect pic = ws->pictureSize(e);
            if (pic.w > 0 && pic.h > 0) {
                // The missing side keeps the picture's proportions. H=20 with a 200×100 pixel
                // picture gives W = 20*200/100 = 40.
                if (req.haveH && !req.haveW) req.w = req.h * pic.w / pic.h;
                if (req.haveW && !req.haveH) req.h = req.w * pic.h / pic.w;
                // A new image with no size takes the picture's pixel size converted to
                // millimetres.
                if (!req.haveW && !req.haveH && isNew) {
                    req.w = pixelsToMm(pic.w, ws->twipsPerPixelX());
                    req.h = pixelsToMm(pic.h, ws->twipsPerPixelY());
                }
            }
            setNum(*ws, e, "BorderStyle", req.border ? 1 : 0);
            break;
        }
        case ElementKind::Option:
            setText(*ws, e, "Caption", text);
            setNum(*ws, e, "Value", req.checked ? -1 : 0);
            setNum(*ws, e, "BackColor", windowBack);
            break;
        case ElementKind::VScroll:
        case ElementKind::HScroll:
            // Min and Max are applied only inside the range -32768 … 32767. The evaluated text
            // becomes the current Value.
            if (req.minimum >= -32768) setNum(*ws, e, "Min", req.minimum);
            if (req.maximum < 32768) setNum(*ws, e, "Max", req.maximum);
            setNum(*ws, e, "LargeChange", req.largeChange);
            setNum(*ws, e, "Value", finiteOr(Rechne(rt, text), 0));
            break;
        case ElementKind::Picture:
            setNum(*ws, e, "BorderStyle", req.border ? 1 : 0);
            setNum(*ws, e, "BackColor", req.color != 0 ? req.color : windowBack);
            if (!trimView(text).empty()) loadPictureInto(rt, e, text, kBlack);
            break;
        case ElementKind::Button: {
            setNum(*ws, e, "Style", req.kindK ? 1 : 0);
            setText(*ws, e, "Caption", text);
            setNum(*ws, e, "Default", req.isDefault ? -1 : 0);
            setNum(*ws, e, "Cancel", req.cancel ? -1 : 0);
            if (req.kindK) setNum(*ws, e, "Value", req.checked ? 1 : 0);
            bool pictureLoaded = false;
            if (req.havePicture && !trimView(req.buttonPicture).empty())
                pictureLoaded = loadPictureInto(rt, e, req.buttonPicture,
                                                req.haveColor ? req.color : windowBack);
            if (!pictureLoaded) ws->setPicture(e, "");
            // A button stays non-graphical only with no picture, no colour, no kind letter and a
            // single-line caption. Otherwise it becomes Graphical with a back colour.
            const bool standard = !pictureLoaded && !req.haveColor && !req.anyKindLetter() &&
                                  text.find('\n') == std::string::npos;
            setNum(*ws, e, "Graphical", standard ? 0 : 1);
            if (!standard) setNum(*ws, e, "BackColor", req.haveColor ? req.color : windowBack);
            break;
        }
        case ElementKind::List:
        case ElementKind::Combo:
            break;
    }

    // Finishing: the id and marks, the size, the place.
    std::string id = req.id;
    // Without I, the id is derived from the control count. With 15 controls it is "3".
    if (id.empty()) id = std::to_string(ws->controlCount(w) - 12);
    std::string tag = id;
    if (kind == ElementKind::Text) {
        // Text fields carry their Z, M and N marks in the tag after the id, each introduced by
        // kTagMark.
        if (req.digitsOnly) (tag += kTagMark) += 'Z';
        if (req.multiLine) (tag += kTagMark) += 'M';
        if (req.selectAll) (tag += kTagMark) += 'N';
    }
    ws->setTag(e, tag);
    MmRect r = ws->elementRect(e);
    // A non-zero requested side replaces the current one and turns AutoSize off.
    if (req.w != 0) r.w = req.w;
    if (req.h != 0) r.h = req.h;
    if (req.w != 0 || req.h != 0) setNum(*ws, e, "AutoSize", 0);
    if (req.centre) {
        if (!req.haveX) {
            // Centring applies only to coordinates not given. An inner width of 150 with a width
            // of 40 gives X = 55.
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
    setNum(*ws, e, "Visible", req.invisible ? 0 : -1);
    setNum(*ws, e, "Enabled", req.disabled ? 0 : -1);
    // New elements go to the end of the tab order and are raised above the others.
    if (isNew) {
        setNum(*ws, e, "TabIndex", 32000);
        ws->raiseElement(e);
    }
    // Option and check buttons use F as back colour. Other kinds except Image get F as fore
    // colour, or 0 without F.
    if (kind == ElementKind::Option || (kind == ElementKind::Button && req.kindK)) {
        if (req.color != 0) setNum(*ws, e, "BackColor", req.color);
    } else if (kind != ElementKind::Image) {
        setNum(*ws, e, "ForeColor", req.haveColor ? req.color : 0);
    }
    // An existing element without ? gets its tooltip cleared to the empty string.
    if (req.haveToolTip || !isNew) setText(*ws, e, "ToolTipText", req.toolTip);
    if (req.havePropertyList) {
        applyPropertyList(rt, e, req.propertyList);
        // The requested height is applied again after the property list, once the element's
        // existence has been checked.
        if (req.haveH && ws->elementExists(e)) {
            MmRect again = ws->elementRect(e);
            again.h = req.h;
            ws->setElementRect(e, again);
        }
    }
    // The container is set last, after size and place are final.
    if (ws->elementExists(e) && haveTarget) SetToContainer(rt, e, req.container);
}

}  // namespace

void registerElementCommand(CommandTable& table) { table.add(cmd::Element, element); }

}  // namespace orbek
