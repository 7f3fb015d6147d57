// Value formats: sections, number pictures, date letters, text placeholders, named formats.
#include "base/value_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/number_text.h"
#include "base/ole_date.h"
#include "base/text.h"

namespace orbek {

namespace {

constexpr char kSectionMark = '\xA7';  // "§": a second one asks for the text form

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// ---------------------------------------------------------------------------------------------
// Sections and kinds

// Splits at ";" outside quotes and escapes.
std::vector<std::string_view> splitSections(std::string_view f) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (quoted) {
            if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(f.substr(start));
    return out;
}

enum class Kind { Number, Date, Text };

// What a section formats: digit placeholders make a number picture, date letters a date, text
// placeholders or case marks a text; a section of literals only is a number picture.
Kind classify(std::string_view s) {
    bool date = false, text = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            const std::size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        }
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '0' || c == '#') return Kind::Number;
        switch (lowerAscii(c)) {
            case 'd':
            case 'm':
            case 'y':
            case 'h':
            case 'n':
            case 's':
            case 'w':
            case 'q':
            case 'c':
            case 't':
                date = true;
                break;
            case 'a':
                if (startsWithNoCase(s.substr(i), "am/pm") ||
                    startsWithNoCase(s.substr(i), "a/p") || startsWithNoCase(s.substr(i), "ampm"))
                    date = true;
                break;
            case '@':
            case '&':
            case '<':
            case '>':
            case '!':
                text = true;
                break;
            default:
                break;
        }
    }
    if (date) return Kind::Date;
    if (text) return Kind::Text;
    return Kind::Number;
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a number, rounded the way the formatting function rounds: on the 15
// significant digits of the double, halves away from zero.

struct Digits {
    std::string d;  // significant digits, no leading zero; empty for zero
    int point = 0;  // value = 0.d × 10^point
};

Digits decimalDigits(double a) {
    Digits r;
    if (!(a > 0) || !std::isfinite(a)) return r;
    char buf[48];
    // 15 significant digits: the precision the platform keeps when it turns a double into text.
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') r.d.push_back(s[i]);
    int exp10 = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp10);
    r.point = exp10 + 1;
    while (!r.d.empty() && r.d.back() == '0') r.d.pop_back();
    return r;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void roundDigits(Digits& x, int keep) {
    if (x.d.empty() || keep >= static_cast<int>(x.d.size())) return;
    if (keep < 0) {
        x.d.clear();
        return;
    }
    const bool up = x.d[static_cast<std::size_t>(keep)] >= '5';
    x.d.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.d[static_cast<std::size_t>(i)] == '9')
            x.d[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++x.d[static_cast<std::size_t>(i)];
        } else {
            x.d.insert(x.d.begin(), '1');
            ++x.point;
        }
    }
    while (!x.d.empty() && x.d.back() == '0') x.d.pop_back();
}

char digitAt(const Digits& x, int index) {
    return index >= 0 && index < static_cast<int>(x.d.size()) ? x.d[static_cast<std::size_t>(index)]
                                                              : '0';
}

// ---------------------------------------------------------------------------------------------
// Number pictures

// One piece of a number picture. Tokens are small and literal characters live in one shared
// buffer, so that a long picture costs little more than its own length.
struct NumToken {
    enum Type : std::uint8_t { Zero, Hash, Point, Comma, Percent, Exp, Literal } type;
    char expLetter = 0;            // Exp: "E" or "e"
    bool expPlus = false;          // Exp: "E+" rather than "E-"
    std::size_t from = 0, to = 0;  // Literal: its characters in NumPicture::literals
};

struct NumPicture {
    std::vector<NumToken> t;
    std::string literals;
    std::string_view literal(const NumToken& tok) const {
        return std::string_view(literals).substr(tok.from, tok.to - tok.from);
    }
};

// Characters that can start a token other than a literal.
bool meansSomething(char c) {
    switch (c) {
        case '"':
        case '\\':
        case '0':
        case '#':
        case '.':
        case ',':
        case '%':
        case 'E':
        case 'e':
            return true;
        default:
            return false;
    }
}

