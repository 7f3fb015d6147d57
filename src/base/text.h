// Script text helpers: cp1252 case folding, case-insensitive comparison and search, trimming.
// Script text is compared the way the original did on a German system: ä equals Ä, ß stays ß.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orbek {

namespace text_detail {
// The case pairs of cp1252: each letter has at most one partner, so a case-insensitive search
// needs to try only two spellings of a character.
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
inline constexpr CaseTables kCase{};
}  // namespace text_detail

// Upper and lower case of one cp1252 byte, by our own table (never the C locale). Inline: the
// searches and comparisons call them once per character.
inline char upperChar(char c) { return text_detail::kCase.up[static_cast<unsigned char>(c)]; }
inline char lowerChar(char c) { return text_detail::kCase.low[static_cast<unsigned char>(c)]; }

std::string upper(std::string_view s);
std::string lower(std::string_view s);

bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view s, std::string_view prefix);
bool endsWithNoCase(std::string_view s, std::string_view suffix);

// Position of the first case-insensitive occurrence of `needle` at or after `from`, or npos.
std::size_t findNoCase(std::string_view hay, std::string_view needle, std::size_t from = 0);
// Position of the last case-insensitive occurrence that begins at or before `from`, or npos.
std::size_t rfindNoCase(std::string_view hay, std::string_view needle,
                        std::size_t from = std::string_view::npos);

// Whether no character of `s` has another letter case: such a text is found case-insensitively
// exactly where it is found byte for byte, so the faster exact search can be used.
bool hasNoLetterCase(std::string_view s);

// Position of the first character of `s` that is one of `set`, or npos. A plain loop: the
// library's find_first_of calls memchr once per character, which the hot path cannot afford.
// Meant for the small sets of the parser (two or three characters).
inline std::size_t findAnyOf(std::string_view s, std::string_view set, std::size_t from = 0) {
    for (std::size_t i = from; i < s.size(); ++i)
        for (char c : set)
            if (s[i] == c) return i;
    return std::string_view::npos;
}

// -1, 0 or 1 as the upper-cased forms of `a` and `b` order byte by byte, without making them.
int compareUpperCased(std::string_view a, std::string_view b);
// Ordering for sorted listings: case-insensitive first, then by bytes so the order is total.
int compareNoCase(std::string_view a, std::string_view b);

// Blanks at both ends removed (blanks only, as the original's Trim did; tabs stay).
std::string_view trimView(std::string_view s);
std::string trim(std::string_view s);

void replaceAll(std::string& text, std::string_view find, std::string_view with);

// Replaces every "¶" (cp1252 0xB6) by CR LF.
std::string pilcrowToCrLf(std::string_view s);

}  // namespace orbek
