// The command Seriell against a device on a pseudo-terminal.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>

#include "support/fake_serial_device.h"
#include "support/test_support.h"

namespace orbek {
namespace {

using test::cp;

// Each test sets device_ before calling run, because run reads the device's port path.
class SerialCommandTest : public ::testing::Test {
  protected:
    // Runs a listing with the device on COM3.
    test::RuntimeFixture& run(const std::string& listing) {
        // This is set on every run, so a device_ replaced between cases is the one COM3 reaches.
        env_.set("ORBEK_COM3", device_->portPath());
        // Each run gets a new fixture, so shown dialogs and variables never carry over from the
        // previous case; the old fixture is destroyed here.
        fixture_ = std::make_unique<test::RuntimeFixture>();
        fixture_->load(listing);
        fixture_->run();
        return *fixture_;
    }
    // This reads from the last run's fixture, so it is only valid after run.
    std::string var(const char* name) const { return fixture_->rt->vars.GetVar(name); }

    std::unique_ptr<test::FakeSerialDevice> device_;
    std::unique_ptr<test::RuntimeFixture> fixture_;
    test::ScopedEnv env_;
};

// The device answers only the exact request in its map. The cases show that R adds CR LF to the T
// text ("ID?" is sent as "ID?\r\n", "X" without R is sent as is). With A'3', "abcdef\n" gives
// "abc", and with A'4', "a\r\ncdef" gives "a". A'0' turns the count off: with a later E the full
// line "abcdef" arrives, while A'0' after E receives nothing.
TEST_F(SerialCommandTest, RequestAndAnswer) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> device;  // request -> answer
        const char* line;
        const char* sent;
        const char* answer;
    } cases[] = {
        {"one line without its CR LF",
         {{"ID?\r\n", "GERAET 7\r\nREST\r\n"}},
         "Seriell\tAntwort=C'3'B'19200,E,7,1'T'ID?'R E O'5'",
         "ID?\r\n",
         "GERAET 7"},
        {"an end text keeps the line breaks",
         {{"ATZ\r\n", "ATZ\r\nOK\r\n"}},
         "Seriell\tAntwort=C'3'T'ATZ'R W'OK'O'5'",
         "ATZ\r\n",
         "ATZ\r\nOK"},
        {"a count stops early",
         {{"X", "abcdef\n"}},
         "Seriell\tAntwort=C'3'T'X'A'3'E O'5'",
         "X",
         "abc"},
        {"a line feed stops before the count",
         {{"X", "a\r\ncdef"}},
         "Seriell\tAntwort=C'3'T'X'A'4'O'5'",
         "X",
         "a"},
        {"the count comes first",
         {{"X", "ab\ncdef"}},
         "Seriell\tAntwort=C'3'T'X'A'3'O'5'",
         "X",
         "ab\n"},
        {"E after A'0' receives without a count",
         {{"X", "abcdef\n"}},
         "Seriell\tAntwort=C'3'T'X'A'0'E O'5'",
         "X",
         "abcdef"},
        {"A 0 switches reception off",
         {{"X", "abc\n"}},
         "Seriell\tAntwort=C'3'T'X'E A'0'",
         "X",
         ""},  // "abc" if it had received
        {"without T nothing is sent, R alone does nothing",
         {},
         "Seriell\tAntwort=C'3'R O'0,2'E",
         "",
         ""},
        {"substituted parameter",
         {{"42\r\n", "gut\r\n"}},
         "Variable\tn=42\nSeriell\tAntwort=C'3'T'[n]'R E O'5'",
         "42\r\n",
         "gut"},
    };
    // A new device for every case. The comparison takes as many received bytes as the expected
    // text holds; for an empty text that is zero.
    for (const Case& c : cases) {
        device_ = std::make_unique<test::FakeSerialDevice>(c.device);
        run(std::string(c.line) + "\n");
        EXPECT_EQ(var("Antwort"), c.answer) << c.what;
        EXPECT_EQ(device_->receivedAtLeast(std::string(c.sent).size()), c.sent) << c.what;
        EXPECT_TRUE(fixture_->dialogs.shown.empty()) << c.what;
    }
}

// B'9600,E,7,1' is checked through the settings captured when the request arrived: the 9600 rate,
// the parity check on and no second stop bit.
TEST_F(SerialCommandTest, LineSettingsReachThePort) {
    device_ = std::make_unique<test::FakeSerialDevice>(
        std::map<std::string, std::string>{{"?\r\n", "!\r\n"}});
    run("Seriell\tA=C'3'B'9600,E,7,1'T'?'R E O'5'\n");
    EXPECT_EQ(var("A"), "!");
    // A pseudo-terminal keeps 8 bits without parity whatever it is told; the rate, the stop
    // bits and the parity check show what the command set.
    termios t = device_->settingsAtRequest();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_TRUE(t.c_iflag & INPCK);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));  // raw: the device sees exactly what was sent
    // ",,,2" changes only the stop bits.
    run("Seriell\t=C'3'B',,,2'T'x'\n");
    t = device_->settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_TRUE(t.c_iflag & INPCK);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
}

// The device sends "teil" with no line end. The run must last at least 300 ms under O'0,3', and
// "alt" must be replaced by an empty answer.
TEST_F(SerialCommandTest, SilentPortTimesOutWithAnEmptyAnswer) {
    device_ = std::make_unique<test::FakeSerialDevice>(
        std::map<std::string, std::string>{{"X", "teil"}});  // no line end ever comes
    const auto start = std::chrono::steady_clock::now();
    run("Variable\tWert=alt\nSeriell\tWert=C'3'T'X'E O'0,3'\n");
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_EQ(var("Wert"), "");  // a part of an answer does not count
    EXPECT_GE(ms, 300);
}

// M puts "+++" before the text, and R adds CR LF, which gives the 8 bytes "+++ATH\r\n".
TEST_F(SerialCommandTest, ModemEscapeComesFirst) {
    device_ = std::make_unique<test::FakeSerialDevice>();
    run("Seriell\t=C'3'M T'ATH'R\n");
    EXPECT_EQ(device_->receivedAtLeast(8), "+++ATH\r\n");
}

TEST_F(SerialCommandTest, MissingPortReportsTheFailure) {
    // A device is created even though COM9 is used, because run() reads device_->portPath().
    device_ = std::make_unique<test::FakeSerialDevice>();
    env_.set("ORBEK_COM9", "/nonexistent/tty");
    struct Case {
        const char* line;
        const char* text;
        const char* answer;  // the variable afterwards
    } cases[] = {
        {"Variable\tX=alt\nSeriell\tX=C'9'E", "Fehler beim Öffnen vom COM9:", ""},
        {"Variable\tX=alt\nSeriell\tX=C'9'T'a'", "Fehler beim Öffnen vom COM9:", "alt"},
    };
    for (const Case& c : cases) {
        run(std::string(c.line) + "\n");
        ASSERT_EQ(fixture_->dialogs.shown.size(), 1u) << c.line;
        EXPECT_NE(fixture_->dialogs.shown[0].box.text.find(cp(c.text)), std::string::npos)
            << fixture_->dialogs.shown[0].box.text;
        EXPECT_EQ(var("X"), c.answer) << c.line;
    }
}

}  // namespace
}  // namespace orbek
