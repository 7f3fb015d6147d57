// The window command `Fenster`: open, place, style, show and close a display window.
#include <cmath>
#include <string>

#include "base/text.h"
#include "interp/command_table.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/get_picture.h"
#include "ui/printer.h"
#include "ui/property_names.h"
#include "ui/units.h"
#include "ui/window_core.h"
#include "ui/window_system.h"
#include "vars/evaluator.h"
#include "vars/subst.h"

namespace orbek {

namespace {

// Returns `fallback` for NaN or infinite evaluator results, so an unusable number becomes 0 before
// it reaches pixel arithmetic.
double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// What the options asked for, collected while they are read in order.
struct WindowRequest {
    // Set by option 1; every show() call at the end of fenster is skipped while it is true.
    bool invisible = false;
    // The last M or J wins; it is applied again after the rectangle, because setOuterRect only
    // runs in the normal state.
    int requestedState = wstate::Normal;
    bool focus = false;
    bool modal = false;
    bool gradient = false, horizontal = false, tile = false;
    bool haveIcon = false;
    std::string icon;
    std::string attachTo;
    bool embed = false;
    bool havePropertyList = false;
    std::string propertyList;
    // Stays -1 without an R option; it is then the key colour for shapes 0 and 1.
    std::int32_t keyColor = -1;
    int shape = -1;  // the value of option 0 (S0 … S3), -1 none
};

// The window to work on: `G` names it (created when missing), else the current one, else the
// unnamed window.
int selectWindow(Runtime& rt, WindowSystem& ws, std::string_view options, bool& isNew) {
    // Comparing the window count before and after makes isNew true exactly when ActivateWindow or
    // createDisplayWindow added a window.
    const std::size_t before = ws.windowList().size();
    bool named = false;
    const std::string name = GetSingleOption(rt, options, 'G', named);
    // A G option with an empty value takes the same path as no G at all.
    if (named && !name.empty()) {
        ActivateWindow(rt, name, true);
    } else if (!ws.currentWindow()) {
        // With no current window, the unnamed window is reused if it exists, otherwise created;
        // either way it becomes current.
        int w = ws.findWindow("");
        if (!w) w = createDisplayWindow(rt, ws, "");
        ws.setCurrentWindow(w);
    }
    isNew = ws.windowList().size() > before;
    // May be 0, which fenster treats as nothing to do.
    return ws.currentWindow();
}

int shapeValue(std::string_view v) {
    const std::string t = upper(trimView(v));
    // Only S0 to S3 are accepted after trimming and upper-casing: " s1" gives 1, while "S4" or "S"
    // gives -1.
    if (t.size() == 2 && t[0] == 'S' && t[1] >= '0' && t[1] <= '3') return t[1] - '0';
    return -1;
}

// Options are read in order and either applied at once or recorded in a WindowRequest; afterwards
// style, rectangle, state, property list, shape and visibility follow in a fixed order.
void fenster(Runtime& rt, std::string& parameter) {
    std::string title = parameter, options;
    SplitLineO(title, options, true);
    title = DoSubst(rt, title, 0);
    if (rt.programEnded) return;
    bool found = false;
    // The value of the ! option is appended to the option text, so its options are read by the
    // loop after the ones given directly.
    const std::string more = GetSingleOption(rt, options, '!', found);
    if (found) options += more;

    WindowSystem* ws = windowSystem(rt);
    if (!ws) return;
    bool isNew = false;
    const int w = selectWindow(rt, *ws, options, isNew);
    if (!w) return;

    // Starting values: the present outer rectangle in pixels.
    const PixelRect start = ws->outerRect(w);
    // Doubles let negative values and frame corrections combine before roundPixels at the end.
    double left = start.x, top = start.y, width = start.w, height = start.h;
    if (!title.empty() && title != ws->caption(w)) ws->setCaption(w, title);
    // Topmost and moveDirect are reset on every command; only T or 2 in this command sets them
    // again.
    ws->setTopmost(w, false);
    WindowFields* f = ws->fields(w);
    f->moveDirect = false;
    bool haveRounding = false;
    const std::string roundingText = GetSingleOption(rt, options, '3', haveRounding);
    // The option 3 text is evaluated without substitution, and a non-finite result becomes 0; any
    // non-zero value makes the window rounded.
    f->elliptic = haveRounding ? finiteOr(Rechne(rt, roundingText), 0) : 0;
    const bool rounded = f->elliptic != 0;

    const double sw = ws->screenWidthPx(), sh = ws->screenHeightPx();
    const double tx = ws->twipsPerPixelX(), ty = ws->twipsPerPixelY();
    // Rounded windows start without a title bar, others with one; A, N, S, F and 9 then edit this
    // set.
    unsigned style = rounded ? 0 : wstyle::TitleBar;
    bool negativeAsGiven = false, widthGiven = false, heightGiven = false;
    WindowRequest req;

    char letter = 0;
    std::string raw;
    std::int32_t pos = 0;
    // Order matters: X/Y after Z overwrite the centring, 8 must precede X/Y, E must follow W/H,
    // and O must follow V.
    while (GetNextOption(options, letter, raw, pos)) {
        // Substitution, evaluation and event routines can run script code, so the window is
        // checked and the fields pointer fetched again on each step.
        if (!ws->windowExists(w)) return;  // an event routine closed it meanwhile
        f = ws->fields(w);
        std::string value;
        // G, ! and 3 are excluded because their values were already read before the loop.
        if (letter != 'G' && letter != '!' && letter != '3') value = DoSubst(rt, raw, 0);
        if (rt.programEnded) return;
        switch (letter) {
            case 'U':
                // Closes at once as a script close and ends the command; later options are not
                // read.
                ws->close(w, closeby::Script);
                resetCurrentWindow(rt);
                return;
            case '1':
                req.invisible = true;
                break;
            case 'L':
                ws->clearDrawing(w);
                break;
            case '2':
                f->moveDirect = true;
                break;
            case 'M':
                ws->setWindowState(w, wstate::Maximised);
                req.requestedState = wstate::Maximised;
                break;
            case 'J':
                ws->setWindowState(w, wstate::Minimised);
                req.requestedState = wstate::Minimised;
                break;
            case 'A':
                style |= wstyle::MaxBox;
                break;
            case 'N':
                style |= wstyle::MinBox;
                break;
            case 'S':
                style |= wstyle::Sizing;
                break;
            case 'F':
                // F with an empty value or 0 swaps the title bar for the thin border, but only
                // when the title bar is present; any other value removes both.
                if (trimView(value).empty() || Rechne(rt, value) == 0) {
                    if (style & wstyle::TitleBar)
                        style = (style & ~wstyle::TitleBar) | wstyle::Border;
                } else {
                    style &= ~(wstyle::TitleBar | wstyle::Border);
                }
                break;
            case '9':
                style &= ~(wstyle::TitleBar | wstyle::Border);
                break;
            case '#':
                // The stored style loses its system menu at once, and the final applyStyle keeps
                // the stored SysMenu bit, so the removal lasts.
                f->style &= ~wstyle::SysMenu;
                ws->applyStyle(w, f->style);
                break;
            case '8':
                negativeAsGiven = true;
                break;
            case 'X':
            case 'Y': {
                const bool x = letter == 'X';
                // Negative values count from the far screen edge unless 8 came earlier; for
                // example, X = -10 mm on a 1920-pixel screen gives 1920 minus the pixels of 10 mm.
                // Rounded windows are shifted back by the frame size.
                double px = mmToPixels(finiteOr(Rechne(rt, value), 0), x ? tx : ty);
                if (px < 0 && !negativeAsGiven) px += x ? sw : sh;
                if (rounded) {
                    const PixelRect fr = ws->frameSize(w);
                    px -= x ? fr.w : fr.h;
                }
                (x ? left : top) = px;
                break;
            }
            case 'W':
            case 'H': {
                const bool x = letter == 'W';
                // Negative sizes are kept here and resolved against the screen later; rounded
                // windows add the frame on both sides.
                double px = mmToPixels(finiteOr(Rechne(rt, value), 0), x ? tx : ty);
                if (rounded) {
                    const PixelRect fr = ws->frameSize(w);
                    px += 2 * (x ? fr.w : fr.h);
                }
                (x ? width : height) = px;
                (x ? widthGiven : heightGiven) = true;
                break;
            }
            case 'E':
                // E treats W/H as the inner size: negative sizes are resolved first (width -10
                // with left 100 on 1920 gives 1810), then the style is applied so frameSize
                // matches, and the frame is added.
                if (!rounded && (widthGiven || heightGiven)) {
                    if (width < 0) width = sw + width - left;
                    if (height < 0) height = sh + height - top;
                    ws->applyStyle(w, (f->style & wstyle::SysMenu) | style);
                    const PixelRect fr = ws->frameSize(w);
                    if (widthGiven) width += fr.w;
                    if (heightGiven) height += fr.h;
                }
                break;
            case 'T':
                ws->setTopmost(w, true);
                break;
            case 'Z':
                // Centres with the size known at this point, so W/H must come before Z.
                left = (sw - width) / 2;
                top = (sh - height) / 2;
                break;
            case 'B':
                ws->setProperty(w, "BackColor", PropertyValue::num(GetColor(rt, value)));
                break;
            case 'R': {
                const std::int32_t c = GetColor(rt, value);
                ws->setProperty(w, "ForeColor", PropertyValue::num(c));
                // The R colour is also the key colour for shapes S0 and S1.
                req.keyColor = c;
                break;
            }
            case 'P': {
                // A picture specification, loaded on the window's background colour.
                const auto back = ws->property(w, "BackColor");
                // The background is passed as a number, or -1 when BackColor is missing or not
                // numeric.
                loadPictureInto(
                    rt, w, value,
                    back && back->numeric ? static_cast<std::int64_t>(back->number) : -1);
                break;
            }
            case 'D':
                if (Printer* printer = printerOf(rt)) printer->printWindow(w);
                break;
            case 'V':
                req.gradient = true;
                break;
            case 'O':
                // O without an earlier V is ignored.
                if (req.gradient) req.horizontal = true;
                break;
            case 'K':
                req.tile = true;
                break;
            case 'C':
                req.focus = true;
                break;
            case 'Q':
                req.modal = true;
                break;
            case 'I':
                req.haveIcon = true;
                // "-" means no icon, and a .ICO name is looked up with FindFile; any other value
                // leaves the icon empty, which setIcon takes as the program's icon.
                if (trimView(value) == "-")
                    req.icon = "-";
                else if (endsWithNoCase(trimView(value), ".ICO"))
                    req.icon = FindFile(rt, value);
                break;
            case '4':
                // Used only when this command created the window.
                req.attachTo = std::string(trimView(value));
                break;
            case '5':
                // Percent transparency becomes alpha: 50 gives 128, 0 gives opaque.
                ws->setOpacity(w, alphaForTransparency(Rechne(rt, value)));
                break;
            case '6':
                ws->setTaskbarButton(w, false);
                break;
            case '7':
                req.embed = true;
                break;
            case '+':
                req.havePropertyList = true;
                req.propertyList = value;
                break;
            case '0':
                req.shape = shapeValue(value);
                break;
            default:
                break;  // any other letter is ignored
        }
    }
    if (!ws->windowExists(w)) return;
    f = ws->fields(w);

    // Every command states the complete frame style; the system menu stays as it was.
    ws->applyStyle(w, (f->style & wstyle::SysMenu) | style);
    ws->setIcon(w, req.icon);
    if (ws->windowState(w) == wstate::Normal) {
        // A negative size reaches from the position to that many pixels before the screen edge:
        // width = sw + width - left.
        if (width < 0) width = sw + width - left;
        if (height < 0) height = sh + height - top;
        // Each side is at least 1 pixel.
        ws->setOuterRect(w, {roundPixels(left), roundPixels(top), std::max(roundPixels(width), 1),
                             std::max(roundPixels(height), 1)});
    }
    // Without M or J the requested state is Normal, so an earlier maximised or minimised window is
    // restored.
    if (ws->windowState(w) != req.requestedState) ws->setWindowState(w, req.requestedState);
    // The property list may run script code, hence the check that follows.
    if (req.havePropertyList) applyPropertyList(rt, w, req.propertyList);
    if (!ws->windowExists(w)) return;

    if (req.shape == 0 || req.shape == 1) {
        // Shaped from the background picture: the key colour is the R colour, else the
        // picture's top-left pixel (-1).
        ws->setProperty(w, req.shape == 0 ? "ShapeOutsideKey" : "ShapeInsideKey",
                        PropertyValue::num(req.keyColor));
    }
    if (req.shape == 2) ws->clearShape(w);
    // S3 uses BackColor as a colour key, or -1 when BackColor is missing.
    if (req.shape == 3) {
        const auto back = ws->property(w, "BackColor");
        ws->setColorKey(w, back ? static_cast<std::int32_t>(back->number) : -1);
    }

    // Gradient and tile properties; they are set after a new window is shown.
    const auto effects = [&] {
        if (req.gradient)
            ws->setProperty(w, req.horizontal ? "GradientH" : "GradientV", PropertyValue::num(128));
        if (req.tile) ws->setProperty(w, "TilePicture", PropertyValue::num(1));
    };
    // A visible window without C or Q gets only the effects; attaching and the modal run are
    // skipped.
    if (ws->isVisible(w) && !req.focus && !req.modal) {
        effects();
    } else {
        if (isNew) {
            const int parent = req.attachTo.empty() ? 0 : ws->findWindow(req.attachTo);
            // Attaching needs a visible parent that is not the window itself; otherwise the window
            // is shown on its own.
            if (parent && parent != w && ws->isVisible(parent)) {
                ws->attach(w, parent, req.embed);
                // isChild makes afterClose ignore this window when it decides whether the program
                // ends.
                f->isChild = ws->fields(parent)->name;
                if (!req.invisible) ws->show(w);
            } else if (!req.invisible) {
                ws->show(w);
            }
        }
        effects();
        // Hidden and shaped, then runModal blocks until the window is hidden or closed; the return
        // skips the remaining steps.
        if (req.modal) {
            ws->hide(w);
            ws->setRoundedShape(w, rounded ? roundPixels(mmToPixels(f->elliptic, tx)) : 0);
            ws->runModal(w);
            return;
        }
    }
    if (!ws->windowExists(w)) return;
    if (!req.invisible) ws->show(w);
    // The corner rounding in mm is converted with the horizontal scale; 0 removes the shape.
    ws->setRoundedShape(w, rounded ? roundPixels(mmToPixels(f->elliptic, tx)) : 0);
    // Activation comes last, after showing and shaping.
    if (req.focus) ws->activate(w);
}

}  // namespace

void registerWindowCommands(CommandTable& table) {
    table.add(cmd::Fenster, fenster);
    registerElementCommand(table);
}

}  // namespace orbek
