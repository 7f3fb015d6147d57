// The print commands: `Drucken` writes text on the printer page, `Druckbild` paints a picture
// on it. Both read their options in order and open the print job with their first output.
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "interp/command_table.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/colors.h"
#include "ui/get_picture.h"
#include "ui/graphics.h"
#include "ui/printer.h"
#include "vars/evaluator.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// A NaN or infinite result counts as 0, so no position or size becomes NaN.
double finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Font sizes outside this range are no font a printer can make; they are left as they were.
constexpr double kLargestFontSize = 2000;
// Rotation angles beyond this are no angle at all; they count as none.
constexpr double kLargestAngle = 1.0e6;

// Splits the parameter into the text and its options, then applies the options in their order to
// the page's drawing state.
void drucken(Runtime& rt, std::string& parameter) {
    Printer* p = printerOf(rt);
    if (!p) return;
    std::string text = parameter, options;
    SplitLineO(text, options, true);

    DrawSurface& s = p->page();
    DrawState& st = s.state();
    bool keep = false;
    // O is read before the other options. Without it, each Drucken starts in black without bold,
    // underline or italic, while the font name and size carry over.
    GetSingleOption(rt, options, 'O', keep, true);
    if (!keep) {
        st.foreColour = kBlack;
        st.font.bold = st.font.underline = st.font.italic = false;
    }
    // The unit is set to millimetres for the options and restored on every exit after this point,
    // including a cancelled dialog.
    const PrintUnit savedUnit = p->unit;
    p->unit = PrintUnit::Millimetres;

    TextWrite out;
    bool xGiven = false, yGiven = false, right = false, centred = false, fromPaper = false;
    enum { None, NewPage, EndJob } after = None;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (pos >= 0 && GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            // The dialog sets the variable to "1" on cancel. The command then stops before writing
            // anything.
            case 'A': {
                const bool confirmed = PrinterSetupDialog(rt);
                SetVar(rt, kPrinterCancelVariable.view(), confirmed ? "0" : "1");
                if (!confirmed) {
                    p->unit = savedUnit;
                    return;
                }
                break;
            }
            case 'X': {
                const double x = finite(Rechne(rt, value));
                // A negative value counts from the right edge: X -20 on a page 190 mm wide gives
                // 170.
                st.currentX = x < 0 ? s.widthMm() + x : x;
                xGiven = true;
                break;
            }
            case 'Y': {
                const double y = finite(Rechne(rt, value));
                // A negative value counts from the bottom edge in the same way.
                st.currentY = y < 0 ? s.heightMm() + y : y;
                yGiven = true;
                break;
            }
            case 'C':
                st.foreColour = GetColor(rt, value);
                break;
            case 'L':
                after = NewPage;
                break;
            case 'E':
                after = EndJob;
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
                const double size = finite(Rechne(rt, value));
                if (size > 0 && size < kLargestFontSize) st.font.size = size;
                break;
            }
            case 'N':
                st.font.name = value;
                break;
            case 'Z': {
                const double w = out.wrapWidth > 0 ? out.wrapWidth : s.textWidthMm(text);
                st.currentX = (s.widthMm() - w) / 2;
                st.currentY = (s.heightMm() - s.textHeightMm(text)) / 2;
                break;
            }
            case 'W': {
                const double a = finite(Rechne(rt, value));
                // The angle is rounded half to even. Absurdly large angles give 0.
                out.angle = std::abs(a) < kLargestAngle ? toInt32HalfEven(a) : 0;
                break;
            }
            // B and T exclude each other, and the later one wins.
            case 'B':
                right = true;
                centred = false;
                break;
            case 'T':
                centred = true;
                right = false;
                break;
            case 'P':
                fromPaper = true;
                break;
            case 'R':
                // The line break is added only if no rotation was set before R.
                if (out.angle == 0) text += "\r\n";
                break;
            case 'I':
                // A negative wrap width becomes 0, meaning no wrapping.
                out.wrapWidth = std::max(0.0, finite(Rechne(rt, value)));
                break;
            default:
                break;
        }
    }

    // P makes the given coordinates count from the paper edge: the margins are subtracted only
    // from X or Y values that were given.
    if (fromPaper) {
        double left = 0, top = 0;
        GetPrinterMargins(*p, left, top);
        if (xGiven) st.currentX -= left;
        if (yGiven) st.currentY -= top;
    }
    // Without a wrap width, alignment is done here. A given X becomes the right end or the centre:
    // text 40 mm wide at X 100 with B starts at 60. Without X, the text goes against the right
    // edge or is centred.
    if (out.wrapWidth <= 0 && (right || centred)) {
        const double w = s.textWidthMm(text);
        if (xGiven)
            st.currentX -= right ? w : w / 2;
        else
            st.currentX = right ? s.widthMm() - w : (s.widthMm() - w) / 2;
    }
    out.align = right ? 1 : centred ? 2 : 0;

    if (!text.empty()) {
        // The start position is saved and set back, so opening the job cannot shift where the text
        // begins.
        const double x = st.currentX;
        // Line breaks alone only move the position: they open no print job, so that a job
        // ended right after them sends no empty page.
        if (text.find_first_not_of("\r\n") != std::string::npos) StartPageOutput(rt, *p);
        st.currentX = x;
        out.text = std::move(text);
        s.write(out);
    }
    // L or E act after the text, so they work even when the text was empty.
    p->unit = savedUnit;
    if (after == NewPage)
        p->newPage();
    else if (after == EndJob)
        p->endJob();
}

