// Readers for numbers in text that never follow the C library's locale. Qt sets that locale
// from the environment, and a German desktop would then make strtod, atof and stod read "10.5"
// as 10; these readers give the same on every system.
#pragma once

#include <string_view>

namespace orbek {

// The number at the start of a value that a script gave as text, with "," or "." as the decimal
// mark, so that the German "10,5" and the plain "10.5" both read 10.5. 0 when there is none.
double leadingNumberEitherMark(std::string_view s);

// The whole of `s` as a plain decimal number ("-1.5", "2e3"; no blanks, no thousands marks):
// false when anything else is in it.
bool readPlainNumber(std::string_view s, double& v);

}  // namespace orbek
