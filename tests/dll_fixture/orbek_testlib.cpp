// A small shared object the DLL-call tests load: functions with text, buffer, 16-bit, byte and
// 32-bit arguments, by value and by address, and one with state kept between calls.
#include <cstdint>
#include <cstring>

extern "C" {

// Writes "Hallo Welt" into a buffer of `size` bytes (cut to fit) and returns its length.
std::int32_t tl_fill(char* buffer, std::int32_t size) {
    static const char text[] = "Hallo Welt";
    if (size <= 0) return 0;
    std::int32_t n = static_cast<std::int32_t>(sizeof text - 1);
    if (n > size - 1) n = size - 1;
    std::memcpy(buffer, text, static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

// Sign of a 16-bit argument survives the call: returns v * 3 as 32 bits.
std::int32_t tl_triple16(std::int16_t v) { return v * 3; }

// A byte arrives as 0 … 255.
std::int32_t tl_byte_plus(std::uint8_t b, std::int32_t add) { return b + add; }

// Out-parameters of every width.
std::int32_t tl_double16(std::int16_t* p) {
    *p = static_cast<std::int16_t>(*p * 2);
    return 16;
}
std::int32_t tl_invert8(std::uint8_t* p) {
    *p = static_cast<std::uint8_t>(~*p);
    return 8;
}
std::int32_t tl_negate32(std::int32_t* p) {
    *p = -*p;
    return 32;
}

// Upper-cases a text in place and returns its length.
std::int32_t tl_upper(char* s) {
    std::int32_t n = 0;
    for (; s[n]; ++n)
        if (s[n] >= 'a' && s[n] <= 'z') s[n] = static_cast<char>(s[n] - 'a' + 'A');
    return n;
}

// Writes "A", NUL, "B" into the first three bytes: read back whole only by the raw kind.
std::int32_t tl_binary(char* p) {
    p[0] = 'A';
    p[1] = '\0';
    p[2] = 'B';
    return 3;
}

// Eight arguments: more than the registers hold, so some go on the stack.
std::int32_t tl_sum8(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
                     std::int32_t f, std::int32_t g, std::int32_t h) {
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}

// State kept while the library stays loaded.
std::int32_t tl_counter() {
    static std::int32_t n = 0;
    return ++n;
}

}  // extern "C"
