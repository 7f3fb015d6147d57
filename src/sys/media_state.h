// State of sound, video and MIDI held by the Runtime: the multimedia devices, the counter of
// the additional sound aliases, the last MULTIMEDIA answer, and the hooks of the desktop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sys/mci_devices.h"

namespace orbek {

enum class BeepKind;
class Runtime;

struct MediaState {
    MediaState();
    ~MediaState();
    MediaState(const MediaState&) = delete;
    MediaState& operator=(const MediaState&) = delete;

    // The beep of the desktop; empty without one (the terminal bell is used).
    std::function<void(BeepKind)> beep;
    // Beeps given so far, by kind (Plain, Information, Exclamation, Error, Question).
    int beeps[5] = {};

    // What plays the media for a person; filled on first use by `loadBackend` (empty: devices
    // play silently on the clock). Loading is deferred so that scripts without media never
    // load the media libraries.
    MediaBackend backend;
    std::function<void(Runtime&, MediaBackend&)> loadBackend;
    bool backendLoaded = false;
    std::unique_ptr<MciDevices> devices;

    // The MIDI output, made on the first note or program change; the volume of the notes.
    std::unique_ptr<MidiOutput> midi;
    int midiVolume = 100;

    int additionalSounds = 0;      // n of the last "mysound" + n
    std::string multimediaAnswer;  // MULTIMEDIA
    std::string multimediaError;   // MULTIMEDIAFEHLER
};

// The devices of this runtime, created (and the backend loaded) on first use.
MciDevices& mediaDevices(Runtime& rt);
// The MIDI output of this runtime, made on first use. With ORBEK_MIDI_LOG=FILE every event
// that reaches the sequencer boundary is also appended to FILE, one line each.
MidiOutput& midiOutput(Runtime& rt);

}  // namespace orbek
