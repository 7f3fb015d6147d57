// The MIDI output's messages at the sequencer boundary: channel 14, velocities from the volume,
// ending notes, and an output that cannot be opened.
#include "sys/midi_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orbek {
namespace {

struct Recorder : MidiSink {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void send(const SequencerEvent& e) override { log->push_back(describeEvent(e)); }
};

struct NoteCase {
    const char* name;
    std::function<void(MidiOutput&)> play;
    std::vector<std::string> events;
};

class Notes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(Notes, ReachTheSequencerAsShortMessages) {
    std::vector<std::string> log;
    int opened = 0;
    MidiOutput out([&]() -> std::unique_ptr<MidiSink> {
        ++opened;
        return std::make_unique<Recorder>(&log);
    });
    GetParam().play(out);
    EXPECT_EQ(log, GetParam().events) << GetParam().name;
    EXPECT_LE(opened, 1) << "the output opens once";
}

INSTANTIATE_TEST_SUITE_P(MidiOutput, Notes,
                         ::testing::Values(NoteCase{"program, full and half volume, end",
                                                    [](MidiOutput& o) {
                                                        o.setType(19);
                                                        o.playNote(60, 100);
                                                        o.playNote(64, 50);
                                                        o.playNote(0, 50);
                                                    },
                                                    {"program 14 19 0", "note-on 14 60 127",
                                                     "note-on 14 64 90", "note-on 14 64 0"}},
                                           NoteCase{"notes and volumes out of range are limited",
                                                    [](MidiOutput& o) {
                                                        o.playNote(200, 30);
                                                        o.playNote(-5, 0);  // 0: ends the last note
                                                        o.playNote(10, -20);
                                                    },
                                                    {"note-on 14 127 54", "note-on 14 127 0",
                                                     "note-on 14 10 0"}},
                                           NoteCase{"a note still sounding ends with the output",
                                                    [](MidiOutput& o) {
                                                        o.playNote(60, 100);
                                                        o.terminate();
                                                        o.terminate();
                                                    },
                                                    {"note-on 14 60 127", "note-on 14 60 0"}},
                                           NoteCase{"an ended note is not ended again on closing",
                                                    [](MidiOutput& o) {
                                                        o.playNote(60, 100);
                                                        o.playNote(0, 100);
                                                        o.terminate();
                                                    },
                                                    {"note-on 14 60 127", "note-on 14 60 0"}},
                                           NoteCase{"0 without a note before sends nothing",
                                                    [](MidiOutput& o) { o.playNote(0, 100); },
                                                    {}},
                                           NoteCase{"pan in percent, at most 127",
                                                    [](MidiOutput& o) {
                                                        o.setPan(50);
                                                        o.setPan(150);
                                                    },
                                                    {"control 14 10 64", "control 14 10 127"}}));

TEST(MidiOutput, WithoutAnOutputNothingIsSentAndOpeningIsTriedAgain) {
    int tries = 0;
    MidiOutput out([&]() -> std::unique_ptr<MidiSink> {
        ++tries;
        return nullptr;
    });
    out.setType(1);
    out.playNote(60, 100);
    EXPECT_FALSE(out.ready());
    EXPECT_EQ(tries, 2);
}

TEST(MidiOutput, ShortMessagesDecodeAsTheyArePacked) {
    const SequencerEvent e = decodeShortMessage(0x9D + 60 * 256 + 100 * 65536);
    EXPECT_EQ(describeEvent(e), "note-on 14 60 100");
    EXPECT_EQ(describeEvent(decodeShortMessage(0x80 + 1 * 256)), "note-off 1 1 0");
}

}  // namespace
}  // namespace orbek
