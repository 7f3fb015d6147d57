// Search, cuts, fields, pieces and lines of the Text command.
#include "vars/text_work.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/text.h"
#include "vars/text_pattern.h"
#include "vars/text_sort.h"

namespace orbek {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Exact searches; the case-insensitive ones are findNoCase and rfindNoCase.
std::int64_t forwardExact(std::string_view hay, std::string_view needle, std::int64_t from) {
    if (needle.empty() || from < 1 || from > static_cast<std::int64_t>(hay.size())) return 0;
    const std::size_t p = hay.find(needle, static_cast<std::size_t>(from - 1));
    return p == std::string_view::npos ? 0 : static_cast<std::int64_t>(p) + 1;
}

std::int64_t backwardExact(std::string_view hay, std::string_view needle, std::int64_t upto) {
    upto = std::min<std::int64_t>(upto, static_cast<std::int64_t>(hay.size()));
    if (needle.empty() || upto < static_cast<std::int64_t>(needle.size())) return 0;
    const std::size_t p = hay.rfind(needle, static_cast<std::size_t>(upto) - needle.size());
    return p == std::string_view::npos ? 0 : static_cast<std::int64_t>(p) + 1;
}

std::string folded(std::string_view s, int compare) { return compare ? upper(s) : std::string(s); }

// Characters from 1-based position `from` on; "" beyond the end.
std::string midFrom(std::string_view s, std::int64_t from) {
    if (from < 1) from = 1;
    if (from > static_cast<std::int64_t>(s.size())) return {};
    return std::string(s.substr(static_cast<std::size_t>(from - 1)));
}

// The first n characters.
std::string leftPart(std::string_view s, std::int64_t n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::int64_t patternPosition(const TextWork& w) {
    const std::string hay = folded(w.text, w.compare);
    const TextPattern p(folded(w.search, w.compare));
    const auto len = static_cast<std::int64_t>(hay.size());
    // Whether the stretch b … e (1-based, inclusive) contains a match.
    auto contains = [&](std::int64_t b, std::int64_t e) {
        return p.containedIn(std::string_view(hay).substr(static_cast<std::size_t>(b - 1),
                                                          static_cast<std::size_t>(e - b + 1)));
    };
    if (len == 0 || !p.containedIn(hay)) return 0;
    // Both searches below look for the greatest begin with a match in b … e; containing a
    // match only gets likelier as b moves left, so a binary search finds it.
    auto greatestBegin = [&](std::int64_t lo, std::int64_t e) {
        std::int64_t hi = e;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo + 1) / 2;
            if (contains(mid, e))
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    };
    if (!w.fromEnd) {
        const std::int64_t s = w.start > 0 ? w.start : 1;
        if (s > len) return 0;
        const std::size_t n =
            p.earliestEnd(std::string_view(hay).substr(static_cast<std::size_t>(s - 1)));
        if (n == std::string_view::npos) return 0;
        const std::int64_t e = s - 1 + std::max<std::int64_t>(static_cast<std::int64_t>(n), 1);
        return greatestBegin(s, e);
    }
    const std::int64_t s = w.start < 0 ? len : std::min<std::int64_t>(w.start, len);
    if (s < 1 || !contains(1, s)) return 0;
    return greatestBegin(1, s);
}

}  // namespace

std::int64_t findForward(std::string_view hay, std::string_view needle, std::int64_t from,
                         int compare) {
    if (!compare) return forwardExact(hay, needle, from);
    if (needle.empty() || from < 1 || from > static_cast<std::int64_t>(hay.size())) return 0;
    const std::size_t p = findNoCase(hay, needle, static_cast<std::size_t>(from - 1));
    return p == std::string_view::npos ? 0 : static_cast<std::int64_t>(p) + 1;
}

std::int64_t findBackward(std::string_view hay, std::string_view needle, std::int64_t upto,
                          int compare) {
    if (!compare) return backwardExact(hay, needle, upto);
    upto = std::min<std::int64_t>(upto, static_cast<std::int64_t>(hay.size()));
    if (needle.empty() || upto < static_cast<std::int64_t>(needle.size())) return 0;
    const std::size_t p = rfindNoCase(hay, needle, static_cast<std::size_t>(upto) - needle.size());
    return p == std::string_view::npos ? 0 : static_cast<std::int64_t>(p) + 1;
}

