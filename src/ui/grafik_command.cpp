// The drawing command `Grafik`: options read in order, state options change the target's
// drawing state, drawing options draw at once; a picture is drawn after all options.
#include <cmath>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/draw_commands.h"
#include "ui/get_picture.h"
#include "ui/graphics.h"
#include "vars/evaluator.h"
#include "vars/subst.h"

namespace orbek {

namespace {

// Gradients of Grafik 3 are drawn in this many steps.
constexpr int kGradientSteps = 128;
// Values of Grafik 3 from here on are gradients, below it edge styles.
constexpr int kFirstGradientValue = 12;

// Always returns at least one item: "" gives one empty item, and "1;2;" gives "1", "2" and "".
// This is what makes front() in the options 1 and 2 valid.
std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> items;
    std::size_t b = 0;
    while (true) {
        const std::size_t e = text.find(';', b);
        items.emplace_back(text.substr(b, e == std::string_view::npos ? text.npos : e - b));
        if (e == std::string_view::npos) break;
        b = e + 1;
    }
    return items;
}

// Holds the position, size and option state of one Grafik command while its options are read. s
// may switch to a printer page through option P.
struct Grafik {
    Grafik(Runtime& r, DrawSurface* surface) : rt(r), s(surface) {}
    Runtime& rt;
    DrawSurface* s;
    bool fromEdge = true;           // negative X/Y count from the right/bottom edge (until N)
    bool keepNegativeSize = false;  // N or 6 anywhere in the options
    double marginX = 0, marginY = 0;
    double x = 0, y = 0, w = 0, h = 0;
    bool wGiven = false, hGiven = false;
    // The first values of lists 1 and 2; E uses them as the slice angles.
    double a1 = 0, a2 = 0;
    bool a1Given = false, a2Given = false;
    std::string list1, list2;
    double corner = 0;
    bool chord = false;
    // Set by M; it is the end colour of gradients and the background colour of the picture.
    ColourNumber second = kBlack;
    // The picture of B.
    bool picture = false;
    std::string spec;
    double srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    bool srcWGiven = false, srcHGiven = false;
    PictureDraw how;

    // Non-finite results count as 0.
    double num(std::string_view v) {
        const double d = Rechne(rt, v);
        return std::isfinite(d) ? d : 0.0;
    }
    // Millimetres are converted at the current surface's scale. clampedPx limits results to plus
    // or minus 1e7, and NaN fails the first test and gives -1e7.
    int pxX(double mm) const { return clampedPx(mm * s->pxPerMmX()); }
    int pxY(double mm) const { return clampedPx(mm * s->pxPerMmY()); }
    static int clampedPx(double p) {
        if (!(p > -1.0e7)) return -10000000;
        if (p > 1.0e7) return 10000000;
        return static_cast<int>(roundHalfEven(p));
    }
    // The width and height come from the rounded edges, so boxes that share an edge meet exactly.
    // At 10 px/mm, x 0.3 and w 0.3 give left 3, right pxX(0.6) = 6 and width 3.
    PxRect box(double bx, double by, double bw, double bh) const {
        const int l = pxX(bx), t = pxY(by);
        return {l, t, pxX(bx + bw) - l, pxY(by + bh) - t};
    }
    // A negative value counts from the far edge while fromEdge holds: on a 200 mm wide surface,
    // -10 gives 190.
    double fromRight(double v) const { return v < 0 && fromEdge ? s->widthMm() + v : v; }
    double fromBottom(double v) const { return v < 0 && fromEdge ? s->heightMm() + v : v; }

    // When any of W, H, 1 or 2 was given, a polygon is drawn. Its points are (x, y), then (w, h)
    // read as a point rather than a size, then pairs from lists 1 and 2 up to the shorter list.
    // Otherwise the area at (x, y) is flood-filled.
    void polygonOrFill() {
        if (wGiven || hGiven || a1Given || a2Given) {
            std::vector<PxPoint> pts;
            const auto add = [&](double px, double py) {
                pts.push_back({pxX(fromRight(px)), pxY(fromBottom(py))});
            };
            pts.push_back({pxX(x), pxY(y)});
            add(w, h);
            const auto l1 = splitList(list1), l2 = splitList(list2);
            const std::size_t n = std::min(l1.size(), l2.size());
            for (std::size_t i = 0; i < n; ++i) add(num(l1[i]), num(l2[i]));
            s->polygon(pts);
        } else {
            s->floodFill({pxX(x), pxY(y)});
        }
    }

