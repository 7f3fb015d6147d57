// Picture specifications: the text that names a picture (a file, a window's drawing, a card,
// an icon …), with its optional cropping, cut into its form and arguments.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orbek {

enum class PictureForm {
    Empty,
    Display,     // %ANZEIGE%, %ANZEIGE(name)%, %ANZEIGE(name).ELEMENT(id)%
    Window,      // %FENSTER(title)%
    Icon,        // %ICON%
    Splash,      // %SPLASH%
    Clip,        // %CLIP%
    Desktop,     // %DESKTOP%
    Card,        // %KARTE(n)%
    Webcam,      // %WEBCAM%, %WEBCAM(n)%
    Program,     // %PROGRAMM(file)%, %PROGRAMM(file),k%, %PROGRAMM(file);k%
    FileIcon,    // %DATEISYMBOL(file)%
    FileIcon16,  // %DATEISYMBOL16(file)%
    Named,       // %BILD(name)%
    Other,       // an element id or a file name
};

struct PictureSpec {
    PictureForm form = PictureForm::Empty;
    std::string text;     // the picture text after the cropping was cut off, own case
    std::string window;   // Display: the window name (empty: the current window)
    std::string element;  // Display: the element id, when ".ELEMENT(id)" follows
    bool hasElement = false;
    std::string argument;    // title, card number, driver number, file, name, or the plain text
    std::string iconNumber;  // Program: the icon number text after "," or ";" (empty: none)
    bool cropped = false;
    std::array<std::string, 4> crop;  // x, y, w, h as expression texts (missing ones empty)
};

PictureSpec parsePictureSpec(std::string_view spec);

// The card library's request for card number n: a face index 0 … 51 or a back design, the
// drawing mode (0 face, 1 back, 2 highlighted face, 3 the second back variant), or a failure
// for indexes the library does not have.
struct CardRequest {
    int index = 0;
    int mode = 0;
    bool valid = false;
};
CardRequest cardRequest(std::int64_t n);

// Playing-card indexes: suit = index % 4 (clubs, diamonds, hearts, spades), rank = index / 4
// (ace … king); indexes 53 … 68 are the back designs.
inline constexpr int kFirstCardBack = 53, kCardIndexLimit = 69;

}  // namespace orbek
