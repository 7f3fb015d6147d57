// The serial port layer: the COMn table, settings texts, and termios flags on a pseudo-terminal.
#include "platform/serial_port.h"

#include <gtest/gtest.h>
#include <termios.h>

#include "support/fake_serial_device.h"
#include "support/test_support.h"

namespace orbek {
namespace {

TEST(SerialPort, ComNamesMapThroughTheTable) {
    test::ScopedEnv env;
    env.set("ORBEK_COM3", "/dev/ttyUSB0");
    env.set("ORBEK_COM1", "");
    struct Case {
        const char* name;
        const char* device;
    } cases[] = {
        {"COM1:", "/dev/ttyS0"},    // an empty variable does not count
        {"com2:", "/dev/ttyS1"},    // letter case ignored
        {"COM3:", "/dev/ttyUSB0"},  // the variable wins
        {"COM3", "/dev/ttyUSB0"},
        {"COM12:", "/dev/ttyS11"},
        {"COM0:", "COM0"},  // no port 0: the name stays
        {"COMx:", "COMx"},
        {"COM:", "COM"},
        {"/dev/ttyACM0", "/dev/ttyACM0"},
    };
    for (const Case& c : cases) EXPECT_EQ(comDevice(c.name), c.device) << c.name;
}

TEST(SerialPort, SettingsTextSplitsIntoFourTrimmedFields) {
    struct Case {
        const char* text;
        LineSettings want;
    } cases[] = {
        {"9600,N,8,1", {"9600", "N", "8", "1"}},
        {" 19200 , e ,7", {"19200", "e", "7", ""}},
        {",,,2", {"", "", "", "2"}},
        {"", {"", "", "", ""}},
        {"1200,S,8,1.5,junk", {"1200", "S", "8", "1.5"}},
    };
    for (const Case& c : cases) {
        const LineSettings s = parseLineSettings(c.text);
        EXPECT_EQ(s.baud, c.want.baud) << c.text;
        EXPECT_EQ(s.parity, c.want.parity) << c.text;
        EXPECT_EQ(s.dataBits, c.want.dataBits) << c.text;
        EXPECT_EQ(s.stopBits, c.want.stopBits) << c.text;
    }
}

struct Flags {
    speed_t speed;
    tcflag_t size;
    bool parity, odd, stick, check, twoStop;
};

Flags flagsOf(const termios& t) {
    return {cfgetospeed(&t),           t.c_cflag & CSIZE,         (t.c_cflag & PARENB) != 0,
            (t.c_cflag & PARODD) != 0, (t.c_cflag & CMSPAR) != 0, (t.c_iflag & INPCK) != 0,
            (t.c_cflag & CSTOPB) != 0};
}

TEST(SerialPort, SettingsChangeOnlyTheFieldsGiven) {
    // Each case starts from 9600,N,8,1 and applies one text.
    struct Case {
        const char* text;
        Flags want;
    } cases[] = {
        {"9600,E,7,1", {B9600, CS7, true, false, false, true, false}},
        {"19200,O,8,2", {B19200, CS8, true, true, false, true, true}},
        {"300,S,5,1.5", {B300, CS5, true, false, true, true, true}},
        {",,,2", {B9600, CS8, false, false, false, false, true}},
        {",M", {B9600, CS8, false, false, false, true, false}},            // checking on, kind kept
        {"12345,N,9,1", {B9600, CS8, false, false, false, false, false}},  // no such rate/size
        {"4800abc", {B4800, CS8, false, false, false, false, false}},
        {" 2400 , n , 6 , 2 ", {B2400, CS6, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        termios t{};
        cfmakeraw(&t);
        applyLineSettings(t, parseLineSettings("9600,N,8,1"));
        applyLineSettings(t, parseLineSettings(c.text));
        const Flags f = flagsOf(t);
        EXPECT_EQ(f.speed, c.want.speed) << c.text;
        EXPECT_EQ(f.size, c.want.size) << c.text;
        EXPECT_EQ(f.parity, c.want.parity) << c.text;
        EXPECT_EQ(f.odd, c.want.odd) << c.text;
        EXPECT_EQ(f.stick, c.want.stick) << c.text;
        EXPECT_EQ(f.check, c.want.check) << c.text;
        EXPECT_EQ(f.twoStop, c.want.twoStop) << c.text;
    }
}

TEST(SerialPort, SettingsReachTheDevice) {
    // A pseudo-terminal always keeps 8 bits without parity, so the device shows the rate, the
    // stop bits and the parity check.
    test::FakeSerialDevice device;
    SerialPort port;
    ASSERT_TRUE(port.open(device.portPath()));
    port.apply(parseLineSettings("19200,O,7,2"));
    Flags f = flagsOf(device.settings());
    EXPECT_EQ(f.speed, static_cast<speed_t>(B19200));
    EXPECT_TRUE(f.check);
    EXPECT_TRUE(f.twoStop);
    port.apply(parseLineSettings("1200,N,8,1"));
    f = flagsOf(device.settings());
    EXPECT_EQ(f.speed, static_cast<speed_t>(B1200));
    EXPECT_FALSE(f.check);
    EXPECT_FALSE(f.twoStop);
    EXPECT_FALSE(device.settings().c_lflag & (ICANON | ECHO));  // raw from the open on
}

TEST(SerialPort, RawBytesBothWaysAndExclusiveOpen) {
    test::FakeSerialDevice device(std::map<std::string, std::string>{{"A\r\n", "x\r\ny"}});
    SerialPort port;
    ASSERT_TRUE(port.open(device.portPath()));
    SerialPort second;
    EXPECT_FALSE(second.open(device.portPath()));  // the port is ours while open
    ASSERT_TRUE(port.write("A\r\n"));
    std::string got;
    for (int i = 0; i < 200 && got.size() < 4; ++i)
        if (const int c = port.readByte(10); c >= 0) got.push_back(static_cast<char>(c));
    EXPECT_EQ(got, "x\r\ny");  // no CR/LF translation
    EXPECT_EQ(port.readByte(10), -1);
    port.close();
    EXPECT_TRUE(second.open(device.portPath()));  // free again once closed
    EXPECT_FALSE(SerialPort().open("/dev/nonexistent-port"));
}

}  // namespace
}  // namespace orbek
