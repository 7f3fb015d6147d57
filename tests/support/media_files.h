// Media files of known length and size for the sound and video tests.
#pragma once

#include <string>

namespace orbek::test {

// A RIFF WAVE file, 8 kHz mono 8-bit silence, `ms` milliseconds long.
std::string waveFile(int ms);
// A RIFF AVI header for `frames` frames of `usPerFrame` microseconds, `width` x `height`
// pixels, without sound.
std::string aviFile(int width, int height, int frames, int usPerFrame);

// A playable RIFF AVI: `frames` uncompressed 32-bit frames of `usPerFrame` microseconds,
// `width` x `height` pixels, the left half red and the right half blue.
std::string playableAviFile(int width, int height, int frames, int usPerFrame);

// MPEG-1 layer III at 128 kbit/s, 44.1 kHz stereo: `frames` silent frames of 417 bytes, with
// a Xing frame count in the first one when `xingHeader`, behind an ID3v2 tag of `id3Bytes`
// body bytes when that is not 0.
std::string mp3File(int frames, bool xingHeader, int id3Bytes = 0);

// A MIDI file (format 1, 96 ticks a quarter): track 0 sets 120 beats a minute, then 240 at
// tick 192 and ends at tick 384; track 1 plays notes (with running status) until tick 480.
// That is 1000 ms + 288 ticks at 250 ms a quarter = 1750 ms.
std::string midiFile();

}  // namespace orbek::test
