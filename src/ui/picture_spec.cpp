// Cutting picture specifications into their form and arguments, and the card numbering.
#include "ui/picture_spec.h"

#include <cstdint>
#include <cstdlib>

#include "base/text.h"

namespace orbek {

namespace {

// Because substr clamps to the string's length, a string shorter than the prefix compares unequal
// and never reads past its end.
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// "%KEY(" + argument + ")%": the argument in its own case, when `upperSpec` has that shape.
bool parenForm(std::string_view upperSpec, std::string_view spec, std::string_view key,
               std::string& argument) {
    // Matching runs on the upper-cased text, but the argument is cut from the text in its own case
    // at the same offsets, so upper casing must keep the length. For example, "%Fenster(Mein
    // Titel)%" gives the argument "Mein Titel", and "%FENSTER()%" gives an empty one.
    if (!startsWith(upperSpec, key) || !endsWith(upperSpec, ")%")) return false;
    // Keeps the length passed to substr from going negative when the key and ")%" would overlap.
    if (upperSpec.size() < key.size() + 2) return false;
    argument.assign(spec.substr(key.size(), spec.size() - key.size() - 2));
    return true;
}

// The caller has already checked that the text is "%ANZEIGE%" or starts with "%ANZEIGE(". The
// plain form leaves the window empty.
void parseDisplay(std::string_view upperSpec, std::string_view spec, PictureSpec& out) {
    out.form = PictureForm::Display;
    if (upperSpec == "%ANZEIGE%") return;
    // "%ANZEIGE(" name ")" [".ELEMENT(" id ")"] "%"
    constexpr std::string_view head = "%ANZEIGE(";
    constexpr std::string_view elementMark = ").ELEMENT(";
    // The search starts after the head, so ").ELEMENT(" is found only after the window name. For
    // example, "%ANZEIGE(Haupt).ELEMENT(7)%" gives window "Haupt" and element "7".
    const std::size_t mark = upperSpec.find(elementMark, head.size());
    if (mark != std::string_view::npos) {
        out.window.assign(spec.substr(head.size(), mark - head.size()));
        std::string_view rest = spec.substr(mark + elementMark.size());
        // A trailing "%" and then a ")" are each stripped at most once, so an element id that
        // itself ends in ")" keeps that bracket.
        if (endsWith(rest, "%")) rest.remove_suffix(1);
        if (endsWith(rest, ")")) rest.remove_suffix(1);
        out.element.assign(rest);
        out.hasElement = true;
        return;
    }
    // Without an element, "%ANZEIGE(Haupt)%" gives window "Haupt".
    std::string_view name = spec.substr(head.size());
    if (endsWith(name, "%")) name.remove_suffix(1);
    if (endsWith(name, ")")) name.remove_suffix(1);
    out.window.assign(name);
}

// The prefix length is skipped without checking its case, because the caller has already matched
// it on the upper-cased text.
void parseProgram(std::string_view spec, PictureSpec& out) {
    out.form = PictureForm::Program;
    std::string_view rest = spec.substr(std::string_view("%PROGRAMM(").size());
    if (endsWith(rest, "%")) rest.remove_suffix(1);
    // The last ")" ends the file, so a bracket inside the file name stays in it. For example,
    // "%PROGRAMM(app.exe),2%" gives "app.exe" and icon number "2", and a text with no ")" becomes
    // the argument whole.
    const std::size_t close = rest.rfind(')');
    if (close == std::string_view::npos) {
        out.argument.assign(rest);
        return;
    }
    out.argument.assign(rest.substr(0, close));
    std::string_view tail = rest.substr(close + 1);
    if (!tail.empty() && (tail.front() == ',' || tail.front() == ';')) tail.remove_prefix(1);
    out.iconNumber.assign(trimView(tail));
}

}  // namespace

PictureSpec parsePictureSpec(std::string_view spec) {
    PictureSpec out;
    std::string text(spec);
    // Cropping: the numbers stand after the first ";", before the last character (the closing
    // "%" of a "%…%" form); the source text keeps the part before the ";" and a "%".
    if (const std::size_t semi = text.find(';'); semi != std::string::npos) {
        // The last character of the text is dropped unchecked. For example,
        // "%KARTE(5);10;20;30;40%" gives the numbers "10;20;30;40" and the text "%KARTE(5)%".
        std::string_view numbers = std::string_view(text).substr(semi + 1);
        if (!numbers.empty()) numbers.remove_suffix(1);
        out.cropped = true;
        // At most four numbers are taken, and any more are ignored. Missing ones stay empty, while
        // `cropped` is set anyway.
        for (std::size_t i = 0; i < out.crop.size() && !numbers.empty(); ++i) {
            const std::size_t next = numbers.find(';');
            out.crop[i].assign(numbers.substr(0, next));
            numbers =
                next == std::string_view::npos ? std::string_view() : numbers.substr(next + 1);
        }
        text = text.substr(0, semi) + "%";
    }
    out.text = text;
    // An empty text keeps the form Empty.
    if (text.empty()) return out;
    // Keys are compared on the upper-cased copy, so "%clip%" matches, while arguments come from
    // `text` in its own case.
    const std::string u = upper(text);
    const std::string_view us = u;

    if (us == "%ANZEIGE%" || startsWith(us, "%ANZEIGE(")) {
        parseDisplay(us, text, out);
    } else if (parenForm(us, text, "%FENSTER(", out.argument)) {
        out.form = PictureForm::Window;
    } else if (us == "%ICON%") {
        out.form = PictureForm::Icon;
    } else if (us == "%SPLASH%") {
        out.form = PictureForm::Splash;
    } else if (us == "%CLIP%") {
        out.form = PictureForm::Clip;
    } else if (us == "%DESKTOP%") {
        out.form = PictureForm::Desktop;
    } else if (parenForm(us, text, "%KARTE(", out.argument)) {
        out.form = PictureForm::Card;
    } else if (us == "%WEBCAM%" || parenForm(us, text, "%WEBCAM(", out.argument)) {
        out.form = PictureForm::Webcam;
    } else if (startsWith(us, "%PROGRAMM(")) {
        parseProgram(text, out);
    } else if (parenForm(us, text, "%DATEISYMBOL16(", out.argument)) {
        out.form = PictureForm::FileIcon16;
    } else if (parenForm(us, text, "%DATEISYMBOL(", out.argument)) {
        out.form = PictureForm::FileIcon;
    } else if (parenForm(us, text, "%BILD(", out.argument)) {
        out.form = PictureForm::Named;
    } else {
        // Other strips one leading and one trailing "%", so "%abc%" gives "abc" and "bild.bmp"
        // stays as it is.
        out.form = PictureForm::Other;
        std::string_view plain = text;
        if (startsWith(plain, "%")) plain.remove_prefix(1);
        if (endsWith(plain, "%")) plain.remove_suffix(1);
        out.argument.assign(plain);
    }
    return out;
}

CardRequest cardRequest(std::int64_t n) {
    CardRequest r;
    r.mode = 0;
    // Beyond ±52 the number names a back: 60 gives mode 1 and index 60. A negative number adds 2
    // to the mode, so -5 gives mode 2 with the face of 5, and -60 gives mode 3.
    if (n > 52 || n < -52) r.mode = 1;
    if (n < 0) {
        r.mode += 2;
        n = -n;
    }
    // The script numbers each suit from ace to king, while the library interleaves suits. So 1
    // becomes 1 (diamonds ace), 13 becomes 49 (diamonds king), 14 becomes 2 (hearts ace), 27
    // becomes 3 (spades ace) and 40 becomes 0 (clubs ace).
    if (n >= 1 && n <= 13)
        n = 4 * n - 3;
    else if (n >= 14 && n <= 26)
        n = 4 * n - 54;
    else if (n >= 27 && n <= 39)
        n = 4 * n - 105;
    else if (n >= 40 && n <= 52)
        n = 4 * n - 160;
    // The value is clamped before the cast, so a huge number cannot overflow int. Index 0 stays
    // valid, while 69 and above are invalid.
    r.index = n >= kCardIndexLimit ? kCardIndexLimit : static_cast<int>(n);
    r.valid = n < kCardIndexLimit;
    return r;
}

}  // namespace orbek
