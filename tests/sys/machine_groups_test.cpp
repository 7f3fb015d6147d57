// The SYSTEM, PROZESS, DISK, BILDSCHIRM and JOYSTICK groups, checked against what /proc,
// statvfs and the process itself report on this machine.
#include <gtest/gtest.h>
#include <linux/joystick.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "interp/runtime.h"
#include "support/test_support.h"
#include "sys/sys_state.h"
#include "vars/subst.h"

namespace orbek {
namespace {

class MachineGroups : public ::testing::Test {
  protected:
    // Side effects are allowed here (last argument 0); every test shares the one runtime in f.
    std::string subst(const std::string& utf8) { return DoSubst(*f.rt, test::cp(utf8), 0); }
    void runLines(const std::string& listing) {
        f.load(listing);
        f.run();
    }
    test::RuntimeFixture f;
};

// Reads /proc/meminfo as key and value pairs, and getline drops the rest of each line. The
// MemTotal value is given in kB, so it is multiplied by 1024. If no such line exists, the result
// is an empty string.
std::string memTotalBytes() {
    std::ifstream in("/proc/meminfo");
    std::string key, value;
    while (in >> key >> value) {
        if (key == "MemTotal:") return std::to_string(std::stoull(value) * 1024);
        std::getline(in, key);
    }
    return {};
}

TEST_F(MachineGroups, SystemItemsMatchTheMachine) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // pw may be null, in which case the expected user name is empty.
    const passwd* pw = ::getpwuid(::getuid());
    // The FARBE 13 value is built as 0x33 + 256·0x99 + 65536·0xFF, one byte per channel. Unknown
    // SYSTEM items give an empty string.
    struct Row {
        const char* bracket;
        std::string expected;
    } rows[] = {
        {"[SYSTEM.SPEICHER]", memTotalBytes()},
        {"[SYSTEM.PROZESSID]", std::to_string(::getpid())},
        {"[SYSTEM.PROZESSOREN]", std::to_string(::sysconf(_SC_NPROCESSORS_ONLN))},
        {"[SYSTEM.COMPUTERNAME]", host},
        {"[SYSTEM.BENUTZERNAME]", pw ? pw->pw_name : ""},
        {"[SYSTEM.LETZTEPROZESSID]", "0"},
        {"[SYSTEM.LETZTEREXITCODE]", "0"},
        {"[SYSTEM.PROZESSPRIORITÄT]", "2"},
        {"[SYSTEM.FARBE 5]", "16777215"},  // window background: white
        {"[SYSTEM.FARBE 13]", std::to_string(0x33 + 256 * 0x99 + 65536 * 0xFF)},
        {"[SYSTEM.METRIK 0]", "1024"},
        {"[SYSTEM.XYZ]", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(subst(r.bracket), r.expected) << r.bracket;
    const auto number = [&](const char* b) { return std::stoull(subst(b)); };
    // Free amounts change while the test runs, so only their order against the totals is checked.
    EXPECT_LE(number("[SYSTEM.SPEICHERFREI]"), number("[SYSTEM.SPEICHER]"));
    EXPECT_LT(number("[SYSTEM.VIRTUELLERSPEICHERFREI]"), number("[SYSTEM.VIRTUELLERSPEICHER]"));
    EXPECT_FALSE(subst("[SYSTEM.PROZESSORNAME]").empty());
}

TEST_F(MachineGroups, SystemSettings) {
    test::TempDir dir;
    const std::string path = dir.file("j.sock");
    // A datagram socket bound at a temporary path receives what the runtime sends to
    // ORBEK_JOURNAL_SOCKET.
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    test::ScopedEnv env;
    env.set("ORBEK_JOURNAL_SOCKET", path);
    runLines(
        "Variable\tSYSTEM.KEINSTANDBY=-3\nVariable\tSYSTEM.LOGEINTRAG=2;Platte voll\n"
        "Variable\tSYSTEM.LOGEINTRAG=Hallo\nVariable\tSYSTEM.LOGEINTRAG=1\n"
        "Variable\tSYSTEM.UNBEKANNT=1\n");
    EXPECT_EQ(f.rt->sys->NoStandby, -3);
    // The stored value keeps its sign, but reading it back gives 3.
    EXPECT_EQ(subst("[SYSTEM.KEINSTANDBY]"), "3");
    // Three messages arrive in order. "2;Platte voll" gives priority 3, plain text gives priority
    // 6, and "1" gives an empty message at priority 4.
    const char* expected[] = {"MESSAGE=Platte voll\nPRIORITY=3\n", "MESSAGE=Hallo\nPRIORITY=6\n",
                              "MESSAGE=\nPRIORITY=4\n"};
    for (const char* e : expected) {
        char buf[256] = {};
        // MSG_DONTWAIT makes a missing message return at once. Then n is not positive, the string
        // stays empty and the prefix check fails.
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        // rfind(e, 0) == 0 holds only when the datagram starts with e.
        EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0)).rfind(e, 0), 0u) << e;
    }
    ::close(fd);
    EXPECT_EQ(f.rt->vars.GetVar("SYSTEM.UNBEKANNT"), "");  // ignored, not stored
}

