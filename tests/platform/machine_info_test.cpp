// Machine facts from /proc and statvfs, the journal datagram, and joystick state decoding.
#include <gtest/gtest.h>
#include <linux/joystick.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/journal_log.h"
#include "platform/joystick_device.h"
#include "platform/system_info.h"
#include "platform/volume_info.h"
#include "support/test_support.h"

namespace orbek {
namespace {

TEST(SystemInfo, MemInfoFieldsInBytes) {
    const MemoryInfo m = parseMemInfo(
        "MemTotal:        4194304 kB\nMemFree:  100 kB\nMemAvailable:    2097152 kB\n"
        "CommitLimit:     1000 kB\nCommitted_AS:    1500 kB\n");
    EXPECT_EQ(m.physicalTotal, 4294967296ull);  // 4 GiB exactly
    EXPECT_EQ(m.physicalFree, 2147483648ull);
    EXPECT_EQ(m.commitLimit, 1024000ull);
    EXPECT_EQ(m.commitFree, 0ull);  // over-committed: nothing left, not a wrapped number
    EXPECT_EQ(parseMemInfo("MemTotal: 8 kB\nMemFree: 4 kB\n").physicalFree, 4096ull);
}

TEST(SystemInfo, LiveFiguresAreConsistent) {
    const MemoryInfo m = memoryInfo();
    EXPECT_GT(m.physicalTotal, 0ull);
    EXPECT_LE(m.physicalFree, m.physicalTotal);
    EXPECT_GT(m.virtualTotal, 0ull);
    EXPECT_LT(m.virtualFree, m.virtualTotal);
    EXPECT_EQ(processorCount(), static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST(VolumeInfo, NamesAndSerials) {
    struct Row {
        const char* type;
        const char* name;
    } names[] = {{"vfat", "FAT32"},
                 {"ntfs3", "NTFS"},
                 {"ext4", "EXT4"},
                 {"iso9660", "CDFS"},
                 {"overlay", "OVERLAY"}};
    for (const Row& r : names) EXPECT_EQ(windowsFileSystemName(r.type), r.name);
    struct Serial {
        const char* uuid;
        std::uint32_t serial;
    } serials[] = {{"ABCD-1234", 0xABCD1234u},
                   {"0f2e3c4d-1111-2222-3333-444455556666", 0x0F2E3C4Du},
                   {"", 0},
                   {"zz-12", 0}};
    for (const Serial& s : serials) EXPECT_EQ(serialFromUuid(s.uuid), s.serial) << s.uuid;
}

TEST(VolumeInfo, SizesMatchStatvfsAndKinds) {
    test::TempDir dir;
    std::uint64_t total = 0, free = 0;
    ASSERT_TRUE(volumeSize(dir.path(), total, free));
    struct statvfs v {};
    ASSERT_EQ(::statvfs(dir.path().c_str(), &v), 0);
    EXPECT_EQ(total, static_cast<std::uint64_t>(v.f_blocks) * v.f_frsize);
    EXPECT_LE(free, total);
    EXPECT_FALSE(volumeSize(dir.file("missing"), total, free));
    EXPECT_EQ(driveKind(dir.file("missing")), drivekind::NoRoot);
    EXPECT_EQ(driveKind("/dev/shm"), drivekind::RamDisk);  // tmpfs
    EXPECT_EQ(driveKind("/proc"), drivekind::Fixed);       // a local mount of another kind
    ASSERT_TRUE(mountOf("/proc/self"));
    EXPECT_EQ(mountOf("/proc/self")->mountPoint, "/proc");
}

TEST(JournalLog, DatagramFieldsAndPriorities) {
    EXPECT_EQ(journalDatagram("Platte voll", LogEntryType::Error),
              "MESSAGE=Platte voll\nPRIORITY=3\nSYSLOG_IDENTIFIER=orbek\n");
    EXPECT_EQ(journalDatagram("", LogEntryType::Warning),
              "MESSAGE=\nPRIORITY=4\nSYSLOG_IDENTIFIER=orbek\n");
    // A line break cannot smuggle a field in: the value is sent with its length.
    const std::string d = journalDatagram("a\nPRIORITY=0", LogEntryType::Information);
    EXPECT_EQ(d.substr(0, 8), "MESSAGE\n");
    EXPECT_EQ(d[8], '\x0C');
    EXPECT_EQ(d.substr(16, 13), "a\nPRIORITY=0\n");
    EXPECT_NE(d.find("PRIORITY=6\n"), std::string::npos);
}

TEST(JournalLog, EntryReachesTheSocket) {
    test::TempDir dir;
    const std::string path = dir.file("journal.sock");
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    test::ScopedEnv env;
    env.set("ORBEK_JOURNAL_SOCKET", path);
    ASSERT_TRUE(writeJournalEntry("Hallo", LogEntryType::Information));
    char buf[256] = {};
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    ::close(fd);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0)),
              "MESSAGE=Hallo\nPRIORITY=6\nSYSLOG_IDENTIFIER=orbek\n");
    env.set("ORBEK_JOURNAL_SOCKET", dir.file("none.sock"));
    EXPECT_FALSE(writeJournalEntry("x", LogEntryType::Error));
}

// A file of joystick events stands in for the device: the capability queries fail on it, the
// events are decoded as the driver's initial report.
TEST(Joystick, EventsGiveAxesButtonsAndCount) {
    test::TempDir dir;
    std::string bytes;
    auto add = [&](std::uint8_t type, std::uint8_t number, std::int16_t value) {
        js_event e{};
        e.type = type | JS_EVENT_INIT;
        e.number = number;
        e.value = value;
        bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    };
    add(JS_EVENT_AXIS, 0, -32767);
    add(JS_EVENT_AXIS, 1, 0);
    add(JS_EVENT_AXIS, 2, 32767);
    add(JS_EVENT_BUTTON, 0, 1);
    add(JS_EVENT_BUTTON, 3, 1);
    add(JS_EVENT_BUTTON, 3, 0);  // pressed, then released
    add(JS_EVENT_BUTTON, 4, 1);
    test::writeFile(dir.file("js0"), bytes);
    test::writeFile(dir.file("js1"), "");
    const JoystickState s = readJoystick(dir.path(), 0);
    EXPECT_TRUE(s.position);
    EXPECT_FALSE(s.capabilities);
    EXPECT_EQ(s.axis[0], 0u);
    EXPECT_EQ(s.axis[1], 32767u);
    EXPECT_EQ(s.axis[2], 65534u);
    EXPECT_EQ(s.buttonBits, 0x11u);
    EXPECT_EQ(s.axes, 3);
    EXPECT_EQ(s.buttons, 5);
    EXPECT_EQ(s.pov, 65535u);
    EXPECT_EQ(joystickCount(dir.path()), 2);
    const JoystickState none = readJoystick(dir.path(), 5);
    EXPECT_FALSE(none.position);
    EXPECT_EQ(none.buttonBits, 0u);
}

}  // namespace
}  // namespace orbek