    // Draws at once with the current state. Letters it does not know return early and skip the
    // refresh.
    void drawOption(char letter, const std::string& value) {
        DrawState& st = s->state();
        switch (letter) {
            case 'E': {
                // A nonzero angle makes a slice, and the box then grows by one pixel each way.
                // After every ellipse the foreground colour is black again.
                const bool slice = a1 != 0 || a2 != 0;
                PxRect b = box(x, y, w, h);
                if (slice) {
                    b.w += 1;
                    b.h += 1;
                }
                s->ellipse(b, slice ? a1 : 0, slice ? a2 : 0, chord);
                st.foreColour = kBlack;
                break;
            }
            case 'R': {
                const PxRect b = box(x, y, w, h);
                s->rectangle(b, corner > 0 ? pxX(corner) : 0, corner > 0 ? pxY(corner) : 0);
                break;
            }
            case '3': {
                const int v = toInt32HalfEven(num(value));
                // Values from 12 on choose gradient flags through (v/4 - 3) & 3: 12 to 15 give 0,
                // 16 gives across, 20 gives back, 24 gives both, and 28 wraps back to 0. The
                // gradient runs from the foreground colour to M in 128 steps. Values below 12 are
                // edge styles.
                if (v >= kFirstGradientValue)
                    s->gradient(box(x, y, w, h), st.foreColour, second, (v / 4 - 3) & 3,
                                kGradientSteps);
                else
                    s->edge(box(x, y, w, h), v);
                break;
            }
            case 'L':
                // With W and H both 0, L sets a point. Otherwise it draws a line to (x + w, y +
                // h), so here W and H are offsets, unlike in the polygon.
                if (w == 0 && h == 0)
                    s->point({pxX(x), pxY(y)});
                else
                    s->line({pxX(x), pxY(y)}, {pxX(x + w), pxY(y + h)});
                break;
            case '6':
                polygonOrFill();
                break;
            case 'O':
                // The text is padded with one blank on each side. It is drawn 1 unit right of X
                // and a fifth of the state's font size above Y.
                s->opaqueText({pxX(x + 1), pxY(y - st.font.size / 5)}, " " + value + " ");
                break;
            case 'Z':
                s->clear();
                break;
            default:
                return;
        }
        // Only screen surfaces are refreshed after each drawing.
        if (!s->isPrinter()) s->refresh();
    }

    // Options that change state are handled here; every other letter is passed to drawOption.
    void stateOption(char letter, const std::string& value) {
        DrawState& st = s->state();
        switch (letter) {
            case 'N':
                fromEdge = false;
                break;
            case 'P':
                // P moves all later options to the printer page, when there is one, and resets its
                // fill style and draw mode.
                if (rt.graphics->printerPage) {
                    if (DrawSurface* page = rt.graphics->printerPage(rt)) {
                        s = page;
                        s->state().fillStyle = kFillTransparent;
                        s->state().drawMode = kDrawCopy;
                    }
                }
                break;
            case 'A':
                // Margins are read only on a printer. X and Y subtract them only there.
                if (s->isPrinter() && rt.graphics->printerMargins)
                    rt.graphics->printerMargins(rt, marginX, marginY);
                break;
            case 'X':
                // fromEdge is read when X is handled, so N affects only the X and Y options that
                // come after it.
                x = fromRight(num(value)) - (s->isPrinter() ? marginX : 0);
                break;
            case 'Y':
                y = fromBottom(num(value)) - (s->isPrinter() ? marginY : 0);
                break;
            case 'W':
                w = num(value);
                wGiven = true;
                // Unless N or 6 appears anywhere in the options, a negative W reaches to that
                // distance from the right edge: width 200, x 20 and W -10 give 170, so the right
                // end is at 190.
                if (w < 0 && !keepNegativeSize) w = s->widthMm() + w - x;
                break;
            case 'H':
                h = num(value);
                hGiven = true;
                if (h < 0 && !keepNegativeSize) h = s->heightMm() + h - y;
                break;
            case 'F': {
                // An empty value or a style outside 0 to kLastFillStyle gives solid fill.
                const int f = value.empty() ? kFillSolid : toInt32HalfEven(num(value));
                st.fillStyle = f >= 0 && f <= kLastFillStyle ? f : kFillSolid;
                break;
            }
            case 'D':
                st.drawWidth = std::clamp(toInt32HalfEven(num(value)), 0, 10000);
                break;
            case 'G':
                st.drawStyle = std::clamp(toInt32HalfEven(num(value)), 0, kLastDrawStyle);
                break;
            case 'C':
                st.foreColour = GetColor(rt, value);
                break;
            case 'M':
                second = GetColor(rt, value);
                break;
            case '1':
                list1 = value;
                // Only the first list item becomes the angle; the whole list is kept for the
                // polygon.
                a1 = num(splitList(value).front());
                a1Given = true;
                break;
            case '2':
                list2 = value;
                a2 = num(splitList(value).front());
                a2Given = true;
                break;
            case '7':
                st.drawMode = kDrawXor;
                break;
            case '8':
                corner = num(value);
                break;
            case '4':
                chord = true;
                break;
            case 'B':
                picture = true;
                break;
            case 'I':
                spec = value;
                break;
            case 'J':
                srcX = num(value);
                break;
            case 'K':
                srcY = num(value);
                break;
            case 'S':
                srcW = num(value);
                srcWGiven = true;
                break;
            case 'T':
                srcH = num(value);
                srcHGiven = true;
                break;
            case 'U': {
                const double u = num(value);
                // A negative U takes the transparent colour from a corner and clears any fixed
                // colour. 0 makes black transparent, and a positive value is read as a colour.
                how.transparentFromCorner = u < 0;
                if (u > 0)
                    how.transparent = GetColor(rt, value);
                else if (u == 0)
                    how.transparent = kBlack;
                else
                    how.transparent.reset();
                break;
            }
            case '5':
                how.painter = true;
                break;
            case '9': {
                const double p = num(value);
                // A percentage becomes alpha: 0 gives 255, 50 gives 127.5 rounded half to even to
                // 128, and 100 gives 0, raised to the lower limit of 1.
                how.alpha = std::clamp(static_cast<int>(roundHalfEven(255.0 - p * 2.55)), 1, 255);
                break;
            }
            case 'V':
                how.angle = num(value);
                break;
            case '0':
                // Tiling is on only when the value starts with "T" or "t".
                how.tile = !value.empty() && upperChar(value.front()) == 'T';
                break;
            default:
                drawOption(letter, value);
                break;
        }
    }