std::int64_t searchPosition(const TextWork& w) {
    if (w.search.empty()) return 0;
    if (w.patternSearch) return patternPosition(w);
    const auto len = static_cast<std::int64_t>(w.text.size());
    if (w.fromEnd) {
        const std::int64_t upto = w.start < 1 ? len : std::min<std::int64_t>(w.start, len);
        return findBackward(w.text, w.search, upto, w.compare);
    }
    std::int64_t from = w.start < 0 ? -static_cast<std::int64_t>(w.start) : w.start;
    if (from == 0) from = 1;
    return findForward(w.text, w.search, from, w.compare);
}

// Where the separator stands for the cuts: searched from `Offset` (from the start, or from the
// end with fromEnd, when `Offset` is 0); 0 when it is absent.
std::int64_t separatorPosition(const TextWork& w) {
    const std::string& t = w.text;
    if (w.fromEnd)
        return findBackward(t, w.separator,
                            w.Offset == 0 ? static_cast<std::int64_t>(t.size()) : w.Offset,
                            w.compare);
    return findForward(t, w.separator, w.Offset == 0 ? 1 : w.Offset, w.compare);
}

void cutLeft(TextWork& w) {
    if (!w.search.empty()) return;
    const std::string& t = w.text;
    if (!w.separator.empty()) {
        const std::int64_t p = separatorPosition(w);
        w.Offset = static_cast<std::int32_t>(p);
        if (!w.replaceMode) {
            w.result = p ? leftPart(t, p - 1) : t;
            return;
        }
    } else if (!w.replaceMode) {
        w.result = leftPart(t, w.Offset);
        return;
    }
    w.result = w.Offset == 0 ? t : w.replacement + midFrom(t, w.Offset);
}

void cutRight(TextWork& w) {
    if (!w.search.empty()) return;
    const std::string& t = w.text;
    if (!w.separator.empty()) {
        const std::int64_t p = separatorPosition(w);
        w.Offset = static_cast<std::int32_t>(p);
        if (p)
            w.Offset = static_cast<std::int32_t>(p + static_cast<std::int64_t>(w.separator.size()));
        if (!w.replaceMode) {
            w.result = p ? midFrom(t, w.Offset) : t;
            return;
        }
    } else if (!w.replaceMode) {
        w.result = midFrom(t, w.Offset == 0 ? 1 : w.Offset);
        return;
    }
    w.result = w.Offset == 0 ? t : leftPart(t, w.Offset - 1) + w.replacement;
}

