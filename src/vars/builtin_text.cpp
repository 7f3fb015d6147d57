// Text and conversion built-ins: GROSS, KLEIN, LEN, LINKS, RECHTS, MITTE, TEXTPOSITION,
// ZEICHENKETTE, NUMERISCH, the character codes, CRC and the HEX, OCT and BIN families.
#include <cmath>
#include <cstdint>
#include <string>

#include "base/cp1252.h"
#include "base/crc32.h"
#include "base/number_text.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "vars/builtin_names.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace builtin {

void splitTwo(std::string_view text, std::string_view& first, std::string_view& rest) {
    const std::size_t comma = text.find(',');
    const std::size_t semi = text.find(';');
    const char sep = (comma == std::string_view::npos || semi < comma) ? ';' : ',';
    const std::size_t at = text.find(sep);
    if (at == std::string_view::npos) {
        first = text;
        rest = {};
        return;
    }
    first = text.substr(0, at);
    rest = text.substr(at + 1);
}

void splitThree(std::string_view text, std::string_view& a, std::string_view& b,
                std::string_view& c) {
    const std::size_t comma = text.find(',');
    const std::size_t semi = text.find(';');
    const char sep = (comma == std::string_view::npos || semi < comma) ? ';' : ',';
    const std::size_t first = text.find(sep);
    if (first == std::string_view::npos) {
        a = text;
        b = c = {};
        return;
    }
    a = text.substr(0, first);
    const std::string_view rest = text.substr(first + 1);
    const std::size_t second = rest.find(sep);
    if (second == std::string_view::npos) {
        b = {};
        c = rest;
        return;
    }
    b = rest.substr(0, second);
    c = rest.substr(second + 1);
}

bool wholeNumber(Runtime& rt, std::string_view text, std::int64_t& n) {
    const double v = roundHalfEven(Rechne(rt, text));
    // Beyond ±2^53 a double has no whole-number meaning the built-ins could use.
    if (!std::isfinite(v) || std::fabs(v) > 9007199254740992.0) return false;
    n = static_cast<std::int64_t>(v);
    return true;
}

std::string numberText(double v) { return formatNumber(v); }

std::string readGroupItem(Runtime& rt, const Bracket& br, std::string_view group,
                          std::string_view item) {
    const SpecialRegistry& reg = *rt.vars.subst.names;
    const auto g = reg.groups.find(group);
    if (g == reg.groups.end() || g->second.read == nullptr) return {};
    if (br.mode != 0 && !g->second.previewSafe) return {};
    const std::string full = std::string(group) + "." + std::string(item);
    Bracket asked = br;
    asked.name = asked.key = full;
    asked.group = std::string_view(full).substr(0, group.size());
    asked.item = std::string_view(full).substr(group.size() + 1);
    asked.index = {};
    asked.hasDot = true;
    return g->second.read(rt, asked);
}

}  // namespace builtin

