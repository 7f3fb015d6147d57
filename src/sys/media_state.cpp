// The media state's life and the devices created on first use.
#include "sys/media_state.h"

#include <cstdlib>

#include "interp/runtime.h"

namespace orbek {

namespace {

// Sets backendLoaded even when no loadBackend hook is present, so a hook installed after the first
// use is never called. Device creation and the MIDI opener both come through here, so whichever is
// used first loads the backend.
void loadBackendOnce(Runtime& rt) {
    MediaState& m = rt.media;
    if (!m.backendLoaded && m.loadBackend) m.loadBackend(rt, m.backend);
    m.backendLoaded = true;
}

}  // namespace

MediaState::MediaState() = default;
// Stops the wave and closes the devices only if mediaDevices ever created them.
MediaState::~MediaState() {
    if (devices) {
        devices->stopWave();
        devices->closeAll();
    }
}

MciDevices& mediaDevices(Runtime& rt) {
    MediaState& m = rt.media;
    if (!m.devices) {
        loadBackendOnce(rt);
        m.devices = std::make_unique<MciDevices>(rt.host, m.backend);
    }
    return *m.devices;
}

MidiOutput& midiOutput(Runtime& rt) {
    MediaState& m = rt.media;
    if (!m.midi) {
        Runtime* r = &rt;
        // The opener runs only when MidiOutput::init finds no sink, which happens on the first
        // message. It holds a raw pointer to the runtime that owns this output.
        m.midi = std::make_unique<MidiOutput>([r]() -> std::unique_ptr<MidiSink> {
            loadBackendOnce(*r);
            std::unique_ptr<MidiSink> sink =
                r->media->backend.openMidi ? r->media->backend.openMidi() : nullptr;
            // When the variable is set, the sink is wrapped even if it is null, so events are
            // logged with no sequencer behind them.
            if (const char* log = std::getenv("ORBEK_MIDI_LOG"); log && *log)
                return recordingMidiSink(log, std::move(sink));
            return sink;
        });
    }
    return *m.midi;
}

}  // namespace orbek
