// Windows file-name wildcards.
#include "base/wildcard.h"

#include "base/text.h"

namespace orbek {

namespace {
bool matchPlain(std::string_view p, std::string_view s) {
    std::size_t pi = 0, si = 0, starP = std::string_view::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || upperChar(p[pi]) == upperChar(s[si]))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starS = si;
        } else if (starP != std::string_view::npos) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}
}  // namespace

bool hasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool matchFileWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") return true;
    // A pattern ending in "." matches names without an extension ("*." , "abc.").
    if (!pattern.empty() && pattern.back() == '.' && pattern != "." && pattern != "..") {
        if (name.find('.') != std::string_view::npos) return false;
        return matchPlain(pattern.substr(0, pattern.size() - 1), name);
    }
    // "x.*" also matches "x" without an extension.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos &&
        matchPlain(pattern.substr(0, pattern.size() - 2), name))
        return true;
    return matchPlain(pattern, name);
}

}  // namespace orbek

namespace orbek {

namespace {
// Matches one character list starting at pattern[p] == '['; advances p past ']'.
bool matchList(std::string_view pattern, std::size_t& p, char c, bool& ok) {
    std::size_t i = p + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == '!') {
        negate = true;
        ++i;
    }
    bool hit = false;
    bool first = true;
    while (i < pattern.size() && (pattern[i] != ']' || first)) {
        first = false;
        const char lo = pattern[i];
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            const char hi = pattern[i + 2];
            if (static_cast<unsigned char>(c) >= static_cast<unsigned char>(lo) &&
                static_cast<unsigned char>(c) <= static_cast<unsigned char>(hi))
                hit = true;
            i += 3;
        } else {
            if (c == lo) hit = true;
            ++i;
        }
    }
    if (i >= pattern.size()) {
        ok = false;  // no closing bracket
        return false;
    }
    p = i + 1;
    ok = true;
    return hit != negate;
}

// Whether the pattern token at `pi` (one character, "?", "#" or a list) matches `c`; `next`
// receives the position after the token. False with next = npos for an unclosed list.
bool tokenMatches(std::string_view p, std::size_t pi, char c, std::size_t& next) {
    const char pc = p[pi];
    next = pi + 1;
    if (pc == '?') return true;
    if (pc == '#') return c >= '0' && c <= '9';
    if (pc == '[') {
        bool ok = false;
        std::size_t np = pi;
        const bool m = matchList(p, np, c, ok);
        if (!ok) {
            next = std::string_view::npos;
            return false;
        }
        next = np;
        return m;
    }
    return pc == c;
}

// Every token but "*" takes exactly one character, so the greedy walk that remembers the last
// "*" and retries from there is complete and takes at most text × pattern steps.
bool likeFrom(std::string_view t, std::string_view p) {
    std::size_t ti = 0, pi = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (ti < t.size()) {
        std::size_t next = 0;
        if (pi < p.size() && p[pi] == '*') {
            starP = ++pi;
            starT = ti;
            continue;
        }
        if (pi < p.size() && tokenMatches(p, pi, t[ti], next)) {
            pi = next;
            ++ti;
            continue;
        }
        if (pi < p.size() && next == std::string_view::npos) return false;  // unclosed list
        if (starP == std::string_view::npos) return false;
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}
}  // namespace

bool likeMatch(std::string_view text, std::string_view pattern) { return likeFrom(text, pattern); }

}  // namespace orbek
