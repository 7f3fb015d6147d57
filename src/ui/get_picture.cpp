// Picture specifications resolved into the picture buffer.
#include "ui/get_picture.h"

#include <cmath>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/atomic_file.h"
#include "platform/win_path.h"
#include "ui/bmp_writer.h"
#include "ui/graphics.h"
#include "ui/pe_icons.h"
#include "ui/picture_spec.h"
#include "ui/webcam.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// The Linux path of an existing file the script names, or "".
std::string existingFile(const Runtime& rt, std::string_view name) {
    // Names with wildcards are refused before any search. FindFile resolves the script name, and
    // the result is returned as a native path.
    if (name.empty() || hasWildcard(name)) return {};
    const std::string found = FindFile(rt, name);
    if (found.empty() || !FileExists(found, 22)) return {};
    return nativePath(found);
}

bool endsWithIco(std::string_view path) {
    // Cursor files are loaded like icon files.
    return endsWithNoCase(path, ".ico") || endsWithNoCase(path, ".cur");
}

// The icon number is 1-based in the script and evaluated as an expression; k is 0-based and never
// below 0. Icon and cursor files provide only k = 0. Files starting with "MZ" provide their k-th
// embedded icon at 32 pixels. Any other file gives its Linux program icon, again only for k = 0.
// So "2" (k = 1) can succeed only for an MZ file.
bool loadProgramIcon(Runtime& rt, PictureBuffer& buf, const PictureSpec& spec) {
    const std::string path = existingFile(rt, trimView(spec.argument));
    if (path.empty()) return false;
    int k = 0;
    if (!spec.iconNumber.empty()) k = toInt32HalfEven(Rechne(rt, spec.iconNumber)) - 1;
    if (k < 0) k = 0;
    const auto bytes = readWholeFile(path);
    if (!bytes) return false;
    if (endsWithIco(path)) return k == 0 && buf.loadIconData(*bytes, 32);
    if (bytes->size() >= 2 && (*bytes)[0] == 'M' && (*bytes)[1] == 'Z') {
        const auto ico = extractPeIcon(*bytes, k, 32);
        return ico && buf.loadIconData(*ico, 32);
    }
    return k == 0 && buf.loadLinuxProgramIcon(path);
}

bool loadOther(Runtime& rt, PictureBuffer& buf, const PictureSpec& spec) {
    // An element of the current window first, then a file.
    auto& lookup = rt.graphics->windows.elementPicture;
    // The element lookup gets an empty window name and runs only for a non-empty argument. When it
    // finds nothing, the argument is tried as a file name.
    if (lookup && !spec.argument.empty() && lookup(rt, "", spec.argument, buf)) return true;
    const std::string path = existingFile(rt, spec.argument);
    return !path.empty() && buf.loadFile(path);
}

bool loadForm(Runtime& rt, PictureBuffer& buf, const PictureSpec& spec) {
    WindowLookups& w = rt.graphics->windows;
    // Every form has its own branch. Empty, Splash and Named always fail.
    switch (spec.form) {
        case PictureForm::Empty:
        case PictureForm::Splash:
        case PictureForm::Named:  // no command adds named pictures
            return false;
        case PictureForm::Webcam: {
            // The driver number; "%WEBCAM%" is driver 0.
            const double n = trimView(spec.argument).empty() ? 0.0 : Rechne(rt, spec.argument);
            // The bound keeps the value inside the int32 range before rounding; infinite or NaN
            // values fail.
            if (!std::isfinite(n) || std::fabs(n) > 2.0e9) return false;
            return GetWebcamPicture(rt, toInt32HalfEven(n), buf);
        }
        case PictureForm::Display: {
            // With an element the element's picture is taken, otherwise the window's whole
            // surface. The surface is looked up with create set to false.
            if (spec.hasElement)
                return w.elementPicture && w.elementPicture(rt, spec.window, spec.element, buf);
            if (!w.surface) return false;
            bool found = false;
            DrawSurface* s = w.surface(rt, spec.window, "", false, found);
            return s && buf.loadSurface(*s);
        }
        case PictureForm::Window:
            return w.windowShot && w.windowShot(rt, spec.argument, buf);
        case PictureForm::Icon:
            return buf.loadProgramIcon();
        case PictureForm::Clip:
            return buf.loadClipboard();
        case PictureForm::Desktop:
            return buf.loadDesktop();
        case PictureForm::Card: {
            const double n = Rechne(rt, spec.argument);
            if (!std::isfinite(n) || std::fabs(n) > 2.0e9) return false;
            // cardRequest maps the evaluated number to a card index and mode; a number it marks
            // invalid fails.
            const CardRequest card = cardRequest(toInt32HalfEven(n));
            return card.valid && buf.loadCard(card.index, card.mode);
        }
        case PictureForm::Program:
            return loadProgramIcon(rt, buf, spec);
        case PictureForm::FileIcon:
        case PictureForm::FileIcon16: {
            const std::string path = existingFile(rt, spec.argument);
            return !path.empty() &&
                   buf.loadFileIcon(path, spec.form == PictureForm::FileIcon ? 32 : 16);
        }
        case PictureForm::Other:
            return loadOther(rt, buf, spec);
    }
    return false;
}

