// Builds the RIFF files of the media tests byte by byte.
#include "support/media_files.h"

#include <cstdint>

namespace orbek::test {

namespace {

// Appends v as four bytes, lowest byte first.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

// Appends the low `bytes` bytes of v, highest byte first. The MIDI fields and the Xing tag below
// need this order.
void putBig(std::string& s, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string waveFile(int ms) {
    // One 8-bit channel at 8000 samples a second is 8000 bytes a second, so 250 ms gives 2000
    // bytes. The integer division rounds down.
    const std::uint32_t rate = 8000, bytes = rate * static_cast<std::uint32_t>(ms) / 1000;
    std::string s = "RIFF";
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk and the
    // 8-byte data header make 36, plus the samples.
    put32(s, 36 + bytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);     // PCM
    put16(s, 1);     // mono
    put32(s, rate);  // samples per second
    put32(s, rate);  // bytes per second
    put16(s, 1);     // block align
    put16(s, 8);     // bits per sample
    s += "data";
    put32(s, bytes);
    // 0x80 is the midpoint of unsigned 8-bit samples, so the sound is silence.
    s.append(bytes, static_cast<char>(0x80));
    return s;
}

std::string aviFile(int width, int height, int frames, int usPerFrame) {
    std::string avih = "avih";
    // The 56-byte body is ten four-byte fields plus 16 zero bytes at the end.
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
    // The movi list holds only its four-byte type, so this file carries no frames.
    put32(movi, 4);
    movi += "movi";
    std::string s = "RIFF";
    // The RIFF size covers "AVI " plus the two lists.
    put32(s, static_cast<std::uint32_t>(4 + hdrl.size() + movi.size()));
    s += "AVI " + hdrl + movi;
    return s;
}

namespace {

// A chunk: four-character id, little-endian size, body, padded to an even length.
std::string chunk(const std::string& id, const std::string& body) {
    std::string c = id;
    put32(c, static_cast<std::uint32_t>(body.size()));
    c += body;
    // The pad byte is not counted in the size written above.
    if (body.size() & 1) c += '\0';
    return c;
}

std::string list(const std::string& type, const std::string& body) {
    return chunk("LIST", type + body);
}

}  // namespace

std::string playableAviFile(int width, int height, int frames, int usPerFrame) {
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    // 32 bits a pixel: the form every decoder hands on without converting it.
    const std::uint32_t frameBytes = w * 4 * h;
    std::string avih;
    // These fourteen values make the 56-byte main header. The buffer-size field gets frameBytes
    // here, where aviFile writes 0.
    for (std::uint32_t v :
         {static_cast<std::uint32_t>(usPerFrame), frameBytes * 30, 0u, 0x10u,
          static_cast<std::uint32_t>(frames), 0u, 1u, frameBytes, w, h, 0u, 0u, 0u, 0u})
        put32(avih, v);
    // With scale usPerFrame and rate 1000000, the stream runs at 1000000 / usPerFrame frames a
    // second, so 40000 µs gives 25.
    std::string strh = "vidsDIB ";
    for (std::uint32_t v : {0u, 0u, 0u, static_cast<std::uint32_t>(usPerFrame), 1000000u, 0u,
                            static_cast<std::uint32_t>(frames), frameBytes, 0xFFFFFFFFu, 0u})
        put32(strh, v);  // flags, priority, initial frames, scale / rate, start, length, …
    // The frame rectangle: left, top, right, bottom as 16-bit values.
    for (std::uint32_t v : {0u, 0u, w, h}) put16(strh, static_cast<std::uint16_t>(v));
    std::string strf;
    // A 40-byte bitmap header: size, width, height, one plane and 32 bits. After those come no
    // compression, the image size and four zero fields (4+4+4+2+2+24 = 40).
    put32(strf, 40);
    put32(strf, w);
    put32(strf, h);  // positive: rows from the bottom
    put16(strf, 1);
    put16(strf, 32);
    for (std::uint32_t v : {0u, frameBytes, 0u, 0u, 0u, 0u}) put32(strf, v);
    // One frame of blue, green, red, alpha bytes: red on the left, blue on the right.
    std::string frame;
    // For an odd width the middle column is blue. With w = 5, w / 2 is 2, so x = 0 and 1 are red
    // and 2 to 4 are blue.
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            frame += x < w / 2 ? std::string("\0\0\xFF\xFF", 4) : std::string("\xFF\0\0\xFF", 4);
    std::string movi, index;
    for (int f = 0; f < frames; ++f) {
        index += "00db";
        put32(index, 0x10);  // key frame
        // The index offset counts from the "movi" type, whose 4 bytes come first. The first frame
        // is at 4 and the next at 4 + 8 + frameBytes. frameBytes is a multiple of four, so chunks
        // never get a pad byte.
        put32(index, static_cast<std::uint32_t>(4 + movi.size()));
        put32(index, frameBytes);
        movi += chunk("00db", frame);
    }
    const std::string hdrl =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    // chunk() fills in every size, so nested sizes stay consistent whatever the frame count.
    return chunk("RIFF", "AVI " + hdrl + list("movi", movi) + chunk("idx1", index));
}

std::string mp3File(int frames, bool xingHeader, int id3Bytes) {
    // 144 * 128000 / 44100 is about 417.96, and the integer size is 417.
    constexpr std::size_t kFrameBytes = 417;  // 144 * 128000 / 44100, no padding
    std::string s;
    if (id3Bytes > 0) {
        // A tag header: "ID3", version byte 4, revision 0, no flags.
        s = "ID3";
        s += '\x04';
        s += '\0';
        s += '\0';
        // The tag size is written as four 7-bit groups from the top down. 200 gives 0, 0, 1, 72.
        // Values of 2^28 or more lose their high bits.
        for (int shift = 21; shift >= 0; shift -= 7)
            s += static_cast<char>((static_cast<std::uint32_t>(id3Bytes) >> shift) & 0x7F);
        s.append(static_cast<std::size_t>(id3Bytes), '\0');
    }
    for (int f = 0; f < frames; ++f) {
        // Every frame repeats this same four-byte header and is zero-filled up to 417 bytes.
        std::string frame("\xFF\xFB\x90\x00", 4);
        if (f == 0 && xingHeader) {
            // The Xing tag therefore starts at offset 36: 4 header bytes plus 32 side-information
            // bytes.
            frame.append(32, '\0');  // MPEG-1 stereo side information
            frame += "Xing";
            putBig(frame, 1, 4);  // flags: frame count present
            putBig(frame, static_cast<std::uint32_t>(frames), 4);
        }
        // The Xing frame uses 48 bytes, well under 417. The rest is padded with zeros.
        frame.resize(kFrameBytes, '\0');
        s += frame;
    }
    return s;
}

std::string midiFile() {
    std::string tempoTrack;
    // Delta 0, then a tempo meta event of 500000 µs a quarter, which is 120 beats a minute.
    tempoTrack += std::string("\x00\xFF\x51\x03", 4);
    putBig(tempoTrack, 500000, 3);
    // 0x81 0x40 is the variable-length delta 1 * 128 + 64 = 192.
    tempoTrack += std::string("\x81\x40\xFF\x51\x03", 5);  // after 192 ticks
    putBig(tempoTrack, 250000, 3);
    tempoTrack += std::string("\x81\x40\xFF\x2F\x00", 5);  // end at 384
    std::string notes;
    notes += std::string("\x00\xC0\x13", 3);          // program change
    notes += std::string("\x00\x90\x3C\x64", 4);      // note on
    // Delta 0x60 is 96. With no status byte, the previous note-on status is reused for note 0x40.
    notes += std::string("\x60\x40\x64", 3);          // running status, tick 96
    // 0x83 0x00 is 3 * 128 = 384 ticks, so the note off lands at 96 + 384 = 480.
    notes += std::string("\x83\x00\x80\x3C\x00", 5);  // note off at tick 480
    notes += std::string("\x00\xFF\x2F\x00", 4);
    std::string s = "MThd";
    // Header length 6, format 1, two tracks, 96 ticks a quarter.
    putBig(s, 6, 4);
    putBig(s, 1, 2);
    putBig(s, 2, 2);
    putBig(s, 96, 2);
    for (const std::string* t : {&tempoTrack, &notes}) {
        s += "MTrk";
        putBig(s, static_cast<std::uint32_t>(t->size()), 4);
        s += *t;
    }
    return s;
}

}  // namespace orbek::test
