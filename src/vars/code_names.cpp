// The CODE group ([CODE.BASE64 …], CRC, the bit items) and the target CODE.BASE64CODE that sets
// the Base64 alphabet of the run.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp1252.h"
#include "base/crc32.h"
#include "base/numbers.h"
#include "interp/runtime.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kBitLoeschen{"BITLÖSCHEN"};
constexpr Cp1252Literal kBitsLoeschen{"BITSLÖSCHEN"};

// Bit numbers above 30 would reach the sign bit of the 32-bit result.
constexpr std::int64_t kHighestBit = 30;

// The item without a part in parentheses and without a trailing "$".
std::string plainItem(std::string_view item) {
    std::string s(item);
    if (const std::size_t open = s.find('('); open != std::string::npos) {
        const std::size_t close = s.find(')', open + 1);
        s.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    if (!s.empty() && s.back() == '$') s.pop_back();
    return s;
}

// The two numbers of a bit item, "a;b" (spaces kept), each evaluated.
void twoNumbers(Runtime& rt, std::string_view parameter, std::int32_t& a, std::int32_t& b) {
    const std::size_t semi = parameter.find(';');
    const std::string_view first = parameter.substr(0, semi);
    const std::string_view second =
        semi == std::string_view::npos ? std::string_view() : parameter.substr(semi + 1);
    a = toInt32HalfEven(Rechne(rt, first));
    b = toInt32HalfEven(Rechne(rt, second));
}

std::string bitItem(Runtime& rt, std::string_view item, std::string_view parameter, bool& known) {
    known = true;
    std::int32_t a = 0, b = 0;
    const bool single = item == "BITSETZEN" || item == kBitLoeschen.view();
    if (!single && item != "BITSSETZEN" && item != kBitsLoeschen.view()) {
        known = false;
        return {};
    }
    twoNumbers(rt, parameter, a, b);
    const auto n = static_cast<std::uint32_t>(b);
    std::uint32_t mask = static_cast<std::uint32_t>(a);
    if (single) {
        if (a < 0 || a > kHighestBit) return {};
        mask = std::uint32_t{1} << a;
    }
    const bool set = item == "BITSETZEN" || item == "BITSSETZEN";
    const std::uint32_t r = set ? (n | mask) : (n & ~mask);
    return std::to_string(static_cast<std::int32_t>(r));
}

std::string codeValue(Runtime& rt, const Bracket& br) {
    const std::string item = plainItem(br.item);
    Base64Codec& codec = rt.textTools.base64;
    if (item == "BASE64") return codec.encode(br.parameter);
    if (item == "AUSBASE64") return codec.decode(br.parameter);
    if (item == "BASE64CODE") return codec.alphabet();
    if (item == "CRC") return std::to_string(crc32Signed(br.parameter));
    bool known = false;
    std::string bits = bitItem(rt, item, br.parameter, known);
    return known ? bits : std::string();
}

// CODE.BASE64CODE = V: a text of 64 characters becomes the alphabet, any other restores the
// standard one.
bool setBase64Alphabet(Runtime& rt, const Target& t) {
    rt.textTools.base64.setAlphabet(t.value);
    return true;
}

}  // namespace

void registerCodeSpecialNames(SpecialRegistry& r) {
    r.addGroup("CODE", codeValue);
    r.addTarget("CODE.BASE64CODE", setBase64Alphabet);
}

}  // namespace orbek