NumPicture tokenizeNumber(std::string_view s) {
    NumPicture pic;
    std::vector<NumToken>& t = pic.t;
    t.reserve(s.size());
    bool point = false, exp = false;
    auto literal = [&pic, &t](std::string_view text) {
        pic.literals.append(text);
        const std::size_t end = pic.literals.size();
        // Adjacent literals are one token: its characters end where the buffer ends.
        if (!t.empty() && t.back().type == NumToken::Literal)
            t.back().to = end;
        else
            t.push_back({NumToken::Literal, 0, false, end - text.size(), end});
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            std::size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) end = s.size();
            literal(s.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\') {
            if (i + 1 < s.size()) literal(s.substr(++i, 1));
        } else if (c == '0') {
            t.push_back({NumToken::Zero});
        } else if (c == '#') {
            t.push_back({NumToken::Hash});
        } else if (c == '.' && !point && !exp) {
            point = true;
            t.push_back({NumToken::Point});
        } else if (c == ',' && !exp) {
            t.push_back({NumToken::Comma});
        } else if (c == '%') {
            t.push_back({NumToken::Percent});
        } else if ((c == 'E' || c == 'e') && !exp && i + 1 < s.size() &&
                   (s[i + 1] == '+' || s[i + 1] == '-')) {
            exp = true;
            t.push_back({NumToken::Exp, c, s[i + 1] == '+'});
            ++i;
        } else {
            // A run of characters that mean nothing in a number picture is one literal; taking
            // it at once keeps long literal pictures cheap.
            std::size_t end = i + 1;
            while (end < s.size() && !meansSomething(s[end])) ++end;
            literal(s.substr(i, end - i));
            i = end - 1;
        }
    }
    return pic;
}