void takeField(TextWork& w, std::int32_t n) {
    const std::string& t = w.text;
    const std::string& sep = w.separator;
    if (t.find(sep) == std::string::npos) {
        w.result.clear();
        return;
    }
    // A field number below 1 names no field.
    if (n < 1) {
        w.result = w.replaceMode ? t : std::string();
        return;
    }
    const auto len = static_cast<std::int64_t>(t.size());
    const auto sepLen = static_cast<std::int64_t>(sep.size());
    bool hasPair = !w.pair.empty() && t.find(w.pair.front()) != std::string::npos &&
                   t.find(w.pair.back()) != std::string::npos;
    const char open = hasPair ? w.pair.front() : 0;
    const char close = hasPair ? w.pair.back() : 0;

    std::int64_t sepA = 0, sepB = 0;  // separators n − 1 and n
    std::int32_t found = 0;
    if (!w.fromEnd) {
        std::int64_t pos = 0;  // characters 1 … pos are behind us
        for (std::int32_t k = 1; k <= n; ++k) {
            while (hasPair) {
                auto q = static_cast<std::size_t>(pos);
                while (q < t.size() && t[q] == ' ') ++q;
                if (q >= t.size() || t[q] != open) break;
                const std::size_t c = t.find(close, q + 1);
                if (c == std::string::npos) {
                    pos = len;
                    break;
                }
                pos = static_cast<std::int64_t>(c) + 1;
            }
            const std::int64_t p = findForward(t, sep, pos + 1, w.compare);
            if (p == 0) break;
            found = k;
            if (k == n - 1) sepA = p;
            if (k == n) sepB = p;
            pos = p + sepLen - 1;
        }
        if (found < n - 1) {
            w.result = w.replaceMode ? t : std::string();
            return;
        }
        const std::int64_t first = n == 1 ? 1 : sepA + sepLen;
        const std::int64_t end = found >= n ? sepB : len + 1;  // just after the field
        w.Offset = static_cast<std::int32_t>(first);
        if (w.replaceMode)
            w.result = leftPart(t, first - 1) + w.replacement +
                       (found >= n ? midFrom(t, sepB) : std::string());
        else
            w.result = t.substr(static_cast<std::size_t>(first - 1),
                                static_cast<std::size_t>(std::max<std::int64_t>(end - first, 0)));
        return;
    }
    std::int64_t pos = len + 1;  // characters pos … len are behind us
    for (std::int32_t k = 1; k <= n; ++k) {
        while (hasPair) {
            std::int64_t q = pos - 2;  // 0-based index of the character before pos
            while (q >= 0 && t[static_cast<std::size_t>(q)] == ' ') --q;
            if (q < 0 || t[static_cast<std::size_t>(q)] != close) break;
            const std::size_t o =
                q == 0 ? std::string::npos : t.rfind(open, static_cast<std::size_t>(q - 1));
            if (o == std::string::npos) {
                pos = 1;
                break;
            }
            pos = static_cast<std::int64_t>(o) + 1;
        }
        const std::int64_t p = findBackward(t, sep, pos - 1, w.compare);
        if (p == 0) break;
        found = k;
        if (k == n - 1) sepA = p;
        if (k == n) sepB = p;
        pos = p;
    }
    if (found < n - 1) {
        w.result = w.replaceMode ? t : std::string();
        return;
    }
    const std::int64_t end = n == 1 ? len + 1 : sepA;  // just after the field
    const std::int64_t first = found >= n ? sepB + sepLen : 1;
    w.Offset = static_cast<std::int32_t>(first);
    if (w.replaceMode)
        w.result =
            leftPart(t, first - 1) + w.replacement + (n == 1 ? std::string() : midFrom(t, sepA));
    else
        w.result = t.substr(static_cast<std::size_t>(first - 1),
                            static_cast<std::size_t>(std::max<std::int64_t>(end - first, 0)));
}

void findPiece(TextWork& w) {
    if (w.Offset == 0) {
        w.result = "0";
        return;
    }
    const std::vector<std::string> pieces = splitText(w.text, w.separator, false);
    auto holds = [&](const std::string& piece) {
        if (piece.empty()) return false;
        if (w.search.empty()) return true;
        return findForward(piece, w.search, 1, w.compare) != 0;
    };
    const auto count = static_cast<std::int64_t>(pieces.size());
    for (std::int64_t k = 0; k < count; ++k) {
        const std::int64_t i = w.fromEnd ? count - 1 - k : k;
        const std::string& piece = pieces[static_cast<std::size_t>(i)];
        if (holds(piece)) {
            w.result = std::to_string(i + 1);
            w.Length = static_cast<std::int32_t>(std::min<std::size_t>(piece.size(), INT32_MAX));
            return;
        }
    }
}

void takeLine(TextWork& w, std::int32_t n) {
    w.text = pilcrowToCrLf(w.text);
    if (w.fromEnd || n < 1) {
        w.result.clear();
        return;
    }
    // Only a line that a line break ends counts.
    std::size_t pos = w.start > 1 ? static_cast<std::size_t>(w.start - 1) : 0;
    for (std::int32_t k = 1;; ++k) {
        const std::size_t e = pos <= w.text.size() ? w.text.find(kCrLf, pos) : std::string::npos;
        if (e == std::string::npos) {
            w.result.clear();
            return;
        }
        if (k == n) {
            w.result = w.text.substr(pos, e - pos);
            return;
        }
        pos = e + kCrLf.size();
    }
}

}  // namespace orbek
