// MIDI notes for a person: FluidSynth with Debian's small General MIDI sound font, started in
// this process with a port on the ALSA sequencer, and our own sequencer port connected to it.
// Without a sequencer (no /dev/snd/seq, as in containers and CI) there is no sink, and the
// notes are not sent; without a sound device the synthesizer still takes them, silently.
#include "media/alsa_midi_sink.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <string>

namespace orbek {

namespace {

// Debian's General MIDI sound fonts, the small one first.
constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                       "/usr/share/sounds/sf2/default-GM.sf2"};
// The audio drivers tried in turn; the first that opens plays.
constexpr const char* kAudioDrivers[] = {"pulseaudio", "pipewire", "alsa"};

class AlsaFluidSynthSink : public MidiSink {
  public:
    ~AlsaFluidSynthSink() override {
        if (seq_) snd_seq_close(seq_);
        if (midiDriver_) delete_fluid_midi_driver(midiDriver_);
        if (audioDriver_) delete_fluid_audio_driver(audioDriver_);
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    bool open() {
        // FluidSynth reports every driver it cannot open on standard error; the runtime says
        // nothing about a missing sound device.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        settings_ = new_fluid_settings();
        if (!settings_) return false;
        // The synthesizer's sequencer client carries an id of this process, to be found again.
        const std::string id = "orbek-" + std::to_string(::getpid());
        fluid_settings_setstr(settings_, "midi.driver", "alsa_seq");
        fluid_settings_setstr(settings_, "midi.alsa_seq.id", id.c_str());
        synth_ = new_fluid_synth(settings_);
        if (!synth_) return false;
        bool font = false;
        for (const char* f : kSoundFonts)
            if (!font && ::access(f, R_OK) == 0)
                font = fluid_synth_sfload(synth_, f, 1) != FLUID_FAILED;
        if (!font) return false;
        midiDriver_ = new_fluid_midi_driver(settings_, fluid_synth_handle_midi_event, synth_);
        if (!midiDriver_) return false;
        for (const char* d : kAudioDrivers) {
            if (audioDriver_) break;
            fluid_settings_setstr(settings_, "audio.driver", d);
            audioDriver_ = new_fluid_audio_driver(settings_, synth_);
        }
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
            seq_ = nullptr;
            return false;
        }
        snd_seq_set_client_name(seq_, "orbek");
        port_ = snd_seq_create_simple_port(
            seq_, "Noten", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (port_ < 0) return false;
        int client = -1, port = -1;
        if (!findSynthPort(id, client, port)) return false;
        return snd_seq_connect_to(seq_, port_, client, port) >= 0;
    }

    void send(const SequencerEvent& e) override {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, port_);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        const int channel = e.channel - 1;
        switch (e.kind) {
            case SequencerEvent::Kind::NoteOn:
                snd_seq_ev_set_noteon(&ev, channel, e.data1, e.data2);
                break;
            case SequencerEvent::Kind::NoteOff:
                snd_seq_ev_set_noteoff(&ev, channel, e.data1, e.data2);
                break;
            case SequencerEvent::Kind::ProgramChange:
                snd_seq_ev_set_pgmchange(&ev, channel, e.data1);
                break;
            case SequencerEvent::Kind::Controller:
                snd_seq_ev_set_controller(&ev, channel, e.data1, e.data2);
                break;
            case SequencerEvent::Kind::Other:
                return;
        }
        snd_seq_event_output_direct(seq_, &ev);
    }

  private:
    // The first port of the sequencer client whose name holds `id`.
    bool findSynthPort(const std::string& id, int& client, int& port) {
        snd_seq_client_info_t* ci = nullptr;
        snd_seq_port_info_t* pi = nullptr;
        snd_seq_client_info_alloca(&ci);
        snd_seq_port_info_alloca(&pi);
        snd_seq_client_info_set_client(ci, -1);
        while (snd_seq_query_next_client(seq_, ci) >= 0) {
            const std::string name = snd_seq_client_info_get_name(ci);
            if (name.find(id) == std::string::npos) continue;
            client = snd_seq_client_info_get_client(ci);
            snd_seq_port_info_set_client(pi, client);
            snd_seq_port_info_set_port(pi, -1);
            if (snd_seq_query_next_port(seq_, pi) < 0) return false;
            port = snd_seq_port_info_get_port(pi);
            return true;
        }
        return false;
    }

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_midi_driver_t* midiDriver_ = nullptr;
    fluid_audio_driver_t* audioDriver_ = nullptr;
    snd_seq_t* seq_ = nullptr;
    int port_ = -1;
};

}  // namespace

std::unique_ptr<MidiSink> openAlsaFluidSynth() {
    // Without the sequencer device nothing below can work; FluidSynth is not even started.
    if (::access("/dev/snd/seq", R_OK | W_OK) != 0) return nullptr;
    auto sink = std::make_unique<AlsaFluidSynthSink>();
    if (!sink->open()) return nullptr;
    return sink;
}

}  // namespace orbek
