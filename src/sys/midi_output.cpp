// The MIDI output: short messages built as the multimedia interface packs them, decoded for
// the sequencer, and the event log.
#include "sys/midi_output.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace orbek {

namespace {

// Every message of the runtime goes to channel 14: note on, program change, controller.
constexpr std::uint32_t kNoteOn = 0x9D, kProgramChange = 0xCD, kController = 0xBD;
// Controller 10 is the General MIDI pan position.
constexpr int kPanController = 10;
// Velocity per percent of volume (100 % gives 180, capped at 127).
constexpr double kVelocityPerPercent = 1.8;
// Pan value per percent: 50 % gives 64, and 100 % gives 128, which setPan caps at 127.
constexpr double kPanPerPercent = 1.28;

// Status goes in the low byte and each data byte, masked to 7 bits, goes in the next bytes. For
// example pack(0x9D, 60, 127) = 0x9D + 60*256 + 127*65536 = 0x7F3C9D.
std::uint32_t pack(std::uint32_t status, int data1, int data2) {
    return status + static_cast<std::uint32_t>(data1 & 0x7F) * 256 +
           static_cast<std::uint32_t>(data2 & 0x7F) * 65536;
}

class RecordingSink : public MidiSink {
  public:
    RecordingSink(std::string path, std::unique_ptr<MidiSink> next)
        : path_(std::move(path)), next_(std::move(next)) {}
    // The file is opened in append mode and closed again for every event, so each line is on disk
    // before the event is passed on.
    void send(const SequencerEvent& e) override {
        std::ofstream(path_, std::ios::app) << describeEvent(e) << '\n';
        if (next_) next_->send(e);
    }

  private:
    std::string path_;
    std::unique_ptr<MidiSink> next_;
};

}  // namespace

// The low nibble plus 1 gives the channel, so 0x9D decodes to channel 14. The high nibble picks
// the kind, and any status not listed becomes Other.
SequencerEvent decodeShortMessage(std::uint32_t message) {
    SequencerEvent e;
    const std::uint32_t status = message & 0xFF;
    e.channel = static_cast<int>(status & 0x0F) + 1;
    e.data1 = static_cast<int>((message >> 8) & 0x7F);
    e.data2 = static_cast<int>((message >> 16) & 0x7F);
    switch (status & 0xF0) {
        case 0x80:
            e.kind = SequencerEvent::Kind::NoteOff;
            break;
        case 0x90:
            e.kind = SequencerEvent::Kind::NoteOn;
            break;
        case 0xB0:
            e.kind = SequencerEvent::Kind::Controller;
            break;
        case 0xC0:
            e.kind = SequencerEvent::Kind::ProgramChange;
            break;
        default:
            e.kind = SequencerEvent::Kind::Other;
            break;
    }
    return e;
}

std::string describeEvent(const SequencerEvent& e) {
    const char* kind = "other";
    switch (e.kind) {
        case SequencerEvent::Kind::NoteOn:
            kind = "note-on";
            break;
        case SequencerEvent::Kind::NoteOff:
            kind = "note-off";
            break;
        case SequencerEvent::Kind::ProgramChange:
            kind = "program";
            break;
        case SequencerEvent::Kind::Controller:
            kind = "control";
            break;
        case SequencerEvent::Kind::Other:
            break;
    }
    return std::string(kind) + " " + std::to_string(e.channel) + " " + std::to_string(e.data1) +
           " " + std::to_string(e.data2);
}

// The opener is called only while there is no sink. If it returns null, it is tried again on every
// later message.
bool MidiOutput::init() {
    if (!sink_ && opener_) sink_ = opener_();
    return sink_ != nullptr;
}

void MidiOutput::terminate() {
    if (!sink_) return;
    // A note still sounding ends with the output, not on its own some time later.
    if (sounding_) sendShort(pack(kNoteOn, lastNote_, 0));
    sounding_ = false;
    sink_.reset();
}

void MidiOutput::sendShort(std::uint32_t message) {
    if (!init()) return;  // no output: nothing is sent
    sink_->send(decodeShortMessage(message));
}

void MidiOutput::setType(int program) { sendShort(pack(kProgramChange, program, 0)); }

// The note is clamped to 0..127, and volumes above 100 count as 100. Volume 50 gives velocity 90;
// 70 gives 126; 71 gives lround(127.8) = 128, which is capped to 127.
void MidiOutput::playNote(int note, int volume) {
    note = std::clamp(note, 0, 127);
    volume = std::max(volume, 0);
    if (note > 0) {
        const int velocity = std::min(
            127, static_cast<int>(std::lround(std::min(volume, 100) * kVelocityPerPercent)));
        sendShort(pack(kNoteOn, note, velocity));
        lastNote_ = note;
        // The note counts as sounding only if a sink exists after the send; without an output
        // there is nothing for terminate to end.
        sounding_ = ready();
    } else if (lastNote_ > 0) {
        sendShort(pack(kNoteOn, lastNote_, 0));
        sounding_ = false;
    }
}

void MidiOutput::setPan(int percent) {
    // Negative percents give a negative value here, which the next line raises to 0.
    const int value = std::min(127, static_cast<int>(std::lround(percent * kPanPerPercent)));
    sendShort(pack(kController, kPanController, std::max(value, 0)));
}

std::unique_ptr<MidiSink> recordingMidiSink(const std::string& linuxPath,
                                            std::unique_ptr<MidiSink> next) {
    return std::make_unique<RecordingSink>(linuxPath, std::move(next));
}

}  // namespace orbek
