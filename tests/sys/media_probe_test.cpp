// Lengths read from MP3 and MIDI files without playing them.
#include "sys/media_probe.h"

#include <gtest/gtest.h>

#include "support/media_files.h"
#include "support/test_support.h"

namespace orbek {
namespace {

struct LengthCase {
    const char* name;
    std::string bytes;
    std::int64_t lengthMs;
};

class Lengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Lengths, FromTheFileAlone) {
    const LengthCase& c = GetParam();
    const auto info = probeMediaBytes(c.bytes, c.bytes.size());
    ASSERT_TRUE(info) << c.name;
    EXPECT_EQ(info->lengthMs, c.lengthMs) << c.name;
    EXPECT_TRUE(info->hasAudio);
    EXPECT_FALSE(info->hasVideo);
}

std::string midiWithSmpteDivision() {
    std::string s = test::midiFile();
    s[12] = static_cast<char>(0xE7);  // -25 frames a second
    s[13] = 40;                       // 40 ticks a frame: 1000 ticks a second
    return s;
}

// 100 frames of 1152 samples at 44.1 kHz are 2612 ms; without a frame count the length comes
// from 128 kbit/s over the 41700 bytes, 2606 ms.
INSTANTIATE_TEST_SUITE_P(
    MediaProbe, Lengths,
    ::testing::Values(LengthCase{"mp3 with a Xing frame count", test::mp3File(100, true), 2612},
                      LengthCase{"mp3 at a constant bit rate", test::mp3File(100, false), 2606},
                      LengthCase{"mp3 behind an ID3 tag", test::mp3File(100, true, 3000), 2612},
                      LengthCase{"midi with a tempo change", test::midiFile(), 1750},
                      // The last event of either track, at 480 ticks.
                      LengthCase{"midi with time-code ticks", midiWithSmpteDivision(), 480}));

TEST(MediaProbe, MidiTrackCutShortCountsUpToItsEnd) {
    std::string s = test::midiFile();
    // The note track loses its note off and end event: its last event is at tick 96, so the
    // tempo track's end at tick 384 is the last (1000 ms + 192 ticks at 250 ms a quarter).
    s.resize(s.size() - 9);
    const auto info = probeMediaBytes(s, s.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lengthMs, 1500);
}

TEST(MediaProbe, BytesThatAreNoMediaAreRefused) {
    const std::string text(5000, 'x');
    EXPECT_FALSE(probeMediaBytes(text, text.size()));
    // A single sync word without a second frame header after it is no MP3.
    std::string stray(2000, '\0');
    stray.replace(100, 4, std::string("\xFF\xFB\x90\x00", 4));
    EXPECT_FALSE(probeMediaBytes(stray, stray.size()));
    EXPECT_FALSE(probeMediaBytes("MThd", 4));
}

TEST(MediaProbe, LargeId3TagIsSkippedInTheFile) {
    test::TempDir dir;
    // A tag larger than the first read, as with a cover picture inside.
    test::writeFile(dir.file("lied.mp3"), test::mp3File(50, true, 200000));
    const auto info = probeMediaFile(dir.file("lied.mp3"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->lengthMs, 1306);
}

}  // namespace
}  // namespace orbek