TEST_F(MachineGroups, ProcessItems) {
    const std::string self = std::to_string(::getpid());
    struct Row {
        std::string bracket;
        std::string expected;
    } rows[] = {
        {"[PROZESS.ID " + self + "]", self},
        {"[PROZESS.EXE " + self + "]", "test_sys"},
        {"[PROZESS.PARENTID " + self + "]", std::to_string(::getppid())},
        {"[PROZESS.ID 99999999]", ""},
        {"[PROZESS.EXE kein-solcher-prozess*]", ""},
        {"[PROZESS.ID]", "0"},
        {"[PROZESS.EXE]", ""},
        {"[PROZESS.PRIORITÄT]", "2"},
        {"[PROZESS.USAGE 99999999]", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(subst(r.bracket), r.expected) << r.bracket;
    // The usage is a share in percent of the time since the last read.
    const std::string usage = subst("[PROZESS.USAGE " + self + "]");
    ASSERT_FALSE(usage.empty());
    EXPECT_GE(std::stoi(usage), 0);
    EXPECT_LE(std::stoi(usage), 100);
    // A name pattern, letter case ignored: a copy of the helper under a name of its own.
    test::TempDir dir;
    const std::string name = "Eigen_" + self;
    const std::string copy = dir.file(name);
    // The helper is copied under a name that contains this process ID, so the name pattern can
    // match no other process.
    test::writeFile(copy, test::readFile(std::string(ORBEK_BINARY_DIR) + "/orbek_print_args"));
    ::chmod(copy.c_str(), 0755);
    test::ScopedEnv env;
    env.set("ORBEK_ARGS_SLEEP", "20000");
    runLines("Starten\t" + copy + "\n");
    const std::string started = std::to_string(f.rt->sys->LastProcessId);
    // Lower-case and upper-case forms of the name both find the started process.
    EXPECT_EQ(subst("[PROZESS.ID eigen_" + self + "]"), started);
    EXPECT_EQ(subst("[PROZESS.LISTE EIGEN_" + self + "*]"), started);
    EXPECT_EQ(subst("[PROZESS.EXE " + started + "]"), name);
    ::kill(static_cast<pid_t>(f.rt->sys->LastProcessId), SIGKILL);
    // Commas around the list and the ID make only a whole ID match, so ",12," cannot match inside
    // ",123,".
    const std::string list = "," + subst("[PROZESS.LISTE test_s*]") + ",";
    EXPECT_NE(list.find("," + self + ","), std::string::npos) << list;
    EXPECT_EQ(subst("[PROZESS.LISTE kein-solcher-prozess*]"), "");
    EXPECT_GE(std::stoi(subst("[PROZESS.THREADS " + self + "]")), 1);
}

TEST_F(MachineGroups, EndingAStartedProgram) {
    test::ScopedEnv env;
    env.set("ORBEK_ARGS_SLEEP", "20000");
    runLines("Starten\t" + std::string(ORBEK_BINARY_DIR) + "/orbek_print_args\n");
    const std::string pid = std::to_string(f.rt->sys->LastProcessId);
    EXPECT_EQ(subst("[PROZESS.ID " + pid + "]"), pid);
    // A second runtime with its own state ends the process by its ID.
    test::RuntimeFixture g;
    g.load("Variable\tPROZESS.PRIORITÄT " + pid + "=1\nVariable\tPROZESS.BEENDEN " + pid + "=0\n");
    g.run();
    // Polls at most 100 times at 20 ms each, about two seconds, until the ID no longer resolves.
    for (int i = 0; i < 100 && !subst("[PROZESS.ID " + pid + "]").empty(); ++i) ::usleep(20000);
    EXPECT_EQ(subst("[PROZESS.ID " + pid + "]"), "");
}

TEST_F(MachineGroups, DiskItemsOfAMappedDrive) {
    test::TempDir dir;
    test::ScopedEnv env;
    // Drive letter Q maps to the temporary folder.
    env.set("ORBEK_DRIVE_Q", dir.path());
    struct statvfs v {};
    ASSERT_EQ(::statvfs(dir.path().c_str(), &v), 0);
    // The size is the block count times the fragment size, as statvfs reports them.
    EXPECT_EQ(subst("[DISK.GRÖßE Q]"),
              std::to_string(static_cast<unsigned long long>(v.f_blocks) * v.f_frsize));
    EXPECT_EQ(subst("[DISKGRÖßE q:\\]"), subst("[DISK.GRÖßE Q]"));
    // Free space moves while other programs write, so only its bounds are checked.
    const unsigned long long free = std::stoull(subst("[DISK.FREI Q]"));
    EXPECT_LE(free, static_cast<unsigned long long>(v.f_blocks) * v.f_frsize);
    EXPECT_GT(free, 0ull);
    const std::string kind = subst("[DISK.TYP Q:\\]");
    EXPECT_TRUE(kind == "2" || kind == "3" || kind == "4" || kind == "6") << kind;
    struct Row {
        const char* bracket;
        const char* expected;
    } rows[] = {
        {"[DISK.TYP Q]", "1"},  // "Q\" is no root folder
        {"[DISKTYP Q]", "1"},           {"[DISK.GRÖßE /nicht/da]", ""},
        {"[DISK.FREI /nicht/da]", "0"}, {"[DISK.SERIENNUMMER /nicht/da]", "0"},
        {"[DISK.NAME /nicht/da]", ""},  {"[DISK.UNBEKANNT Q]", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(subst(r.bracket), r.expected) << r.bracket;
    EXPECT_FALSE(subst("[DISK.DATEISYSTEM Q]").empty());
}

TEST_F(MachineGroups, ScreenItemsOfTheHeadlessScreen) {
    test::ScopedEnv env;
    // One headless screen of 1920 by 1080 pixels.
    env.set("ORBEK_SCREEN", "1920x1080");
    // The bare BREITE gives (1920 − 1) × 0.26458333 = 507,74 mm, while the indexed forms use the
    // full count: 1920 gives 508 and 1080 gives 285,75. Unknown BILDSCHIRM items echo their own
    // name.
    struct Row {
        const char* bracket;
        const char* expected;
    } rows[] = {
        {"[BILDSCHIRM.BREITE]", "507,74"},  // (1920 − 1) pixels at 15 twips
        {"[BILDSCHIRM.BREITE(1)]", "508"},
        {"[BILDSCHIRM.HÖHE(1)]", "285,75"},
        {"[BILDSCHIRM.PBREITE]", "1920"},
        {"[BILDSCHIRM.PHÖHE(1)]", "1080"},
        {"[BILDSCHIRM.X(0)]", "0"},
        {"[BILDSCHIRM.PBREITE(2)]", "0"},  // no second monitor
        {"[BILDSCHIRM.NAME(2)]", ""},
        {"[BILDSCHIRM.ANZAHL]", "1"},
        {"[BILDSCHIRM.ANZAHLGES]", "2"},
        {"[BILDSCHIRM.PRIMÄR]", "1"},
        {"[BILDSCHIRM.GLEICHEFORMATE]", "1"},
        {"[BILDSCHIRM.FARBEN]", "16777216"},
        {"[FARBEN]", "16777216"},
        {"[BILDSCHIRM.MMPERPIXEL]", "0,26458333513397"},  // 15 twips
        {"[BILDSCHIRM.MAUSXP]", "0"},
        {"[BILDSCHIRM.MAUSKNOPF]", "0"},
        {"[BILDSCHIRM.TASTE]", "0"},
        {"[BILDSCHIRM.XYZ]", "BILDSCHIRM.XYZ"},
        {"[BILDSCHIRM.FARBE 10]", "BILDSCHIRM.FARBE"},
        {"[WINVERSION]", "6,1"},
        {"[WINNT]", "1"},
    };
    for (const Row& r : rows) EXPECT_EQ(subst(r.bracket), test::cp(r.expected)) << r.bracket;
}

TEST_F(MachineGroups, ScreenItemsFollowTheScreenLayer) {
    MonitorInfo a;
    a.left = 0;
    a.top = 0;
    a.right = 800;
    a.bottom = 600;
    a.workRight = 800;
    a.workBottom = 560;
    a.primary = true;
    a.name = "A";
    MonitorInfo b = a;
    b.left = 800;
    b.right = 2000;
    b.primary = false;
    b.depth = 16;
    b.name = "B";
    // These hooks replace the monitor list, pointer and pixel reads for this runtime.
    f.rt->sys->screen.monitors = [a, b] { return std::vector<MonitorInfo>{a, b}; };
    f.rt->sys->screen.pointer = [](int& x, int& y) {
        x = 100;
        y = 50;
    };
    // The colour is x·1000 + y, so each result shows which pixel was read.
    f.rt->sys->screen.pixelColour = [](int x, int y) -> std::int64_t { return x * 1000 + y; };
    // The two monitors differ in width and depth, so GLEICHEFORMATE gives 0. Monitor 2 is 2000 −
    // 800 = 1200 pixels wide. The pointer at x = 100 gives 100 × 0.26458334 = 26,458334 mm, and
    // colour 100·1000 + 50 = 100050. In "0,5,1" the x is 0 and 5,1 mm is about 19 pixels, which
    // gives 19.
    struct Row {
        const char* bracket;
        const char* expected;
    } rows[] = {
        {"[BILDSCHIRM.ANZAHL]", "2"},
        {"[BILDSCHIRM.NAME(2)]", "B"},
        {"[BILDSCHIRM.XP(2)]", "800"},
        {"[BILDSCHIRM.PBREITE(2)]", "1200"},
        {"[BILDSCHIRM.INNENHÖHE]", "147,9"},  // (560 − 1) pixels
        {"[BILDSCHIRM.GLEICHEFORMATE]", "0"},
        {"[BILDSCHIRM.MAUSX]", "26,458334"},
        {"[BILDSCHIRM.MAUSYP]", "50"},
        {"[BILDSCHIRM.FARBE]", "100050"},  // under the pointer
        {"[BILDSCHIRM.FARBE 26,458334;13,229167]", "100050"},
        {"[BILDSCHIRM.FARBE 0,5,1]", "19"},  // "," separates when there is no ";": 0 and 5,1
    };
    for (const Row& r : rows) EXPECT_EQ(subst(r.bracket), test::cp(r.expected)) << r.bracket;
}

TEST_F(MachineGroups, JoystickNumbersAndUnknownItems) {
    test::TempDir dir;
    // js0 holds one initial axis event with value 100.
    js_event e{};
    e.type = JS_EVENT_AXIS | JS_EVENT_INIT;
    e.number = 0;
    e.value = 100;
    test::writeFile(dir.file("js0"), std::string(reinterpret_cast<const char*>(&e), sizeof e));
    f.rt->sys->joystickFolder = dir.path();
    // The axis reads as 32767 + 100 = 32867. Numbers 0, 1 and 17 all give that value, while 2
    // gives 0. Unknown items echo their name.
    struct Row {
        const char* bracket;
        const char* expected;
    } rows[] = {
        {"[JOYSTICK.ANZAHL]", "1"},         {"[JOYSTICK.X]", "32867"},
        {"[JOYSTICK.X 0]", "32867"},        {"[JOYSTICK.X 17]", "32867"},
        {"[JOYSTICK.X 1]", "32867"},        {"[JOYSTICK.X 2]", "0"},
        {"[JOYSTICK.BUTTONS]", "0"},        {"[JOYSTICK.POV]", "65535"},
        {"[JOYSTICK.XYZ]", "JOYSTICK.XYZ"},
    };
    for (const Row& r : rows) EXPECT_EQ(subst(r.bracket), r.expected) << r.bracket;
}

}  // namespace
}  // namespace orbek
