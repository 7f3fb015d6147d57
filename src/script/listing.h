// The readable listing form of a compiled script, used by the script tools and by the tests.
//
// A listing is UTF-8, one line per line of the compiled script text:
//   - header lines stand as they are ("^Titel", "°2.0", ":bild.bmp");
//   - a command line shows its command name instead of its code ("Meldung<TAB>Hallo|N"), or the
//     code itself for codes without a name ("57<TAB>…"); "-- " in front marks a disabled line.
//     Names are read without regard to letter case, and the names written with "ue" also with
//     their umlaut ("Zurück", "Menü", "Verknüpfung", "PopupMenü");
//   - a line that would read back differently is written raw behind a "\" ("\Meldung<TAB>x"
//     stands for a line whose code text really is "Meldung");
//   - a line may begin with its program line number in square brackets and a blank
//     ("[12] Meldung<TAB>Hallo"), the number that error messages give as "in Zeile 12"; the
//     compiler skips it.
// Blank listing lines are ignored. Compiling a listing and listing the result gives the same
// bytes back, and listing a compiled file and compiling that gives the file back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orbek {

// Listing (UTF-8) -> compiled script text (cp1252, CR LF line ends).
std::string compileListing(std::string_view listingUtf8);

// Compiled script text (cp1252) -> listing (UTF-8). Reads up to the first empty line. With
// `lineNumbers`, every line that becomes a program line carries its number ("[12] ").
std::string listCompiled(std::string_view compiled, bool lineNumbers = false);

// One listing line -> one compiled line (cp1252, no line end), and back.
std::string compileListingLine(std::string_view listingLineCp1252);
std::string listCompiledLine(std::string_view compiledLine);

// A line of a listing that names no command: its line number in the listing (from 1) and what
// is wrong with it (UTF-8), with the nearest command name as a suggestion.
struct ListingProblem {
    std::size_t line = 0;
    std::string message;
};

// The lines of a listing that would compile to no command, which the runtime would skip.
std::vector<ListingProblem> checkListing(std::string_view listingUtf8);

}  // namespace orbek
