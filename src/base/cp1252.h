// Windows-1252 script text: conversion to and from UTF-8 at the edges, and a compile-time
// literal helper so that German texts stand in the source once, readable, as UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orbek {

// Unicode code point of one cp1252 byte. The five bytes that cp1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 … so that every byte survives a round trip.
char32_t cp1252ToCodePoint(unsigned char byte);

// The cp1252 byte for a code point, or -1 when cp1252 has no such character.
int codePointToCp1252(char32_t cp);

std::string cp1252ToUtf8(std::string_view text);

// Characters that cp1252 cannot hold become '?'; malformed UTF-8 bytes are taken as cp1252 bytes,
// so that a file name that is not valid UTF-8 still reaches the script unchanged.
std::string utf8ToCp1252(std::string_view text);

namespace detail {
constexpr int cpToByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    constexpr char32_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (high[i] == cp) return 0x80 + i;
    return -1;
}
}  // namespace detail

// A UTF-8 literal turned into cp1252 at compile time. A character outside cp1252 or malformed
// UTF-8 stops compilation, so a typo in a German text is found by the compiler.
template <std::size_t N>
struct Cp1252Literal {
    char data[N]{};
    std::size_t size = 0;

    template <std::size_t M>
    consteval Cp1252Literal(const char (&utf8)[M]) {
        static_assert(M <= N, "literal longer than its slot");
        std::size_t i = 0;
        while (i + 1 < M) {
            unsigned char c = static_cast<unsigned char>(utf8[i]);
            char32_t cp;
            if (c < 0x80) {
                cp = c;
                i += 1;
            } else if ((c & 0xE0) == 0xC0) {
                cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
                i += 2;
            } else if ((c & 0xF0) == 0xE0) {
                cp = ((c & 0x0Fu) << 12) |
                     ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                     (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
                i += 3;
            } else {
                throw "literal is not in cp1252";
            }
            int b = detail::cpToByte(cp);
            if (b < 0) throw "literal is not in cp1252";
            data[size++] = static_cast<char>(b);
        }
    }
    constexpr std::string_view view() const { return {data, size}; }
    constexpr operator std::string_view() const { return view(); }
    std::string str() const { return std::string(data, size); }
};

template <std::size_t M>
Cp1252Literal(const char (&)[M]) -> Cp1252Literal<M>;

// Usage: inline constexpr Cp1252Literal kTitle{"Ungültige Datei"};  then kTitle.view() or
// kTitle.str().
#define ORBEK_CP1252(s) (::orbek::Cp1252Literal{s})

}  // namespace orbek
