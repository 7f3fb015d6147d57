// cp1252 case folding and small text helpers.
#include "base/text.h"

#include <algorithm>
#include <array>

namespace orbek {

namespace {
struct CaseTables {
    std::array<char, 256> up{};
    std::array<char, 256> low{};
    constexpr CaseTables() {
        for (int i = 0; i < 256; ++i) {
            up[i] = static_cast<char>(i);
            low[i] = static_cast<char>(i);
        }
        auto pair = [this](int lo, int hi) {
            up[lo] = static_cast<char>(hi);
            low[hi] = static_cast<char>(lo);
        };
        for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
        for (int c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7) pair(c, c - 0x20);  // 0xF7 is the division sign
        pair(0x9A, 0x8A);                      // š Š
        pair(0x9C, 0x8C);                      // œ Œ
        pair(0x9E, 0x8E);                      // ž Ž
        pair(0xFF, 0x9F);                      // ÿ Ÿ
    }
};
constexpr CaseTables kCase{};
}  // namespace

char upperChar(char c) { return kCase.up[static_cast<unsigned char>(c)]; }
char lowerChar(char c) { return kCase.low[static_cast<unsigned char>(c)]; }

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = upperChar(c);
    return r;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = lowerChar(c);
    return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    return true;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && equalsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

bool hasNoLetterCase(std::string_view s) {
    for (char c : s)
        if (upperChar(c) != c || lowerChar(c) != c) return false;
    return true;
}

namespace {
// Whether the case-folded needle matches at hay[i]; its first character is already known to.
bool matchesRestNoCase(std::string_view hay, std::size_t i, std::string_view needle) {
    for (std::size_t k = 1; k < needle.size(); ++k)
        if (upperChar(hay[i + k]) != upperChar(needle[k])) return false;
    return true;
}
}  // namespace

std::size_t findNoCase(std::string_view hay, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from <= hay.size() ? from : std::string_view::npos;
    if (needle.size() > hay.size() || from > hay.size() - needle.size())
        return std::string_view::npos;
    if (hasNoLetterCase(needle)) return hay.find(needle, from);
    // The first character has at most two spellings (the table pairs letters one to one).
    const char up = upperChar(needle[0]);
    const char low = lowerChar(up);
    const std::size_t last = hay.size() - needle.size();
    for (std::size_t i = from; i <= last; ++i) {
        const char c = hay[i];
        if ((c == up || c == low) && matchesRestNoCase(hay, i, needle)) return i;
    }
    return std::string_view::npos;
}

std::size_t rfindNoCase(std::string_view hay, std::string_view needle, std::size_t from) {
    if (needle.size() > hay.size()) return std::string_view::npos;
    std::size_t i = std::min(from, hay.size() - needle.size());
    if (needle.empty()) return i;
    if (hasNoLetterCase(needle)) return hay.rfind(needle, i);
    const char up = upperChar(needle[0]);
    const char low = lowerChar(up);
    for (;; --i) {
        const char c = hay[i];
        if ((c == up || c == low) && matchesRestNoCase(hay, i, needle)) return i;
        if (i == 0) return std::string_view::npos;
    }
}

int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(upperChar(a[i]));
        auto cb = static_cast<unsigned char>(upperChar(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string_view trimView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.substr(b, e - b);
}

std::string trim(std::string_view s) { return std::string(trimView(s)); }

void replaceAll(std::string& text, std::string_view find, std::string_view with) {
    if (find.empty()) return;
    std::size_t pos = text.find(find);
    if (pos == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t last = 0;
    while (pos != std::string::npos) {
        out.append(text, last, pos - last);
        out.append(with);
        last = pos + find.size();
        pos = text.find(find, last);
    }
    out.append(text, last, std::string::npos);
    text.swap(out);
}

std::string pilcrowToCrLf(std::string_view s) {
    std::string r(s);
    replaceAll(r, "\xB6", "\r\n");
    return r;
}

}  // namespace orbek
