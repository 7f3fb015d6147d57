// Builds the RIFF files of the media tests byte by byte.
#include "support/media_files.h"

#include <cstdint>

namespace orbek::test {

namespace {

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

}  // namespace

std::string waveFile(int ms) {
    const std::uint32_t rate = 8000, bytes = rate * static_cast<std::uint32_t>(ms) / 1000;
    std::string s = "RIFF";
    put32(s, 36 + bytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);      // PCM
    put16(s, 1);      // mono
    put32(s, rate);   // samples per second
    put32(s, rate);   // bytes per second
    put16(s, 1);      // block align
    put16(s, 8);      // bits per sample
    s += "data";
    put32(s, bytes);
    s.append(bytes, static_cast<char>(0x80));
    return s;
}

std::string aviFile(int width, int height, int frames, int usPerFrame) {
    std::string avih = "avih";
    put32(avih, 56);
    put32(avih, static_cast<std::uint32_t>(usPerFrame));
    put32(avih, 0);
    put32(avih, 0);
    put32(avih, 0x10);
    put32(avih, static_cast<std::uint32_t>(frames));
    put32(avih, 0);
    put32(avih, 1);
    put32(avih, 0);
    put32(avih, static_cast<std::uint32_t>(width));
    put32(avih, static_cast<std::uint32_t>(height));
    avih.append(16, '\0');
    std::string hdrl = "LIST";
    put32(hdrl, static_cast<std::uint32_t>(4 + avih.size()));
    hdrl += "hdrl" + avih;
    std::string movi = "LIST";
    put32(movi, 4);
    movi += "movi";
    std::string s = "RIFF";
    put32(s, static_cast<std::uint32_t>(4 + hdrl.size() + movi.size()));
    s += "AVI " + hdrl + movi;
    return s;
}

}  // namespace orbek::test