// GetPicture loads the substituted spec into the runtime's picture buffer. If it fails, nothing is
// printed.
void druckbild(Runtime& rt, std::string& parameter) {
    Printer* p = printerOf(rt);
    if (!p) return;
    std::string spec = parameter, options;
    SplitLineO(spec, options, true);
    spec = DoSubst(rt, spec, 0);
    if (rt.programEnded) return;
    if (!GetPicture(rt, spec, kPictureWhite)) return;
    const PictureBuffer& buf = *rt.graphics->buffer;
    const double pictureW = buf.width(), pictureH = buf.height();

    try {
        p->unit = PrintUnit::Millimetres;
        // Pixels per millimetre: twips per millimetre divided by twips per pixel. At 2.4 twips per
        // pixel this is about 23.6.
        const double kx = kTwipsPerMm / p->twipsPerPixelX();
        const double ky = kTwipsPerMm / p->twipsPerPixelY();
        const DrawState& st = p->page().state();
        // The picture starts at the page's current position (in millimetres, converted later) at
        // the picture's own pixel size.
        PagePicture at{st.currentX, st.currentY, pictureW, pictureH};
        bool proportional = false, mirrorX = false, mirrorY = false, endJob = false,
             fromPaper = false;
        char letter = 0;
        std::string raw;
        std::int32_t pos = 0;
        while (pos >= 0 && GetNextOption(options, letter, raw, pos)) {
            // Each option value is substituted on its own before it is evaluated.
            const std::string value = DoSubst(rt, raw, 0);
            if (rt.programEnded) return;
            switch (letter) {
                case 'X':
                    at.x = finite(Rechne(rt, value));
                    break;
                case 'Y':
                    at.y = finite(Rechne(rt, value));
                    break;
                case 'W':
                    // W and H are converted to device pixels at once, unlike X and Y.
                    at.w = finite(Rechne(rt, value)) * kx;
                    break;
                case 'H':
                    at.h = finite(Rechne(rt, value)) * ky;
                    break;
                case 'A':
                    proportional = true;
                    break;
                case 'O':
                    mirrorX = true;
                    break;
                case 'E':
                    mirrorY = true;
                    break;
                case 'D':
                    endJob = true;
                    break;
                case 'P':
                    fromPaper = true;
                    break;
                default:
                    break;
            }
        }
        // Unlike Drucken, P here subtracts the margins from the position whether or not X and Y
        // were given.
        if (fromPaper) {
            double left = 0, top = 0;
            GetPrinterMargins(*p, left, top);
            at.x -= left;
            at.y -= top;
        }
        // X and Y are converted only now, because the margins are in millimetres.
        at.x *= kx;
        at.y *= ky;
        // The larger ratio wins, so the picture covers both given sizes: a 100×50 picture with W
        // 400 px and H 100 px becomes 400×200. A picture of zero size is skipped to avoid dividing
        // by zero.
        if (proportional && pictureW > 0 && pictureH > 0) {
            const double rw = at.w / pictureW, rh = at.h / pictureH;
            if (rw > rh)
                at.h = pictureH * rw;
            else
                at.w = pictureW * rh;
        }
        // Mirroring moves the origin to the far edge and negates the size, so the picture covers
        // the same area.
        if (mirrorX) {
            at.x += at.w;
            at.w = -at.w;
        }
        if (mirrorY) {
            at.y += at.h;
            at.h = -at.h;
        }
        StartPageOutput(rt, *p);
        // The unit is left at pixels, matching the device-pixel PagePicture.
        p->unit = PrintUnit::Pixels;
        p->picture(at);
        // After printing, the buffer is cleared to white.
        rt.graphics->buffer->reset(kWhite);
        if (endJob) p->endJob();
    } catch (...) {
        // Errors of the printer while printing a picture are ignored.
    }
}

}  // namespace

void registerPrintCommands(CommandTable& table) {
    table.add(cmd::Drucken, drucken);
    table.add(cmd::Druckbild, druckbild);
}

}  // namespace orbek
