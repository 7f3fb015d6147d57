// The multimedia command strings and the devices behind them, on a clock the test moves.
#include <gtest/gtest.h>

#include "interp/host.h"
#include "support/media_files.h"
#include "support/test_support.h"
#include "sys/mci_command.h"
#include "sys/mci_devices.h"

namespace orbek::test {
namespace {

TEST(MciCommand, ParsesWhatScriptsSendAndRejectsTheRest) {
    const struct {
        const char* text;
        int error;
    } cases[] = {
        {"open \"C:\\Mit Blank\\a.wav\" alias mysound", 0},
        {"open a.mid type sequencer alias m1", 0},
        {"open \"x.avi\" style child parent 1234 alias AVIFile", 0},
        {"play mysound from 100 to 200 repeat wait", 0},
        {"PLAY MySound Wait", 0},
        {"pause mysound", 0},
        {"resume mysound", 0},
        {"stop mysound", 0},
        {"close all", 0},
        {"seek mysound to start", 0},
        {"seek mysound to 1500", 0},
        {"status mysound time format", 0},
        {"set mysound time format ms", 0},
        {"Set AVIFile audio all off", 0},
        {"setaudio AVIFile volume to 500", 0},
        {"window AVIFile handle 77", 0},
        {"put AVIFile Window at 1 2 3 4", 0},
        {"where AVIFile source", 0},
        {"capability mysound can play", 0},
        {"break AVIFile on 27", 0},
        {"", mcierr::MissingCommandString},
        {"   ", mcierr::MissingCommandString},
        {"spiel mysound", mcierr::UnrecognizedCommand},
        {"play", mcierr::MissingDeviceName},
        {"open \"a.wav alias x", mcierr::NoClosingQuote},
        {"play mysound from", mcierr::MissingParameter},
        {"play mysound from 1,5", mcierr::BadInteger},
        {"play mysound from 1 from 2", mcierr::DuplicateFlags},
        {"play mysound schnell", mcierr::UnrecognizedKeyword},
        {"setaudio x volume to 1001", mcierr::OutOfRange},
        {"status mysound", mcierr::MissingParameter},
        {"seek mysound", mcierr::MissingParameter},
        {"put AVIFile Window at 1 2 3", mcierr::MissingParameter},
        {"window x state wackeln", mcierr::BadConstant},
    };
    for (const auto& c : cases) EXPECT_EQ(parseMciCommand(c.text).error, c.error) << c.text;
    const MciParse p = parseMciCommand("open \"C:\\Mit Blank\\a.wav\" ALIAS MySound");
    EXPECT_EQ(p.command.device, "C:\\Mit Blank\\a.wav");
    EXPECT_EQ(p.command.alias, "MySound");
    const MciParse q = parseMciCommand("play x from 10 to 20 repeat");
    EXPECT_EQ(q.command.from, 10);
    EXPECT_EQ(q.command.to, 20);
    EXPECT_TRUE(q.command.repeat);
    EXPECT_FALSE(q.command.wait);
}

class MciDevicesTest : public ::testing::Test {
  protected:
    TempDir dir;
    FakeClockHost host;
    MediaBackend backend;
    MciDevices devices{host, backend};
    std::string answer;

