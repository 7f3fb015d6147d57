// Locale-free number readers.
#include "base/number_read.h"

#include <charconv>
#include <string>
#include <system_error>

#include "base/numbers.h"

namespace orbek {

double leadingNumberEitherMark(std::string_view s) {
    std::string t(s);
    for (char& c : t)
        if (c == ',') c = '.';
    return leadingDecimalNumber(t);
}

bool readPlainNumber(std::string_view s, double& v) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    if (first == last || *first == '+' || *first == ' ') return false;
    double out = 0.0;
    const auto res = std::from_chars(first, last, out);
    if (res.ec != std::errc() || res.ptr != last) return false;
    v = out;
    return true;
}

}  // namespace orbek