namespace {

using builtin::splitThree;
using builtin::splitTwo;
using builtin::wholeNumber;

// Longest text a built-in builds, the length limit of the strings the scripts were written for.
constexpr std::int64_t kMaxTextLength = 0x7FFFFFFF;

std::string gross(Runtime&, const Bracket& br) { return br.upperParameter(); }
std::string klein(Runtime&, const Bracket& br) { return lower(br.upperParameter()); }
std::string len(Runtime&, const Bracket& br) { return std::to_string(br.parameter.size()); }

std::string links(Runtime& rt, const Bracket& br) {
    std::string_view count, text;
    splitTwo(br.parameter, count, text);
    std::int64_t n = 0;
    if (!wholeNumber(rt, count, n)) return {};
    const auto size = static_cast<std::int64_t>(text.size());
    if (n < 0) n += size;
    if (n < 0) return {};
    return std::string(text.substr(0, static_cast<std::size_t>(std::min(n, size))));
}

std::string rechts(Runtime& rt, const Bracket& br) {
    std::string_view count, text;
    splitTwo(br.parameter, count, text);
    std::int64_t n = 0;
    if (!wholeNumber(rt, count, n) || n < 0) return {};
    const auto size = static_cast<std::int64_t>(text.size());
    n = std::min(n, size);
    return std::string(text.substr(static_cast<std::size_t>(size - n)));
}

std::string mitte(Runtime& rt, const Bracket& br) {
    std::string_view startText, lengthText, text;
    splitThree(br.parameter, startText, lengthText, text);
    std::int64_t start = 0;
    if (!wholeNumber(rt, startText, start)) return {};
    const auto size = static_cast<std::int64_t>(text.size());
    if (start < 0) start += size + 1;
    if (start < 1 || start > size) return {};
    std::int64_t count = size;
    if (!lengthText.empty() && (!wholeNumber(rt, lengthText, count) || count < 0)) return {};
    return std::string(text.substr(static_cast<std::size_t>(start - 1),
                                   static_cast<std::size_t>(std::min(count, size))));
}

// Surrounding double quotes removed (both must be there).
std::string_view unquoted(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

std::string textPosition(Runtime&, const Bracket& br) {
    const std::string_view p = br.parameter;
    bool quoted = false;
    std::size_t comma = std::string_view::npos;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"')
            quoted = !quoted;
        else if (p[i] == ',' && !quoted) {
            comma = i;
            break;
        }
    }
    const std::string_view find = unquoted(p.substr(0, comma));
    const std::string_view text =
        comma == std::string_view::npos ? std::string_view() : unquoted(p.substr(comma + 1));
    if (find.empty()) return text.empty() ? "0" : "1";
    const std::size_t at = findNoCase(text, find);
    return std::to_string(at == std::string_view::npos ? 0 : at + 1);
}

std::string zeichenkette(Runtime& rt, const Bracket& br) {
    const std::string_view p = br.parameter;
    const std::size_t comma = p.find(',');
    const std::string_view text =
        comma == std::string_view::npos ? std::string_view() : p.substr(comma + 1);
    std::int64_t n = 0;
    if (!wholeNumber(rt, p.substr(0, comma), n) || n <= 0 || text.empty()) return {};
    if (n > kMaxTextLength / static_cast<std::int64_t>(text.size())) return {};
    std::string out;
    out.reserve(static_cast<std::size_t>(n) * text.size());
    for (std::int64_t i = 0; i < n; ++i) out.append(text);
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The platform's numeric test on a German system: blanks around, a sign in front or behind,
// digits with "." as thousands mark, "," as decimal mark, an exponent, a currency sign, or a
// "&H" / "&O" number. An empty text is not numeric.
bool isLocaleNumeric(std::string_view s) {
    s = trimView(s);
    if (s.empty()) return false;
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const bool hex = s[1] == 'H' || s[1] == 'h';
        for (char c : s.substr(2)) {
            const bool ok = hex ? (isDigit(c) || (upperChar(c) >= 'A' && upperChar(c) <= 'F'))
                                : (c >= '0' && c <= '7');
            if (!ok) return false;
        }
        return true;
    }
    constexpr Cp1252Literal kEuro{"€"};
    if (s.front() == kEuro.view()[0])
        s = trimView(s.substr(1));
    else if (!s.empty() && s.back() == kEuro.view()[0])
        s = trimView(s.substr(0, s.size() - 1));
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        s = trimView(s.substr(1));
    else if (!s.empty() && (s.back() == '+' || s.back() == '-'))
        s = trimView(s.substr(0, s.size() - 1));
    std::size_t i = 0;
    bool digits = false;
    while (i < s.size() && (isDigit(s[i]) || (s[i] == '.' && digits))) digits |= isDigit(s[i++]);
    if (i < s.size() && s[i] == ',') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            digits = true;
            ++i;
        }
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (i == s.size() || !isDigit(s[i])) return false;
        while (i < s.size() && isDigit(s[i])) ++i;
    }
    return i == s.size();
}

std::string numerisch(Runtime&, const Bracket& br) {
    return isLocaleNumeric(br.parameter) ? "1" : "0";
}

std::string ascii(Runtime& rt, const Bracket& br) {
    std::int64_t n = 0;
    if (!wholeNumber(rt, br.parameter, n) || n < 0 || n > 255) return {};
    return std::string(1, static_cast<char>(n));
}

std::string asciiCode(Runtime&, const Bracket& br) {
    if (br.parameter.empty()) return {};
    return std::to_string(static_cast<unsigned char>(br.parameter[0]));
}

// A UTF-16 code unit as the ANSI code page shows it: "?" where it has no such character.
char unitToCp1252(std::uint32_t unit) {
    const int b = codePointToCp1252(unit);
    return b < 0 ? '?' : static_cast<char>(b);
}

std::string unicodeChar(Runtime& rt, const Bracket& br) {
    std::int64_t n = 0;
    if (!wholeNumber(rt, br.parameter, n) || n < -32768 || n > 65535) return {};
    return std::string(1, unitToCp1252(static_cast<std::uint32_t>(n) & 0xFFFFu));
}