    // GetPicture empties the buffer and uses M as its background. J, K, S and T are millimetres
    // converted at the screen's scale, while the target uses the surface's scale. Without S and T
    // the whole buffer is the source. Without W and H the target has the source's size.
    void drawPicture() {
        if (!GetPicture(rt, spec, second)) return;
        const PictureBuffer& buf = *rt.graphics->buffer;
        // Source region in the buffer's pixels, at the screen's scale.
        const double mmX = rt.eval.mmPerPixelX, mmY = rt.eval.mmPerPixelY;
        how.source.x = clampedPx(srcX / mmX);
        how.source.y = clampedPx(srcY / mmY);
        how.source.w = srcWGiven ? clampedPx(srcW / mmX) : buf.width();
        how.source.h = srcHGiven ? clampedPx(srcH / mmY) : buf.height();
        how.target.x = pxX(x);
        how.target.y = pxY(y);
        how.target.w = wGiven ? pxX(x + w) - pxX(x) : how.source.w;
        how.target.h = hGiven ? pxY(y + h) - pxY(y) : how.source.h;
        // A source with no width or height draws nothing.
        if (how.source.w <= 0 || how.source.h <= 0) return;
        s->picture(how);
        if (!s->isPrinter()) s->refresh();
    }
};

}  // namespace

// The value of "!" is appended to the options, so its options are read as well. Q names the target
// as "window.element"; without a dot, the whole value is the window name.
void grafikCommand(Runtime& rt, std::string& parameter) {
    std::string options = parameter;
    bool found = false;
    const std::string more = GetSingleOption(rt, options, '!', found);
    if (found) options += more;

    WindowLookups& lookups = rt.graphics->windows;
    if (!lookups.surface) return;
    const std::string target = GetSingleOption(rt, options, 'Q', found);
    std::string window = target, element;
    if (const std::size_t dot = target.find('.'); found && dot != std::string::npos) {
        window = target.substr(0, dot);
        element = target.substr(dot + 1);
    }
    bool windowFound = false;
    DrawSurface* s =
        lookups.surface(rt, found ? window : std::string(), element, true, windowFound);
    if (!s) return;

    Grafik g(rt, s);
    // The search covers all the options before the loop, so N or 6 anywhere affects W and H
    // everywhere.
    g.keepNegativeSize = [&] {
        bool f = false;
        GetSingleOption(rt, options, 'N', f, true);
        if (f) return true;
        GetSingleOption(rt, options, '6', f, true);
        return f;
    }();
    // Each command starts with transparent fill and copy mode.
    s->state().fillStyle = kFillTransparent;
    s->state().drawMode = kDrawCopy;

    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    // The "!" and Q options were handled above. Values are substituted just before use, and an end
    // of the program stops the loop.
    while (pos >= 0 && GetNextOption(options, letter, value, pos)) {
        if (letter == '!' || letter == 'Q') continue;
        if (rt.programEnded) return;
        try {
            g.stateOption(letter, DoSubst(rt, value));
        } catch (...) {
            // A failure of the platform while drawing skips this option only.
        }
    }
    // The picture is drawn only after all options, so the position and source options may stand
    // anywhere in the text.
    if (g.picture) {
        try {
            g.drawPicture();
        } catch (...) {
        }
    }
    // g.s may be the printer page by now; the clean-up applies to that final surface.
    DrawSurface& done = *g.s;
    if (done.hasTextClip()) done.removeTextClip();
    done.state().resetAfterDrawing();
}

// Also binds the Ausgabe command to ausgabeCommand.
void registerDrawCommands(CommandTable& table) {
    table.add(cmd::Grafik, grafikCommand);
    table.add(cmd::Ausgabe, ausgabeCommand);
}

}  // namespace orbek
