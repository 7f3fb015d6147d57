// The text output command `Ausgabe`: position, colour and font options in order, alignment,
// and the output itself (plain, rotated, wrapped, or as a clip outline).
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/draw_commands.h"
#include "ui/graphics.h"
#include "vars/evaluator.h"
#include "vars/subst.h"

namespace orbek {

namespace {

// Non-finite expression results (NaN, infinities) become 0, so positions, sizes and angles always
// get a usable number.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

// The text is substituted before any option is read; then the target surface is found, the options
// are applied in the order they stand, alignment adjusts the position, and only then is the text
// written.
void ausgabeCommand(Runtime& rt, std::string& parameter) {
    std::string text = parameter, options;
    SplitLineO(text, options, true);
    text = pilcrowToCrLf(DoSubst(rt, text, 0));
    // A substitution can end the program, and then nothing is drawn.
    if (rt.programEnded) return;

    WindowLookups& lookups = rt.graphics->windows;
    if (!lookups.surface) return;
    bool named = false;
    const std::string target = GetSingleOption(rt, options, 'Q', named);
    std::string window = target, element;
    // Only a named target with a dot is split: "Main.Pic" gives window "Main" and element "Pic".
    // Without Q the window name passed on is empty.
    if (const std::size_t dot = target.find('.'); named && dot != std::string::npos) {
        window = target.substr(0, dot);
        element = target.substr(dot + 1);
    }
    bool windowFound = false;
    DrawSurface* s =
        lookups.surface(rt, named ? window : std::string(), element, !named, windowFound);
    if (!s) {
        // An error is raised only when a named window was not found. Any other missing surface
        // returns quietly.
        if (named && !windowFound)
            RaiseError(rt, kTargetWindowHead.str() + window + kTargetWindowTail.str(),
                       kAusgabeKind.view(), false);
        return;
    }
    DrawState& st = s->state();
    bool keep = false;
    GetSingleOption(rt, options, 'O', keep, true);
    // Without O the colour returns to black and bold, underline and italic are switched off before
    // the options run. Font size and name are kept.
    if (!keep) {
        st.foreColour = kBlack;
        st.font.bold = st.font.underline = st.font.italic = false;
    }

    TextWrite out;
    bool xGiven = false, right = false, centred = false;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (pos >= 0 && GetNextOption(options, letter, value, pos)) {
        // Q and O were already read above.
        if (letter == 'Q' || letter == 'O') continue;
        const std::string v = DoSubst(rt, value, 0);
        if (rt.programEnded) return;
        switch (letter) {
            case 'X': {
                const double x = finite(Rechne(rt, v));
                // A negative X counts from the right edge: -20 on a 100 mm surface gives 80. Y
                // works the same from the bottom.
                st.currentX = x < 0 ? s->widthMm() + x : x;
                xGiven = true;
                break;
            }
            case 'Y': {
                const double y = finite(Rechne(rt, v));
                st.currentY = y < 0 ? s->heightMm() + y : y;
                break;
            }
            case 'C':
                st.foreColour = GetColor(rt, v);
                break;
            case 'L':
                s->clear();
                break;
            case 'F':
                st.font.bold = true;
                break;
            case 'U':
                st.font.underline = true;
                break;
            case 'K':
                st.font.italic = true;
                break;
            case 'S': {
                const double size = finite(Rechne(rt, v));
                // Sizes outside the open range 0 … 2000 are ignored, and the earlier size stays.
                if (size > 0 && size < 2000) st.font.size = size;
                break;
            }
            case 'N':
                st.font.name = v;
                break;
            case 'Z': {
                const double width = out.wrapWidth > 0 ? out.wrapWidth : s->textWidthMm(text);
                st.currentX = (s->widthMm() - width) / 2;
                st.currentY = (s->heightMm() - s->textHeightMm(text)) / 2;
                break;
            }
            case 'W': {
                const double a = finite(Rechne(rt, v));
                // The angle is rounded half to even. Magnitudes of 1e6 and more give 0.
                out.angle = std::abs(a) < 1.0e6 ? toInt32HalfEven(a) : 0;
                break;
            }
            case 'R':
                // An R that follows a non-zero W adds no line break.
                if (out.angle == 0) text += "\r\n";
                break;
            case 'B':
                right = true;
                break;
            case 'T':
                centred = true;
                break;
            case 'I':
                out.wrapWidth = std::max(0.0, finite(Rechne(rt, v)));
                break;
            case 'M':
                out.clipOutline = true;
                break;
            default:
                break;
        }
    }

    // Only unwrapped text is shifted here. With X given, that X becomes the right end or the
    // centre: right with X 50 and width 30 starts at 20. Without X, the text is placed against the
    // right edge or centred.
    if (out.wrapWidth <= 0 && (right || centred)) {
        const double width = s->textWidthMm(text);
        if (xGiven)
            st.currentX -= right ? width : width / 2;
        else
            st.currentX = right ? s->widthMm() - width : (s->widthMm() - width) / 2;
    }
    // B wins over T when both are given.
    out.align = right ? 1 : centred ? 2 : 0;
    // Every output removes an earlier text clip; with M the new one takes its place.
    if (s->hasTextClip()) s->removeTextClip();
    out.text = std::move(text);
    try {
        s->write(out);
    } catch (...) {
        // Platform errors while writing are ignored.
    }
    // A printer surface is not refreshed.
    if (!s->isPrinter()) s->refresh();
}

}  // namespace orbek
