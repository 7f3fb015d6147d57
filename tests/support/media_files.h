// Media files of known length and size for the sound and video tests.
#pragma once

#include <string>

namespace orbek::test {

// A RIFF WAVE file, 8 kHz mono 8-bit silence, `ms` milliseconds long.
std::string waveFile(int ms);
// A RIFF AVI header for `frames` frames of `usPerFrame` microseconds, `width` x `height`
// pixels, without sound.
std::string aviFile(int width, int height, int frames, int usPerFrame);

}  // namespace orbek::test