// Formats the absolute value `a` with one picture section; `minus` puts a sign in front.
std::string formatPicture(double a, bool minus, std::string_view section,
                          const LocaleProfile& loc) {
    const NumPicture pic = tokenizeNumber(section);
    const std::vector<NumToken>& t = pic.t;
    std::size_t expAt = t.size(), pointAt = t.size();
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].type == NumToken::Exp && expAt == t.size()) expAt = i;
        if (t[i].type == NumToken::Point && pointAt == t.size()) pointAt = i;
    }
    const std::size_t intEnd = std::min(expAt, pointAt);
    auto isDigit = [&t](std::size_t i) {
        return t[i].type == NumToken::Zero || t[i].type == NumToken::Hash;
    };

    int nInt = 0, nFrac = 0, nExpZero = 0, percent = 0, scale = 0;
    bool grouping = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].type == NumToken::Percent) ++percent;
        if (!isDigit(i)) continue;
        if (i < intEnd)
            ++nInt;
        else if (i < expAt)
            ++nFrac;
        else if (t[i].type == NumToken::Zero)
            ++nExpZero;
    }
    // A comma between integer placeholders groups thousands; commas after the last integer
    // placeholder divide by a thousand each. The last placeholder is found once, so that a
    // picture of many commas takes time in proportion to its length.
    {
        std::size_t lastIntDigit = 0;
        bool anyIntDigit = false;
        for (std::size_t i = 0; i < intEnd; ++i)
            if (isDigit(i)) {
                lastIntDigit = i;
                anyIntDigit = true;
            }
        bool digitBefore = false;
        for (std::size_t i = 0; i < intEnd; ++i) {
            if (isDigit(i)) digitBefore = true;
            if (t[i].type != NumToken::Comma || !digitBefore) continue;
            if (anyIntDigit && lastIntDigit > i)
                grouping = true;
            else
                ++scale;
        }
    }
    for (int i = 0; i < percent; ++i) a *= 100.0;
    for (int i = 0; i < scale; ++i) a /= 1000.0;

    Digits x = decimalDigits(a);
    int exponent = 0;
    std::string intDigits;
    if (expAt < t.size()) {
        const int k = std::max(nInt, 1);
        if (!x.d.empty()) {
            roundDigits(x, k + nFrac);
            exponent = x.point - k;
        }
        for (int i = 0; i < k; ++i) intDigits.push_back(digitAt(x, i));
        // Leading zeros go in one step; all zeros leave no integer digit.
        const std::size_t firstNonZero = intDigits.find_first_not_of('0');
        intDigits.erase(0, firstNonZero == std::string::npos ? intDigits.size() : firstNonZero);
        x.point = k;  // the fraction digits follow the mantissa's integer digits
    } else {
        roundDigits(x, x.point + nFrac);
        for (int i = 0; i < x.point; ++i) intDigits.push_back(digitAt(x, i));
    }
    std::string frac;
    for (int i = 0; i < nFrac; ++i) frac.push_back(digitAt(x, x.point + i));

    // "#" fraction placeholders at the end drop their zeros.
    int fracShown = nFrac;
    {
        int k = nFrac;
        for (std::size_t i = expAt; i-- > pointAt;) {
            if (!isDigit(i)) continue;
            --k;
            if (t[i].type == NumToken::Hash && frac[static_cast<std::size_t>(k)] == '0')
                fracShown = k;
            else
                break;
        }
    }

    std::string out;
    if (minus) out.push_back('-');
    const int len = static_cast<int>(intDigits.size());
    int intIndex = 0, fracIndex = 0;
    auto putIntDigit = [&](char d, int remaining) {
        out.push_back(d);
        if (grouping && remaining > 0 && remaining % 3 == 0) out.push_back(loc.thousandsSeparator);
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const NumToken& tok = t[i];
        if (isDigit(i) && i < intEnd) {
            const int j = intIndex++;
            if (j == 0)
                for (int e = 0; e < len - nInt; ++e)
                    putIntDigit(intDigits[static_cast<std::size_t>(e)], len - 1 - e);
            const int idx = len - nInt + j;
            if (idx >= 0)
                putIntDigit(intDigits[static_cast<std::size_t>(idx)], nInt - 1 - j);
            else if (tok.type == NumToken::Zero)
                putIntDigit('0', nInt - 1 - j);
        } else if (isDigit(i) && i < expAt) {
            const int k = fracIndex++;
            if (k < fracShown) out.push_back(frac[static_cast<std::size_t>(k)]);
        } else if (isDigit(i)) {
            // exponent digits are written with the "E"
        } else if (tok.type == NumToken::Point) {
            out.push_back(loc.decimalSeparator);
        } else if (tok.type == NumToken::Percent) {
            out.push_back('%');
        } else if (tok.type == NumToken::Exp) {
            out.push_back(tok.expLetter);
            if (exponent < 0)
                out.push_back('-');
            else if (tok.expPlus)
                out.push_back('+');
            std::string e = exponent == 0 ? std::string() : std::to_string(std::abs(exponent));
            while (static_cast<int>(e.size()) < nExpZero) e.insert(e.begin(), '0');
            out += e;
        } else if (tok.type == NumToken::Literal) {
            out += pic.literal(tok);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Date pictures

int weekOfYear(const CivilDateTime& c, const LocaleProfile& loc) {
    const int first = loc.firstDayOfWeek - 1;  // 0 = Sunday
    // Day number of the first day of week 1 of `year`.
    auto week1Start = [&](int year) {
        const long jan1 = daysFromCivil(year, 1, 1);
        const int jan1Dow = static_cast<int>(((jan1 % 7) + 7 + 6) % 7);
        const int offset = (jan1Dow - first + 7) % 7;  // days of the week before 1 January
        long start = jan1 - offset;
        const int daysInNewYear = 7 - offset;
        if ((loc.firstWeekOfYear == 2 && daysInNewYear < 4) ||
            (loc.firstWeekOfYear == 3 && offset != 0))
            start += 7;
        return start;
    };
    long start = week1Start(c.year);
    if (c.dayNumber < start) start = week1Start(c.year - 1);
    if (loc.firstWeekOfYear != 1 && c.year < 9999 && c.dayNumber >= week1Start(c.year + 1))
        return 1;
    return static_cast<int>((c.dayNumber - start) / 7 + 1);
}

std::string twoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string formatDatePicture(const CivilDateTime& c, std::string_view s, const LocaleProfile& loc);

std::string generalDate(const CivilDateTime& c, const LocaleProfile& loc) {
    if (c.dayNumber == 0) return formatDatePicture(c, loc.longTimeFormat, loc);
    std::string out = formatDatePicture(c, loc.shortDateFormat, loc);
    if (c.hasTime) {
        out.push_back(' ');
        out += formatDatePicture(c, loc.longTimeFormat, loc);
    }
    return out;
}

// Length of a run of the letter at `i` (case-insensitive), counted up to `cap`: no date letter
// takes more than six, and counting a long run to its end at every step would make a picture
// of one repeated letter take time with the square of its length.
std::size_t runLength(std::string_view s, std::size_t i, std::size_t cap) {
    std::size_t n = 1;
    while (n < cap && i + n < s.size() && lowerAscii(s[i + n]) == lowerAscii(s[i])) ++n;
    return n;
}

// The longest run a date letter uses ("dddddd", the long date).
constexpr std::size_t kLongestDateRun = 6;

std::string formatDatePicture(const CivilDateTime& c, std::string_view s,
                              const LocaleProfile& loc) {
    // The 12-hour clock applies when the picture holds an AM/PM mark anywhere.
    bool twelve = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') {
            const std::size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) break;
            i = end;
        } else if (s[i] == '\\') {
            ++i;
        } else if (startsWithNoCase(s.substr(i), "am/pm") || startsWithNoCase(s.substr(i), "a/p") ||
                   startsWithNoCase(s.substr(i), "ampm")) {
            twelve = true;
        }
    }
    const bool pm = c.hour >= 12;
    const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    const int hour = twelve ? hour12 : c.hour;

    std::string out;
    bool afterHour = false;  // "m" right after an hour (literals between) means minutes
    for (std::size_t i = 0; i < s.size();) {
        const char ch = s[i];
        const char lc = lowerAscii(ch);
        if (ch == '"') {
            std::size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) end = s.size();
            out.append(s.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (ch == '\\') {
            if (i + 1 < s.size()) out.push_back(s[i + 1]);
            i += 2;
            continue;
        }
        if (lc == 'a') {
            const std::string_view rest = s.substr(i);
            if (startsWithNoCase(rest, "am/pm")) {
                out.append(pm ? rest.substr(3, 2) : rest.substr(0, 2));
                i += 5;
                afterHour = false;
                continue;
            }
            if (startsWithNoCase(rest, "a/p")) {
                out.append(pm ? rest.substr(2, 1) : rest.substr(0, 1));
                i += 3;
                afterHour = false;
                continue;
            }
            if (startsWithNoCase(rest, "ampm")) {
                out.append(pm ? loc.pmDesignator : loc.amDesignator);
                i += 4;
                afterHour = false;
                continue;
            }
        }
        const std::size_t n = runLength(s, i, kLongestDateRun);
        std::size_t used = n;
        bool wasHour = false;
        switch (lc) {
            case 'c':
                used = 1;
                out += generalDate(c, loc);
                break;
            case 'd':
                used = std::min<std::size_t>(n, 6);
                switch (used) {
                    case 1:
                        out += std::to_string(c.day);
                        break;
                    case 2:
                        out += twoDigits(c.day);
                        break;
                    case 3:
                        out.append(loc.dayAbbreviations[static_cast<std::size_t>(c.dayOfWeek)]);
                        break;
                    case 4:
                        out.append(loc.dayNames[static_cast<std::size_t>(c.dayOfWeek)]);
                        break;
                    case 5:
                        out += formatDatePicture(c, loc.shortDateFormat, loc);
                        break;
                    default:
                        out += formatDatePicture(c, loc.longDateFormat, loc);
                        break;
                }
                break;
            case 'w':
                used = std::min<std::size_t>(n, 2);
                if (used == 1)
                    out += std::to_string((c.dayOfWeek - (loc.firstDayOfWeek - 1) + 7) % 7 + 1);
                else
                    out += std::to_string(weekOfYear(c, loc));
                break;
            case 'm':
                used = std::min<std::size_t>(n, 4);
                if (afterHour && used <= 2)
                    out += used == 1 ? std::to_string(c.minute) : twoDigits(c.minute);
                else if (used == 1)
                    out += std::to_string(c.month);
                else if (used == 2)
                    out += twoDigits(c.month);
                else if (used == 3)
                    out.append(loc.monthAbbreviations[static_cast<std::size_t>(c.month - 1)]);
                else
                    out.append(loc.monthNames[static_cast<std::size_t>(c.month - 1)]);
                break;
            case 'q':
                used = 1;
                out += std::to_string((c.month - 1) / 3 + 1);
                break;
            case 'y':
                used = n >= 4 ? 4 : n >= 2 ? 2 : 1;
                if (used == 1)
                    out += std::to_string(c.dayOfYear);
                else if (used == 2)
                    out += twoDigits(c.year % 100);
                else
                    out += std::to_string(c.year);
                break;
            case 'h':
                used = std::min<std::size_t>(n, 2);
                out += used == 1 ? std::to_string(hour) : twoDigits(hour);
                wasHour = true;
                break;
            case 'n':
                used = std::min<std::size_t>(n, 2);
                out += used == 1 ? std::to_string(c.minute) : twoDigits(c.minute);
                break;
            case 's':
                used = std::min<std::size_t>(n, 2);
                out += used == 1 ? std::to_string(c.second) : twoDigits(c.second);
                break;
            case 't':
                if (n >= 5) {
                    used = 5;
                    out += formatDatePicture(c, loc.longTimeFormat, loc);
                } else {
                    used = n;
                    out.append(s.substr(i, n));
                }
                break;
            case '/':
                used = 1;
                out.push_back(loc.dateSeparator);
                i += used;
                continue;  // separators keep an hour's claim on a following "m"
            case ':':
                used = 1;
                out.push_back(loc.timeSeparator);
                i += used;
                continue;
            default:
                used = 1;
                out.push_back(ch);
                i += used;
                continue;
        }
        afterHour = wasHour;
        i += used;
    }
    return out;
}