    int send(const std::string& cmd) { return devices.send(cmd, answer); }
    std::string ask(const std::string& cmd) {
        EXPECT_EQ(send(cmd), 0) << cmd;
        return answer;
    }
    void SetUp() override {
        writeFile(dir.file("ton.wav"), waveFile(1500));
        writeFile(dir.file("film.avi"), aviFile(320, 240, 25, 40000));
        writeFile(dir.file("kaputt.wav"), "kein RIFF");
    }
};

TEST_F(MciDevicesTest, ModeAndPositionFollowTheClock) {
    ASSERT_EQ(send("open \"" + dir.file("ton.wav") + "\" alias mysound"), 0);
    EXPECT_EQ(ask("status mysound ready"), "true");
    EXPECT_EQ(ask("status mysound length"), "1500");
    EXPECT_EQ(ask("status mysound mode"), "stopped");
    ask("play mysound");
    EXPECT_EQ(ask("status mysound mode"), "playing");
    host.advance(1000);
    EXPECT_EQ(ask("status mysound position"), "1000");
    ask("pause mysound");
    host.advance(5000);
    EXPECT_EQ(ask("status mysound mode"), "paused");
    EXPECT_EQ(ask("status mysound position"), "1000");
    ask("resume mysound");
    host.advance(499);
    EXPECT_EQ(ask("status mysound mode"), "playing");
    host.advance(1);
    EXPECT_EQ(ask("status mysound mode"), "stopped");
    EXPECT_EQ(ask("status mysound position"), "1500");
}

TEST_F(MciDevicesTest, WaitingPlaysTakeTheirTimeAndRepeatsStartAgain) {
    ask("open \"" + dir.file("ton.wav") + "\" alias s");
    const std::int64_t before = host.nowMs();
    ask("play s from 200 to 700 wait");
    EXPECT_EQ(host.nowMs() - before, 500);
    EXPECT_EQ(ask("status s mode"), "stopped");
    ask("seek s to start");
    ask("play s to 400 repeat");
    host.advance(1000);
    EXPECT_EQ(ask("status s mode"), "playing");
    EXPECT_EQ(ask("status s position"), "200");  // 1000 ms into passes of 400 ms
    ask("stop s");
    EXPECT_EQ(ask("status s mode"), "stopped");
}

TEST_F(MciDevicesTest, VideoSizeAndPlacement) {
    ask("open \"" + dir.file("film.avi") + "\" style child parent 0 alias AVIFile");
    EXPECT_EQ(ask("where AVIFile source"), "0 0 320 240");
    EXPECT_EQ(ask("status AVIFile length"), "1000");
    EXPECT_EQ(ask("status AVIFile audio"), "off");
    ask("put AVIFile Window at 5 6 160 120");
    EXPECT_EQ(ask("where AVIFile destination"), "5 6 160 120");
    EXPECT_EQ(ask("capability AVIFile has video"), "true");
}

TEST_F(MciDevicesTest, ErrorsOfOpeningAndOfUnknownDevices) {
    EXPECT_EQ(send("status nix mode"), mcierr::InvalidDeviceName);
    EXPECT_EQ(send("open \"" + dir.file("fehlt.wav") + "\" alias a"), mcierr::FileNotFound);
    EXPECT_EQ(send("open \"" + dir.file("kaputt.wav") + "\" alias a"), mcierr::InvalidFile);
    EXPECT_EQ(send("open \"" + dir.file("ton.wav") + "\" alias a"), 0);
    EXPECT_EQ(send("open \"" + dir.file("ton.wav") + "\" alias A"), mcierr::DuplicateAlias);
    EXPECT_EQ(send("play a from 2000"), mcierr::OutOfRange);
    EXPECT_EQ(send("set a time format frames"), mcierr::BadTimeFormat);
    EXPECT_EQ(send("close all"), 0);
    EXPECT_FALSE(devices.isOpen("a"));
    EXPECT_NE(MciDevices::errorText(mcierr::FileNotFound), MciDevices::errorText(0));
}

TEST_F(MciDevicesTest, TheWaveServicePlaysOneSoundAtATime) {
    ASSERT_TRUE(devices.playWave(dir.file("ton.wav"), true, false));
    EXPECT_TRUE(devices.wavePlaying());
    host.advance(1500);
    EXPECT_FALSE(devices.wavePlaying());
    const std::int64_t before = host.nowMs();
    ASSERT_TRUE(devices.playWave(dir.file("ton.wav"), false, false));
    EXPECT_EQ(host.nowMs() - before, 1500);
    EXPECT_FALSE(devices.playWave(dir.file("kaputt.wav"), true, false));
}

}  // namespace
}  // namespace orbek::test
