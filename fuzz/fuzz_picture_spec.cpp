// Fuzz target: the parser of picture source texts and the card numbering. Cropped
// specifications must end in "%", arguments must be parts of the text, and card requests must
// stay inside the library's indexes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ui/picture_spec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orbek::PictureSpec s = orbek::parsePictureSpec(text);
    if (s.cropped && (s.text.empty() || s.text.back() != '%')) std::abort();
    if (!s.cropped && s.text != text) std::abort();
    if (s.text.empty() != (s.form == orbek::PictureForm::Empty)) std::abort();
    if (s.argument.size() > s.text.size() || s.window.size() > s.text.size()) std::abort();
    if (size >= 8) {
        std::int64_t n = 0;
        std::memcpy(&n, data, sizeof n);
        n %= 1000000;
        const orbek::CardRequest c = orbek::cardRequest(n);
        if (c.valid && (c.index < 0 || c.index >= orbek::kCardIndexLimit)) std::abort();
        if (c.mode < 0 || c.mode > 3) std::abort();
    }
    return 0;
}