std::string formatDate(double serial, std::string_view picture, const LocaleProfile& loc) {
    const std::optional<CivilDateTime> c = oleDateToCivil(serial);
    if (!c) return {};
    return formatDatePicture(*c, picture, loc);
}

// ---------------------------------------------------------------------------------------------
// Text pictures

std::string formatTextPicture(std::string_view text, std::string_view format) {
    const std::vector<std::string_view> sections = splitSections(format);
    const std::string_view s = text.empty() && sections.size() > 1 ? sections[1] : sections[0];

    struct Item {
        bool placeholder;
        char kind;  // '@' or '&' for placeholders
        std::string literal;
    };
    std::vector<Item> items;
    bool leftToRight = false;
    int caseMode = 0;  // -1 lower, 1 upper
    int slots = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            std::size_t end = s.find('"', i + 1);
            if (end == std::string_view::npos) end = s.size();
            items.push_back({false, 0, std::string(s.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '\\') {
            if (i + 1 < s.size()) items.push_back({false, 0, std::string(1, s[++i])});
        } else if (c == '@' || c == '&') {
            items.push_back({true, c, {}});
            ++slots;
        } else if (c == '<') {
            caseMode = -1;
        } else if (c == '>') {
            caseMode = 1;
        } else if (c == '!') {
            leftToRight = true;
        } else {
            items.push_back({false, 0, std::string(1, c)});
        }
    }
    std::string value = caseMode < 0 ? lower(text) : caseMode > 0 ? upper(text) : std::string(text);
    if (slots == 0) {
        // No placeholders: the literals, then the text.
        std::string out;
        for (const Item& it : items) out += it.literal;
        return out + value;
    }
    const int len = static_cast<int>(value.size());
    const int extra = std::max(0, len - slots);
    std::string out;
    int slot = 0;
    for (const Item& it : items) {
        if (!it.placeholder) {
            out += it.literal;
            continue;
        }
        const int k = slot++;
        int idx;
        if (leftToRight) {
            idx = k < len ? k : -1;
        } else {
            // Filled from the right; characters beyond the placeholders go in front of the first.
            if (k == 0) out.append(value, 0, static_cast<std::size_t>(extra));
            idx = len - slots + k;
        }
        if (idx >= 0 && idx < len)
            out.push_back(value[static_cast<std::size_t>(idx)]);
        else if (it.kind == '@')
            out.push_back(' ');
        if (leftToRight && k == slots - 1 && len > slots)
            out.append(value, static_cast<std::size_t>(slots), std::string::npos);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Named formats

enum class Named {
    None,
    GeneralNumber,
    Currency,
    Fixed,
    Standard,
    Percent,
    Scientific,
    YesNo,
    TrueFalse,
    OnOff,
    GeneralDate,
    LongDate,
    MediumDate,
    ShortDate,
    LongTime,
    MediumTime,
    ShortTime
};

Named namedFormat(std::string_view f) {
    static const struct {
        std::string_view name;
        Named kind;
    } kNames[] = {
        {"General Number", Named::GeneralNumber},
        {"Currency", Named::Currency},
        {"Fixed", Named::Fixed},
        {"Standard", Named::Standard},
        {"Percent", Named::Percent},
        {"Scientific", Named::Scientific},
        {"Yes/No", Named::YesNo},
        {"True/False", Named::TrueFalse},
        {"On/Off", Named::OnOff},
        {"General Date", Named::GeneralDate},
        {"Long Date", Named::LongDate},
        {"Medium Date", Named::MediumDate},
        {"Short Date", Named::ShortDate},
        {"Long Time", Named::LongTime},
        {"Medium Time", Named::MediumTime},
        {"Short Time", Named::ShortTime},
    };
    for (const auto& n : kNames)
        if (equalsNoCase(f, n.name)) return n.kind;
    return Named::None;
}

bool isDateNamed(Named n) { return n >= Named::GeneralDate; }

std::string formatNamed(double v, Named n, const LocaleProfile& loc) {
    switch (n) {
        case Named::GeneralNumber:
            return formatNumber(v);
        case Named::Currency: {
            std::string picture = "#,##0";
            if (loc.currencyDigits > 0)
                picture += "." + std::string(static_cast<std::size_t>(loc.currencyDigits), '0');
            std::string number = formatPicture(std::fabs(v), false, picture, loc);
            const std::string gap = loc.currencySpace ? " " : "";
            std::string out = loc.currencySymbolAfter
                                  ? number + gap + std::string(loc.currencySymbol)
                                  : std::string(loc.currencySymbol) + gap + number;
            return v < 0 ? "-" + out : out;
        }
        case Named::Fixed:
            return formatPicture(std::fabs(v), v < 0, "0.00", loc);
        case Named::Standard:
            return formatPicture(std::fabs(v), v < 0, "#,##0.00", loc);
        case Named::Percent:
            return formatPicture(std::fabs(v), v < 0, "0.00%", loc);
        case Named::Scientific:
            return formatPicture(std::fabs(v), v < 0, "0.00E+00", loc);
        case Named::YesNo:
            return std::string(v != 0 ? loc.yes : loc.no);
        case Named::TrueFalse:
            return std::string(v != 0 ? loc.trueText : loc.falseText);
        case Named::OnOff:
            return std::string(v != 0 ? loc.on : loc.off);
        case Named::GeneralDate: {
            const std::optional<CivilDateTime> c = oleDateToCivil(v);
            return c ? generalDate(*c, loc) : std::string();
        }
        case Named::LongDate:
            return formatDate(v, loc.longDateFormat, loc);
        case Named::MediumDate:
            return formatDate(v, "dd-mmm-yy", loc);
        case Named::ShortDate:
            return formatDate(v, loc.shortDateFormat, loc);
        case Named::LongTime:
            return formatDate(v, loc.longTimeFormat, loc);
        case Named::MediumTime: {
            // Twelve-hour clock with the designator; a locale without designators leaves none,
            // and no blank either.
            std::string out = formatDate(v, "hh:nn AMPM", loc);
            if (!out.empty() && out.back() == ' ') out.pop_back();
            return out;
        }
        case Named::ShortTime:
            return formatDate(v, loc.shortTimeFormat, loc);
        case Named::None:
            break;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Readers

// The number reader of substitution: apostrophes dropped, of "." and "," the first-standing is
// a thousands mark when both occur, "," is a decimal point, then the leading number (with "E"
// or "D" exponent, or "&H"/"&O"); 0 when there is none.
double readLooseNumber(std::string_view in) {
    std::string s;
    s.reserve(in.size());
    for (char c : in)
        if (c != '\'') s.push_back(c);
    const std::size_t dot = s.find('.'), comma = s.find(',');
    if (dot != std::string::npos && comma != std::string::npos) {
        const char mark = dot < comma ? '.' : ',';
        std::erase(s, mark);
    }
    for (char& c : s)
        if (c == ',') c = '.';
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    if (i + 1 < s.size() && s[i] == '&' &&
        (s[i + 1] == 'H' || s[i + 1] == 'h' || s[i + 1] == 'O' || s[i + 1] == 'o')) {
        const int base = (s[i + 1] == 'H' || s[i + 1] == 'h') ? 16 : 8;
        std::uint64_t v = 0;
        const char* first = s.data() + i + 2;
        std::from_chars(first, s.data() + s.size(), v, base);
        return static_cast<double>(v);
    }
    std::string num;
    std::size_t j = i;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) num.push_back(s[j++]);
    bool digits = false, point = false;
    while (j < s.size()) {
        const char c = s[j];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        num.push_back(c);
        ++j;
    }
    if (!digits) return 0.0;
    if (j < s.size() && (s[j] == 'E' || s[j] == 'e' || s[j] == 'D' || s[j] == 'd')) {
        std::size_t k = j + 1;
        std::string e = "e";
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) e.push_back(s[k++]);
        bool expDigits = false;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9') {
            e.push_back(s[k++]);
            expDigits = true;
        }
        if (expDigits) num += e;
    }
    const char* b = num.data();
    if (*b == '+') ++b;
    double v = 0.0;
    auto res = std::from_chars(b, num.data() + num.size(), v);
    if (res.ec == std::errc::result_out_of_range) return 0.0;
    return v;
}

// A text that is wholly a number of the locale: blanks, a sign, digits with thousands marks,
// the decimal separator, an exponent.
std::optional<double> readLocaleNumber(std::string_view text, const LocaleProfile& loc) {
    const std::string_view t = trimView(text);
    std::string num;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') num.push_back('-');
        ++i;
    }
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            num.push_back(c);
        } else if (c == loc.thousandsSeparator && !point && digits) {
        } else if (c == loc.decimalSeparator && !point) {
            point = true;
            num.push_back('.');
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        num.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) num.push_back(t[i++]);
        bool expDigits = false;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            num.push_back(t[i++]);
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    double v = 0.0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    if (res.ec != std::errc()) return std::nullopt;
    return v;
}

}  // namespace

