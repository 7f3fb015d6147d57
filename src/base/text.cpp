// cp1252 case folding and small text helpers.
#include "base/text.h"

#include <algorithm>
#include <cstring>

namespace orbek {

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
    // Candidates are where either spelling of the first character stands; memchr finds each
    // spelling's next place, and only the one used up is searched again.
    const char up = upperChar(needle[0]);
    const char low = lowerChar(up);
    const char* const base = hay.data();
    const std::size_t end = hay.size() - needle.size() + 1;  // candidates lie before this
    auto next = [&](char c, std::size_t at) -> std::size_t {
        if (at >= end) return end;
        const void* p = std::memchr(base + at, c, end - at);
        return p ? static_cast<std::size_t>(static_cast<const char*>(p) - base) : end;
    };
    std::size_t nextUp = next(up, from);
    std::size_t nextLow = low == up ? end : next(low, from);
    for (;;) {
        const std::size_t i = std::min(nextUp, nextLow);
        if (i >= end) return std::string_view::npos;
        if (matchesRestNoCase(hay, i, needle)) return i;
        if (i == nextUp) nextUp = next(up, i + 1);
        if (i == nextLow) nextLow = next(low, i + 1);
    }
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

int compareUpperCased(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(upperChar(a[i]));
        const auto cb = static_cast<unsigned char>(upperChar(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareNoCase(std::string_view a, std::string_view b) {
    if (const int order = compareUpperCased(a, b); order != 0) return order;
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
