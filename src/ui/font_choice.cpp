// Font descriptions of the font chooser.
#include "ui/font_choice.h"

#include "base/text.h"

namespace orbek {

namespace {
// Sizes beyond this are no font anyone can show; they mark a mistyped answer.
constexpr int kLargestSize = 1638;
}  // namespace

// Marks are written in the fixed order B, I, U, S: name "Arial", size 12, bold and underline give
// "Arial,12,B,U".
std::string formatFontChoice(const FontChoice& f) {
    std::string out = f.name + "," + std::to_string(f.size);
    if (f.bold) out += ",B";
    if (f.italic) out += ",I";
    if (f.underline) out += ",U";
    if (f.strikeOut) out += ",S";
    return out;
}

// The text is split at commas. The loop condition b <= size also reads the part after the last
// comma, even when it is empty. Each part is trimmed: field 0 is the name, field 1 the size, and
// all later fields are marks.
std::optional<FontChoice> parseFontChoice(std::string_view text) {
    FontChoice f;
    std::size_t b = 0;
    int field = 0;
    while (b <= text.size()) {
        std::size_t e = text.find(',', b);
        if (e == std::string_view::npos) e = text.size();
        const std::string part = trim(text.substr(b, e - b));
        b = e + 1;
        if (field == 0) {
            f.name = part;  // may be empty: no face chosen
        } else if (field == 1) {
            // Only one to four plain digits pass, so no sign or fraction is accepted and stoi
            // cannot overflow. "12" gives 12, "12.5" and "-3" are refused here, and "2000" is
            // refused by the range check below.
            if (part.empty() || part.size() > 4 ||
                part.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            f.size = std::stoi(part);
            if (f.size < 1 || f.size > kLargestSize) return std::nullopt;
        } else {
            // Marks are compared upper-cased, so "b" counts as bold. A repeated mark is accepted.
            // A trailing comma gives an empty mark and so a failure.
            const std::string mark = upper(part);
            if (mark == "B")
                f.bold = true;
            else if (mark == "I")
                f.italic = true;
            else if (mark == "U")
                f.underline = true;
            else if (mark == "S")
                f.strikeOut = true;
            else
                return std::nullopt;
        }
        ++field;
    }
    // The name and the size are both required: "Arial" alone fails.
    if (field < 2) return std::nullopt;
    return f;
}

}  // namespace orbek