// The four crop values are in millimetres; empty ones count as 0. Each is divided by the screen's
// millimetres per pixel, alternating x and y: 5 mm at 0.25 mm per pixel gives 20 pixels.
// Non-finite or huge results become 0.
void crop(Runtime& rt, PictureBuffer& buf, const PictureSpec& spec) {
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = spec.crop[static_cast<std::size_t>(i)].empty()
                   ? 0.0
                   : Rechne(rt, spec.crop[static_cast<std::size_t>(i)]);
    const auto px = [](double mm, double mmPerPx) {
        const double p = mm / mmPerPx;
        return std::isfinite(p) && std::fabs(p) < 1.0e6 ? static_cast<int>(roundHalfEven(p)) : 0;
    };
    buf.crop({px(v[0], rt.eval.mmPerPixelX), px(v[1], rt.eval.mmPerPixelY),
              px(v[2], rt.eval.mmPerPixelX), px(v[3], rt.eval.mmPerPixelY)});
}

}  // namespace

bool GetPicture(Runtime& rt, std::string_view specText, std::int64_t background, bool keep) {
    // The buffer is created on first use through needBuffer, when that hook is set.
    if (!rt.graphics->buffer && rt.graphics->needBuffer) rt.graphics->needBuffer(rt);
    PictureBuffer* buf = rt.graphics->buffer.get();
    if (!buf) return false;
    // A background below 0 or above kMaxColour, such as kPictureWhite (-1), becomes white.
    const ColourNumber bg =
        background < 0 || background > kMaxColour ? kWhite : static_cast<ColourNumber>(background);
    if (!keep) buf->reset(bg);
    const PictureSpec spec = parsePictureSpec(specText);
    // The buffer has already been reset at this point, so an empty spec still leaves it empty
    // unless keep was given.
    if (spec.text.empty()) return false;

    bool loaded = false;
    try {
        loaded = loadForm(rt, *buf, spec);
    } catch (...) {
        loaded = false;  // a platform failure is a picture that could not be loaded
    }
    // Cropping applies only to a picture loaded by this call.
    if (loaded && spec.cropped) crop(rt, *buf, spec);
    // Success is judged by the buffer's state, so with keep an earlier picture still counts when
    // this load failed.
    if (buf->present()) return true;

    // Without an active run a failure returns false without any report. Picture mode 0 raises
    // error 53 with the spec text in the message. Mode 1 draws an error picture into the buffer.
    // Any other mode fails without a report.
    if (rt.activeRun == nullptr) return false;
    switch (rt.header.PictureMode) {
        case 0: {
            const std::string text = kPictureErrorHead.str() + "\r\n" + std::string(specText) +
                                     "\r\n" + kPictureErrorTail.str();
            CallErrorIR(rt, text, kPictureErrorTitle.view(), false, true, kPictureErrorNumber);
            return false;
        }
        case 1:
            buf->errorPicture(specText);
            return buf->present();
        default:
            return false;
    }
}

bool loadPictureInto(Runtime& rt, int object, std::string_view spec, std::int64_t background) {
    if (!GetPicture(rt, spec, background)) return false;
    // Both steps are needed: a picture that loads but cannot be taken still gives false, and so
    // does a missing hook.
    return rt.graphics->takeBufferPicture && rt.graphics->takeBufferPicture(rt, object);
}

bool saveBufferAsBmp(Runtime& rt, std::string_view scriptPath) {
    PictureBuffer* buf = rt.graphics->buffer.get();
    if (!buf || !buf->present() || scriptPath.empty()) return false;
    // The pixels are encoded as a 24-bit bitmap; an empty encoding is a failure.
    const std::string bytes = encodeBmp24(buf->width(), buf->height(), buf->pixels());
    if (bytes.empty()) return false;
    const std::string path = nativePath(scriptPath);
    // The file is replaced atomically. A nonzero error code is stored as the script's system
    // error.
    if (const int err = replaceFileAtomically(path, bytes); err != 0) {
        setSystemError(rt, err);
        return false;
    }
    return true;
}

}  // namespace orbek