std::string asciiUnicode(Runtime&, const Bracket& br) {
    std::string out;
    out.reserve(br.parameter.size() * 2);
    for (char c : br.parameter) {
        const char32_t unit = cp1252ToCodePoint(static_cast<unsigned char>(c));
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>((unit >> 8) & 0xFF);
    }
    return out;
}

std::string unicodeAscii(Runtime&, const Bracket& br) {
    const std::string_view p = br.parameter;
    std::string out;
    out.reserve(p.size() / 2 + 1);
    for (std::size_t i = 0; i < p.size(); i += 2) {
        std::uint32_t unit = static_cast<unsigned char>(p[i]);
        if (i + 1 < p.size())
            unit |= static_cast<std::uint32_t>(static_cast<unsigned char>(p[i + 1])) << 8;
        out += unitToCp1252(unit);
    }
    return out;
}

std::string crc(Runtime&, const Bracket& br) { return std::to_string(crc32Signed(br.parameter)); }

// n as a 32-bit number in base 16 or 8 (negative numbers in two's complement), padded or cut
// to `digits` (0: as it comes).
std::string radixText(Runtime& rt, std::string_view param, unsigned base, int digits) {
    std::int64_t n = 0;
    if (!wholeNumber(rt, param, n) || n < INT32_MIN || n > INT32_MAX) return {};
    std::uint32_t u = static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
    std::string out;
    do {
        out.insert(out.begin(), "0123456789ABCDEF"[u % base]);
        u /= base;
    } while (u != 0);
    if (digits > 0) {
        const auto d = static_cast<std::size_t>(digits);
        if (out.size() < d)
            out.insert(0, d - out.size(), '0');
        else
            out.erase(0, out.size() - d);
    }
    return out;
}

std::string binText(Runtime& rt, std::string_view param, int bits) {
    std::int64_t n = 0;
    if (!wholeNumber(rt, param, n) || n < INT32_MIN || n > INT32_MAX) return {};
    const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(n));
    std::string out;
    for (int bit = bits - 1; bit >= 0; --bit) out += ((u >> bit) & 1u) ? '1' : '0';
    return out;
}

std::string hex(Runtime& rt, const Bracket& br) { return radixText(rt, br.parameter, 16, 0); }
std::string oct(Runtime& rt, const Bracket& br) { return radixText(rt, br.parameter, 8, 0); }
std::string bin(Runtime& rt, const Bracket& br) { return binText(rt, br.parameter, 16); }

// HEX1 … HEX8 (likewise OCT, BIN) are every key from "HEX1" to "HEX8" in character order; the
// key's last character gives the digit count, a non-digit counting as 0 (so HEX10 pads nothing).
bool radixRange(Runtime& rt, const Bracket& br, std::string& out) {
    const std::string_view k = br.key;
    if (k.size() < 4) return false;
    const std::string_view head = k.substr(0, 3);
    if (head != "HEX" && head != "OCT" && head != "BIN") return false;
    const std::string low = std::string(head) + "1", high = std::string(head) + "8";
    if (k < std::string_view(low) || k > std::string_view(high)) return false;
    const int d = isDigit(k.back()) ? k.back() - '0' : 0;
    if (head == "HEX")
        out = radixText(rt, br.parameter, 16, d);
    else if (head == "OCT")
        out = radixText(rt, br.parameter, 8, d);
    else
        out = binText(rt, br.parameter, d);
    return true;
}

}  // namespace

void registerBuiltinTextNames(SpecialRegistry& r) {
    r.addBuiltin("GROSS", gross);
    r.addBuiltin("KLEIN", klein);
    r.addBuiltin("LEN", len);
    r.addBuiltin("LINKS", links);
    r.addBuiltin("RECHTS", rechts);
    r.addBuiltin("MITTE", mitte);
    r.addBuiltin("TEXTPOSITION", textPosition);
    r.addBuiltin("ZEICHENKETTE", zeichenkette);
    r.addBuiltin("NUMERISCH", numerisch);
    r.addBuiltin("ASCII", ascii);
    r.addBuiltin("ASCII-CODE", asciiCode);
    r.addBuiltin("UNICODE", unicodeChar);
    r.addBuiltin("ASCII-UNICODE", asciiUnicode);
    r.addBuiltin("UNICODE-ASCII", unicodeAscii);
    r.addBuiltin("CRC", crc);
    r.addBuiltin("HEX", hex);
    r.addBuiltin("OCT", oct);
    r.addBuiltin("BIN", bin);
    r.builtinMatchers.push_back(radixRange);
}

}  // namespace orbek
