// The MIDI sink of the media module: the ALSA sequencer to an in-process FluidSynth.
#pragma once

#include <memory>

#include "sys/midi_output.h"

namespace orbek {

// Null when there is no sequencer or no sound font.
std::unique_ptr<MidiSink> openAlsaFluidSynth();

}  // namespace orbek
