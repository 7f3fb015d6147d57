// Conversions of member values (German system).
#include "objects/value_convert.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "base/locale_profile.h"
#include "base/number_read.h"
#include "base/number_text.h"
#include "base/numbers.h"
#include "base/ole_date.h"
#include "base/text.h"
#include "objects/automation_object.h"

namespace orbek {

namespace {

// An object converts through its default member, which may itself give an object; a chain of
// defaults deeper than this is taken as a loop.
constexpr int kMaxDefaultDepth = 8;

// depth counts default-member hops. An object is asked for its "" member through PropertyGet, and
// that result is converted with depth + 1, so a chain of objects is followed up to
// kMaxDefaultDepth times before nullopt. A null object, a failed call, a picture or an array also
// give nullopt.
std::optional<std::string> textAt(const Value& v, int depth) {
    switch (v.kind()) {
        case ValueKind::Empty:
            return std::string();
        case ValueKind::Boolean:
            // Uses the locale's words, not the "-1"/"0" that eventParameterText gives.
            return std::string(v.boolean() ? currentLocale().trueText : currentLocale().falseText);
        case ValueKind::Integer:
            return std::to_string(v.integer());
        case ValueKind::Double:
            return formatNumber(v.number());
        case ValueKind::Date:
            return dateText(v.date().serial);
        case ValueKind::Text:
            return v.text();
        case ValueKind::Object: {
            if (!v.object() || depth >= kMaxDefaultDepth) return std::nullopt;
            Arguments none;
            InvokeResult r = v.object()->invoke("", InvokeKind::PropertyGet, none);
            if (!r.ok()) return std::nullopt;
            return textAt(r.value, depth + 1);
        }
        case ValueKind::Picture:
        case ValueKind::Array:
            return std::nullopt;
    }
    return std::nullopt;
}

// Zero-padded to two digits, so 7 gives "07".
std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

std::optional<std::string> textOf(const Value& v) { return textAt(v, 0); }

// An Empty value and a value with no text both give "" here; textOf tells them apart.
std::string valueText(const Value& v) { return textOf(v).value_or(std::string()); }

std::string eventParameterText(const Value& v) {
    if (v.kind() == ValueKind::Boolean) return v.boolean() ? "-1" : "0";
    return valueText(v);
}

std::string dateText(double serial) {
    const auto c = oleDateToCivil(serial);
    // A serial that oleDateToCivil cannot convert gives "".
    if (!c) return {};
    const std::string time =
        twoDigits(c->hour) + ":" + twoDigits(c->minute) + ":" + twoDigits(c->second);
    // Day 0 with a time gives the time alone. Day 0 without a time still gives the date, because
    // hasTime is false.
    if (c->dayNumber == 0 && c->hasTime) return time;
    std::string year = std::to_string(c->year);
    // The year is padded to four digits, so 999 gives "0999".
    if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
    const std::string date = twoDigits(c->day) + "." + twoDigits(c->month) + "." + year;
    return c->hasTime ? date + " " + time : date;
}

std::optional<double> parseLocaleNumber(std::string_view text) {
    text = trimView(text);
    std::string plain;  // the number in plain form, for the locale-free reader
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    bool digits = false, decimals = false;
    // Builds the plain form for readPlainNumber: "-1.234,5" becomes "-1234.5". A '.' after a digit
    // and before the comma is dropped wherever it stands, so "1.2" reads as 12. A leading '.' ends
    // the loop before any digit, so ".5" gives nullopt.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            digits = true;
        } else if (c == '.' && !decimals && digits) {
            continue;  // a thousands separator
        } else if (c == ',' && !decimals) {
            plain += '.';
            decimals = true;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    // The exponent needs at least one digit: "1,5e" fails, while "1,5e-3" becomes "1.5e-3".
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::string exponent = "e";
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        const std::size_t start = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') exponent += text[j++];
        if (j == start) return std::nullopt;
        plain += exponent;
        i = j;
    }
    if (i != text.size()) return std::nullopt;
    double d = 0;
    // A non-finite result is refused just like text that is not a number.
    if (!readPlainNumber(plain, d) || !std::isfinite(d)) return std::nullopt;
    return d;
}

int toNumber(const Value& v, double& out) {
    switch (v.kind()) {
        case ValueKind::Empty:
            out = 0;
            return 0;
        case ValueKind::Boolean:
            // True converts to -1 and False to 0.
            out = v.boolean() ? -1 : 0;
            return 0;
        case ValueKind::Integer:
            out = static_cast<double>(v.integer());
            return 0;
        case ValueKind::Double:
            out = v.number();
            return 0;
        case ValueKind::Date:
            out = v.date().serial;
            return 0;
        case ValueKind::Text: {
            const auto d = parseLocaleNumber(v.text());
            if (!d) return automation_error::TypeMismatch;
            out = *d;
            return 0;
        }
        case ValueKind::Object: {
            const auto t = textOf(v);
            if (!t) return automation_error::TypeMismatch;
            // An object converts through its text, which must then parse as a locale number.
            return toNumber(Value(*t), out);
        }
        // Pictures and arrays end up here.
        default:
            return automation_error::TypeMismatch;
    }
}

int toInt32(const Value& v, std::int32_t& out) {
    double d = 0;
    if (const int e = toNumber(v, d)) return e;
    // Rounded before the range check. With halves to even, 2.5 gives 2 and 3.5 gives 4;
    // 2147483647.4 passes as 2147483647, while 2147483647.6 overflows.
    const double r = roundHalfEven(d);
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        return automation_error::Overflow;
    out = static_cast<std::int32_t>(r);
    return 0;
}

int toBoolean(const Value& v, bool& out) {
    if (v.kind() == ValueKind::Boolean) {
        out = v.boolean();
        return 0;
    }
    if (v.kind() == ValueKind::Text) {
        // Matched with blanks trimmed and case ignored, against the locale's words and the English
        // ones. Any other text goes on to be read as a number, so "0" gives false, "2,5" gives
        // true, and an Empty value gives false through 0.
        const std::string_view t = trimView(v.text());
        if (equalsNoCase(t, currentLocale().trueText) || equalsNoCase(t, "True")) {
            out = true;
            return 0;
        }
        if (equalsNoCase(t, currentLocale().falseText) || equalsNoCase(t, "False")) {
            out = false;
            return 0;
        }
    }
    double d = 0;
    if (const int e = toNumber(v, d)) return e;
    out = d != 0;
    return 0;
}

}  // namespace orbek
