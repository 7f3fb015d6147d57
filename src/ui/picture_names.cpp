// The assignment target BILDSPEICHERN: the picture of a source text saved as a bitmap file or put
// on the clipboard.
#include <string>

#include "base/text.h"
#include "interp/runtime.h"
#include "ui/get_picture.h"
#include "ui/graphics.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

// BILDSPEICHERN spec = file: the picture is loaded with GetPicture (nothing happens when that
// fails) and written as a Windows bitmap, or placed on the clipboard for "%CLIP%".
bool setBildSpeichern(Runtime& rt, const Target& t) {
    std::string_view spec = t.trimmedName;
    const std::size_t sp = spec.find(' ');
    spec = sp == std::string_view::npos ? std::string_view() : trimView(spec.substr(sp + 1));
    if (!GetPicture(rt, spec, kPictureWhite)) return true;
    if (upper(trimView(t.value)) == "%CLIP%") {
        if (rt.graphics->buffer) rt.graphics->buffer->toClipboard();
    } else {
        saveBufferAsBmp(rt, trimView(t.value));
    }
    return true;
}

}  // namespace

void registerPictureSpecialNames(SpecialRegistry& r) {
    r.addTarget("BILDSPEICHERN", setBildSpeichern);
}

}  // namespace orbek