std::string formatNumberAs(double value, std::string_view format, const LocaleProfile& loc) {
    if (std::isnan(value)) value = 0.0;
    if (format.empty()) return formatNumber(value);
    const Named named = namedFormat(format);
    if (named != Named::None) return formatNamed(value, named, loc);

    const std::vector<std::string_view> sections = splitSections(format);
    if (classify(sections[0]) == Kind::Text) return formatTextPicture(formatNumber(value), format);

    // positive; negative; zero — an empty or missing section falls back to the first one, and
    // the first one then writes the sign itself.
    std::string_view section = sections[0];
    bool ownSign = true;
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        ownSign = false;
    } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
        section = sections[2];
    }
    switch (classify(section)) {
        case Kind::Date:
            return formatDate(value, section, loc);
        case Kind::Text:
            return formatTextPicture(formatNumber(value), section);
        case Kind::Number:
            break;
    }
    return formatPicture(std::fabs(value), ownSign && value < 0, section, loc);
}

std::string formatTextAs(std::string_view text, std::string_view format, const LocaleProfile& loc) {
    if (format.empty()) return std::string(text);
    const Named named = namedFormat(format);
    Kind kind;
    if (named != Named::None)
        kind = isDateNamed(named) ? Kind::Date : Kind::Number;
    else
        kind = classify(splitSections(format)[0]);
    if (kind == Kind::Text) return formatTextPicture(text, format);
    if (kind == Kind::Date) {
        if (const std::optional<double> d = parseLocaleDate(text, loc))
            return formatNumberAs(*d, format, loc);
    }
    if (const std::optional<double> n = readLocaleNumber(text, loc))
        return formatNumberAs(*n, format, loc);
    return std::string(text);
}

std::string formatValue(std::string_view valueText, std::string_view format) {
    if (!format.empty() && format[0] == kSectionMark)
        return formatTextAs(valueText, format.substr(1));
    return formatNumberAs(readLooseNumber(valueText), format);
}

}  // namespace orbek
