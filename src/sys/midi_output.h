// MIDI notes of the Sound command: the one output of the runtime, its short messages on
// channel 14, and the sequencer boundary they cross (a sink that the media module fills with
// the ALSA sequencer and FluidSynth, or that records them).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orbek {

// A short message as the sequencer receives it. Channels count from 1.
struct SequencerEvent {
    enum class Kind { NoteOn, NoteOff, ProgramChange, Controller, Other } kind = Kind::Other;
    int channel = 0;
    int data1 = 0;  // note, program or controller number
    int data2 = 0;  // velocity or controller value
};

// The event of a packed short message: status + first data byte * 256 + second * 65536.
SequencerEvent decodeShortMessage(std::uint32_t message);
// One line for the event log: "note-on 14 60 127", "program 14 19 0", "control 14 10 64".
std::string describeEvent(const SequencerEvent& e);

// Where the events go; the media module's sink hands them to the sequencer.
class MidiSink {
  public:
    virtual ~MidiSink() = default;
    virtual void send(const SequencerEvent& e) = 0;
};

// The runtime's MIDI output: opened on the first message, closed by StopAllSounds.
class MidiOutput {
  public:
    using Opener = std::function<std::unique_ptr<MidiSink>()>;
    explicit MidiOutput(Opener opener) : opener_(std::move(opener)) {}
    ~MidiOutput() { terminate(); }

    bool init();  // opens the output unless it is open; false when there is none
    // Ends a sounding note and closes the output.
    void terminate();
    bool ready() const { return sink_ != nullptr; }

    void setType(int program);
    // A note above 0 sounds with min(volume, 100) * 1.8 as its velocity; 0 ends the last note.
    void playNote(int note, int volume);
    void setPan(int percent);

  private:
    void sendShort(std::uint32_t message);

    Opener opener_;
    std::unique_ptr<MidiSink> sink_;
    int lastNote_ = 0;
    bool sounding_ = false;  // the last note has not been ended
};

// The sink that appends each event as a line to a file, and passes it on to `next` (which may
// be null: no sequencer).
std::unique_ptr<MidiSink> recordingMidiSink(const std::string& linuxPath,
                                            std::unique_ptr<MidiSink> next);

}  // namespace orbek
