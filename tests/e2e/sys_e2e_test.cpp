// End to end through the built executable: starting programs, the machine's values, ending
// the session against a logind stand-in on a private bus, and other programs' windows on a
// private X server.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/e2e_support.h"
#include "support/bitmap_file.h"
#include "support/xvfb_display.h"

namespace orbek::test {
namespace {

std::string bin(const std::string& name) { return std::string(ORBEK_BINARY_DIR) + "/" + name; }

TEST(SysE2E, StartWaitExitCodeAndArguments) {
    TempDir dir;
    writeScript(
        dir.file("start.ob3"),
        "^Start\n°1.3\n"
        "Starten\t" +
            bin("orbek_print_args") +
            " \"zwei Worte\" $(id) ;|WP'*'\n"
            "DateiSchreiben\tergebnis.txt|[SYSTEM.LETZTEREXITCODE];[SYSTEM.LETZTEPROZESSID]|L\n");
    const RunResult r = runOrbekWith(
        dir, "start", "", "ORBEK_ARGS_OUT=" + dir.file("args.txt") + " ORBEK_ARGS_EXIT=17", "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("args.txt")), "cwd=" + dir.path() + "\nzwei Worte\n$(id)\n;\n*\n");
    const std::string result = readFile(dir.file("ergebnis.txt"));
    EXPECT_EQ(result.substr(0, 3), "17;") << result;
    EXPECT_GT(std::stol(result.substr(3)), 0);
}

TEST(SysE2E, FailureBoxesAreShownAndLogged) {
    TempDir dir;
    writeScript(dir.file("fehler.ob3"),
                "^Fehler\n°1.3\nStarten\t|W\nStarten\t/nicht/da.exe x\n"
                "DateiSchreiben\tweiter.txt|[SYSTEM.LETZTEPROZESSID]|L\n");
    const RunResult r = runOrbek(dir, "fehler", "5\n5\n");
    ASSERT_EQ(r.dialogs.size(), 2u) << r.log;
    EXPECT_NE(r.dialogs[0].find("Keine Datei angegeben"), std::string::npos) << r.dialogs[0];
    EXPECT_NE(r.dialogs[1].find("Fehler bei der Ausführung"), std::string::npos) << r.dialogs[1];
    EXPECT_NE(r.dialogs[1].find("\\\"/nicht/da.exe\\\" x"), std::string::npos) << r.dialogs[1];
    EXPECT_EQ(readFile(dir.file("weiter.txt")), "0\r\n");
}

// A relative working folder is found from the current folder; the runtime's own folder stays;
// a folder that is not there is reported as a missing path, not as a missing program.
TEST(SysE2E, StartInARelativeWorkingFolder) {
    struct Row {
        const char* folder;
        const char* cwd;  // below the test folder; "" when nothing may start
    };
    const Row rows[] = {
        {"sub", "/sub"}, {".\\sub", "/sub"}, {"sub\\tief", "/sub/tief"}, {"fehlt", ""}};
    for (const Row& row : rows) {
        TempDir dir;
        std::filesystem::create_directories(dir.file("sub/tief"));
        writeScript(dir.file("start.ob3"),
                    "^Start\n°1.3\nStarten\t" + bin("orbek_print_args") + " x|W R'" + row.folder +
                        "'\nDateiSchreiben\tergebnis.txt|[SYSTEM.LETZTEPROZESSID]|L\n");
        const RunResult r =
            runOrbekWith(dir, "start", "5\n", "ORBEK_ARGS_OUT=" + dir.file("args.txt"), "");
        const std::string result = readFile(dir.file("ergebnis.txt"));
        if (*row.cwd) {
            EXPECT_TRUE(r.dialogs.empty()) << row.folder << "\n" << r.log;
            EXPECT_EQ(readFile(dir.file("args.txt")), "cwd=" + dir.path() + row.cwd + "\nx\n")
                << row.folder;
            EXPECT_NE(result, "0\r\n") << row.folder;
        } else {
            ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
            EXPECT_NE(r.dialogs[0].find("Pfad nicht gefunden"), std::string::npos) << r.dialogs[0];
            EXPECT_NE(r.dialogs[0].find("fehlt"), std::string::npos) << r.dialogs[0];
            EXPECT_EQ(r.dialogs[0].find("Datei nicht gefunden"), std::string::npos) << r.dialogs[0];
            EXPECT_FALSE(std::filesystem::exists(dir.file("args.txt")));
            EXPECT_EQ(result, "0\r\n");
        }
        // The runtime's folder is the one it started in: the result file was written there.
        EXPECT_FALSE(result.empty()) << row.folder << "\n" << r.log;
    }
}

std::string meminfoTotal() {
    std::ifstream in("/proc/meminfo");
    std::string key, value;
    in >> key >> value;
    return std::to_string(std::stoull(value) * 1024);
}

TEST(SysE2E, MachineValues) {
    TempDir dir;
    writeScript(dir.file("werte.ob3"),
                "^Werte\n°1.3\n"
                "DateiSchreiben\twerte.txt|[SYSTEM.SPEICHER]|L\n"
                "DateiSchreiben\twerte.txt|[SYSTEM.PROZESSOREN]|A\n"
                "DateiSchreiben\twerte.txt|[PROZESS.EXE [SYSTEM.PROZESSID]]|A\n"
                "DateiSchreiben\twerte.txt|[BILDSCHIRM.PBREITE]x[BILDSCHIRM.PHÖHE]|A\n"
                "DateiSchreiben\twerte.txt|[WINVERSION] [WINNT] [FARBEN]|A\n"
                "DateiSchreiben\twerte.txt|[DISK.TYP Q] [DISKGRÖßE Q]|A\n"
                "DateiSchreiben\twerte.txt|[JOYSTICK.ANZAHL]|A\n"
                "Variable\tSYSTEM.LOGEINTRAG=2;Platte voll\n");
    const std::string sock = dir.file("journal.sock");
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, sock.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const RunResult r = runOrbekWith(
        dir, "werte", "",
        "ORBEK_SCREEN=1920x1080 ORBEK_JOURNAL_SOCKET=" + sock + " ORBEK_DRIVE_Q=" + dir.path(), "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    int joysticks = 0;
    while (joysticks < 16 &&
           ::access(("/dev/input/js" + std::to_string(joysticks)).c_str(), F_OK) == 0)
        ++joysticks;
    const std::string lines = readFile(dir.file("werte.txt"));
    const std::string expectedStart = meminfoTotal() + "\r\n" +
                                      std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) +
                                      "\r\norbek\r\n1920x1080\r\n6,1 1 16777216\r\n1 ";
    EXPECT_EQ(lines.substr(0, expectedStart.size()), expectedStart) << lines;
    EXPECT_EQ(lines.substr(lines.size() - 4 - std::to_string(joysticks).size()),
              "\r\n" + std::to_string(joysticks) + "\r\n");
    char buf[256] = {};
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    ::close(fd);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0)),
              "MESSAGE=Platte voll\nPRIORITY=3\nSYSLOG_IDENTIFIER=orbek\n");
}

// WindowsBeenden against a logind stand-in on a private session bus: the machine itself is
// never asked.
struct SessionCase {
    const char* options;
    const char* canSuspend;
    const char* calls;  // what the stand-in recorded
    bool scriptGoesOn;  // the line after WindowsBeenden ran
};

TEST(SysE2E, SessionEndThroughLogind) {
    if (::access("/usr/bin/dbus-run-session", X_OK) != 0) GTEST_SKIP() << "no dbus-run-session";
    const SessionCase cases[] = {
        {"|S", "yes", "Suspend\n", false},
        {"|SH", "yes", "Hibernate\n", false},
        {"|S", "no", "", true},  // logind says no: reported, the script goes on
        {"|", "yes", "PowerOff\n", false},
        {"|B", "yes", "Reboot\n", false},
        {"|R", "yes", "Terminate\n", false},
    };
    for (const SessionCase& c : cases) {
        TempDir dir;
        writeScript(dir.file("ende.ob3"), std::string("^Ende\n°1.3\nWindowsBeenden\t") + c.options +
                                              "\nDateiSchreiben\tweiter.txt|ja|L\n");
        writeFile(dir.file("calls.txt"), "");
        const RunResult r =
            runOrbekWith(dir, "ende", "5\n", "ORBEK_LOGIND_BUS=session",
                         "/usr/bin/dbus-run-session -- '" + bin("orbek_logind_standin") + "' '" +
                             dir.file("calls.txt") + "' " + c.canSuspend);
        EXPECT_EQ(readFile(dir.file("calls.txt")), c.calls) << c.options << " " << r.log;
        EXPECT_EQ(::access(dir.file("weiter.txt").c_str(), F_OK) == 0, c.scriptGoesOn) << c.options;
        if (c.scriptGoesOn) {
            ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
            EXPECT_NE(r.dialogs[0].find("Standby/Ruhezustand nicht möglich"), std::string::npos);
        }
    }
}

TEST(SysE2E, ForeignWindowOnAPrivateXServer) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    const std::string keys = dir.file("keys.txt");
    {
        ScopedEnv env;
        env.set("DISPLAY", xvfb.name());
        const pid_t client = startForeignWindow(keys);
        ASSERT_GT(client, 0);
        writeScript(
            dir.file("fenster.ob3"),
            "^Fenster\n°1.3\n"
            "DateiSchreiben\tf.txt|[FENSTER.TITEL fremdes*];[FENSTER.BREITE]|L\n"
            "Variable\tFENSTER.X=26,46\n"
            "Variable\tFENSTER.TITEL=Umbenannt\n"
            "DateiSchreiben\tf.txt|[FENSTER.DA Fremd];[FENSTER.X];[FENSTERTITEL umbenannt]|A\n"
            "Tasten\thallo{ENTER}|W\n"
            "Variable\tFENSTER.SCHLIEßEN=1\n");
        const RunResult r = runOrbekWith(dir, "fenster", "", "DISPLAY=" + xvfb.name(), "");
        EXPECT_EQ(r.exitCode, 0) << r.log;
        EXPECT_EQ(readFile(dir.file("f.txt")), "Fremdes Fenster;52,92\r\n1;26,46;Umbenannt\r\n");
        EXPECT_EQ(readFile(keys), "hallo<ENTER>");
        EXPECT_EQ(waitProgram(client, 5000), 0) << "the window was not asked to close";
    }
}

// AktivesFenster works on other programs' windows too, found by the window search.
TEST(SysE2E, ActiveWindowCommandOnAForeignWindow) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    ScopedEnv env;
    env.set("DISPLAY", xvfb.name());
    const pid_t client = startForeignWindow(dir.file("keys.txt"));
    ASSERT_GT(client, 0);
    writeScript(dir.file("a.ob3"),
                "^Aktiv\n°1.3\nAktivesFenster\tT'fremdes*' X'10' Y'20' W'40'\n"
                "DateiSchreiben\tf.txt|[FENSTER.X Fremd*];[FENSTER.Y];[FENSTER.BREITE]|L\n"
                "AktivesFenster\tT'Niemand' N'Nie'\n"
                "AktivesFenster\tT'Fremdes Fenster' N'Neu'\n"
                "DateiSchreiben\tf.txt|[FENSTERTITEL Neu];[FENSTERDA Nie]|A\n"
                "AktivesFenster\tT'Neu' C\n");
    const RunResult r = runOrbekWith(dir, "a", "", "DISPLAY=" + xvfb.name(), "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // 10 mm are 38 pixels, 20 mm 76 and 40 mm 151.
    EXPECT_EQ(readFile(dir.file("f.txt")), "10,05;20,11;39,95\r\nNeu;0\r\n");
    EXPECT_EQ(waitProgram(client, 5000), 0) << "the window was not asked to close";
}

// The FENSTER items that the window and the window manager answer: whether it takes input, its
// style bits, the window of its program instance; and messages carried out as input and requests.
TEST(SysE2E, ForeignWindowInputStyleAndMessages) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    const std::string keys = dir.file("keys.txt");
    ScopedEnv env;
    env.set("DISPLAY", xvfb.name());
    const pid_t client = startForeignWindow(keys);
    ASSERT_GT(client, 0);
    writeScript(dir.file("f.ob3"),
                "^Fenster\n°1.3\nVariable\tx=[FENSTER.TITEL Fremdes*]\n"
                "Variable\ta=[FENSTER.DEAKTIVIERT];[FENSTER.FLAGS];[FENSTER.FLAGSX]\n"
                "Variable\tFENSTER.DEAKTIVIERT=1\n"
                "Variable\tb=[FENSTER.DEAKTIVIERT];[FENSTER.FLAGS]\n"
                "Variable\tFENSTER.DEAKTIVIERT=0\nVariable\tFENSTER.FLAGS=-262144\n"
                "Variable\tFENSTER.FLAGSX=8\n"
                "Variable\tc=[FENSTER.DEAKTIVIERT];[FENSTER.FLAGS];[FENSTER.FLAGSX]\n"
                "DateiSchreiben\tf.txt|[a]|L\nDateiSchreiben\tf.txt|[b]|A\n"
                "DateiSchreiben\tf.txt|[c]|A\n"
                "DateiSchreiben\tf.txt|[FENSTER.TASKID];[FENSTER.NUMMER]|A\n"
                "Variable\tFENSTER.MESSAGE=258,104\nVariable\tFENSTER.MESSAGE=256,13\n"
                "Variable\tFENSTER.MESSAGE=16\n");
    const RunResult r = runOrbekWith(dir, "f", "", "DISPLAY=" + xvfb.name(), "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    const std::string f = readFile(dir.file("f.txt"));
    // Shown, with every frame part (no window manager hints): 0x10CF0000; disabled adds
    // 0x08000000; without the sizing frame 0x10CB0000; always on top is 8.
    EXPECT_EQ(f.substr(0, f.rfind("\r\n", f.size() - 3) + 2),
              "0;282001408;0\r\n1;416219136\r\n0;281739264;8\r\n")
        << f;
    const std::string last = f.substr(f.rfind("\r\n", f.size() - 3) + 2);
    const std::size_t semi = last.find(';');
    ASSERT_NE(semi, std::string::npos) << f;
    EXPECT_NE(last.substr(0, semi), "0");
    EXPECT_EQ(last.substr(0, semi) + "\r\n", last.substr(semi + 1)) << "the client leads itself";
    EXPECT_EQ(waitProgram(client, 5000), 0) << "the close message did not arrive";
    EXPECT_EQ(readFile(keys), "h<ENTER>");
}

// PROZESS.USAGE is the share of the processor time a process used since the last read: a busy
// loop uses some, a sleeping program none.
TEST(SysE2E, ProcessUsageSinceTheLastRead) {
    TempDir dir;
    writeScript(dir.file("u.ob3"),
                "^U\n°1.3\nStarten\t/bin/sh -c \"while :; do :; done\"\n"
                "Variable\tp=[SYSTEM.LETZTEPROZESSID]\nStarten\t/bin/sleep 30\n"
                "Variable\tq=[SYSTEM.LETZTEPROZESSID]\n"
                "Variable\tx=[PROZESS.USAGE [p]][PROZESS.USAGE [q]]\nWarten\tP'1'\n"
                "DateiSchreiben\tu.txt|[PROZESS.USAGE [p]];[PROZESS.USAGE [q]];"
                "<[PROZESS.USAGE 999999999]>|L\n"
                "Variable\tPROZESS.BEENDEN [p]=0\nVariable\tPROZESS.BEENDEN [q]=0\n");
    const RunResult r = runOrbek(dir, "u");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    const std::string u = readFile(dir.file("u.txt"));
    const std::size_t semi = u.find(';');
    ASSERT_NE(semi, std::string::npos) << u << r.log;
    const int busy = std::atoi(u.substr(0, semi).c_str());
    EXPECT_GT(busy, 0) << u;
    EXPECT_LE(busy, 100) << u;
    EXPECT_EQ(u.substr(semi), ";0;<>\r\n") << u;
}

// System metrics and colours headless: the screen's sizes and the classic widget sizes and
// colours. On a display the desktop's style and palette answer.
TEST(SysE2E, SystemMetricsAndColours) {
    TempDir dir;
    writeScript(dir.file("m.ob3"),
                "^M\n°1.3\nDateiSchreiben\tm.txt|[SYSTEM.METRIK 0];[SYSTEM.METRIK 1];"
                "[SYSTEM.METRIK 2];[SYSTEM.METRIK 4];[SYSTEM.METRIK 16];[SYSTEM.METRIK 17];"
                "[SYSTEM.METRIK 61];[SYSTEM.METRIK 11];[SYSTEM.METRIK 68];[SYSTEM.METRIK 80];"
                "[SYSTEM.METRIK 9999];[SYSTEM.FARBE 13];[SYSTEM.FARBE 1]|L\n");
    RunResult r = runOrbekWith(dir, "m", "", "ORBEK_SCREEN=1920x1080", "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(readFile(dir.file("m.txt")),
              "1920;1080;17;23;1920;1057;1928;32;4;1;0;16750899;0\r\n");

    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    ::unlink(dir.file("m.txt").c_str());
    std::string environment = "ORBEK_HEADLESS=0 QT_QPA_PLATFORM=xcb DISPLAY=" + xvfb.name();
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        environment += std::string(" ASAN_OPTIONS='") + asan + ":strict_string_checks=0'";
    r = runOrbekWith(dir, "m", "", environment, "");
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // Qt's own style on a bare X server: 14-pixel scroll bars, the highlight 48, 140, 198.
    const std::string m = readFile(dir.file("m.txt"));
    EXPECT_EQ(m.substr(0, m.find(';', m.find(';', m.find(';') + 1) + 1)), "1024;768;14") << m;
    EXPECT_NE(m.find(";13012016;"), std::string::npos) << m;
}

// Message names get the same number in every script of the user; the runtime's own message
// keeps its number, and an empty name gets none.
TEST(SysE2E, RegisteredMessageNumbersAreSharedBetweenScripts) {
    TempDir dir;
    const std::string runtimeDir = dir.file("run");
    ASSERT_EQ(::mkdir(runtimeDir.c_str(), 0700), 0);
    writeScript(dir.file("m.ob3"),
                "^M\n°1.3\nDateiSchreiben\tm.txt|[MESSAGEANMELDEN Orbek-Test];"
                "[MESSAGEANMELDEN orbek-test];[MESSAGEANMELDEN Anderer Name];"
                "[MESSAGEANMELDEN oBMessage];<[MESSAGEANMELDEN]>|A\n");
    writeScript(dir.file("n.ob3"),
                "^N\n°1.3\nDateiSchreiben\tm.txt|[MESSAGEANMELDEN Anderer "
                "Name];[MESSAGEANMELDEN Dritter]|A\n");
    const std::string environment = "XDG_RUNTIME_DIR='" + runtimeDir + "'";
    EXPECT_EQ(runOrbekWith(dir, "m", "", environment, "").exitCode, 0);
    EXPECT_EQ(runOrbekWith(dir, "n", "", environment, "").exitCode, 0);
    EXPECT_EQ(readFile(dir.file("m.txt")), "49152;49152;49153;49331;<>\r\n49153;49154\r\n");
}

// The helper's window is 200 × 100 white pixels at 10, 10 of a 1024 × 768 screen.
TEST(SysE2E, PicturesOfAForeignWindowAndOfTheDesktop) {
    XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
    TempDir dir;
    const std::string keys = dir.file("keys.txt");
    ScopedEnv env;
    env.set("DISPLAY", xvfb.name());
    const pid_t client = startForeignWindow(keys);
    ASSERT_GT(client, 0);
    // Headless, the other program's window is still read from the X server; the search keeps
    // the script's current foreign window.
    writeScript(dir.file("fenster.ob3"),
                "^Bilder\n°1.3\nVariable\tx=[FENSTER.TITEL Fremdes*]\n"
                "Variable\tBILDSPEICHERN %FENSTER(Fremdes Fenster)%=f.bmp\n"
                "Variable\tBILDSPEICHERN %FENSTER(niemand)%=n.bmp\n"
                "DateiSchreiben\tt.txt|[FENSTER.BREITE]|L\n");
    RunResult r = runOrbekWith(dir, "fenster", "5\n", "DISPLAY=" + xvfb.name(), "");
    const auto f = readBmp(dir.file("f.bmp"));
    ASSERT_TRUE(f) << r.log;
    EXPECT_EQ(f->width, 200);
    EXPECT_EQ(f->height, 100);
    EXPECT_EQ(std::count(f->px.begin(), f->px.end(), 0xFFFFFFu), 200 * 100);
    EXPECT_EQ(readFile(dir.file("n.bmp")), "");  // no such window: the picture fails
    ASSERT_EQ(r.dialogs.size(), 1u) << r.log;
    EXPECT_NE(r.dialogs[0].find("%FENSTER(niemand)%"), std::string::npos) << r.dialogs[0];
    EXPECT_EQ(readFile(dir.file("t.txt")), "52,92\r\n");  // still the helper's window

    // The desktop needs the X server as Qt's platform.
    writeScript(dir.file("desktop.ob3"),
                "^Bilder\n°1.3\nVariable\tBILDSPEICHERN %DESKTOP%=d.bmp\n");
    std::string environment = "ORBEK_HEADLESS=0 QT_QPA_PLATFORM=xcb DISPLAY=" + xvfb.name();
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        environment += std::string(" ASAN_OPTIONS='") + asan + ":strict_string_checks=0'";
    r = runOrbekWith(dir, "desktop", "", environment, "");
    const auto d = readBmp(dir.file("d.bmp"));
    ASSERT_TRUE(d) << r.log;
    EXPECT_EQ(d->width, 1024);
    EXPECT_EQ(d->height, 768);
    for (int y = 10; y < 110; y += 9)
        for (int x = 10; x < 210; x += 9) ASSERT_EQ(d->at(x, y), 0xFFFFFFu) << x << "," << y;
    // Around the window lies the server's root window, which is not all white.
    EXPECT_LT(std::count(d->px.begin(), d->px.end(), 0xFFFFFFu), 1024 * 768);
    ::kill(client, SIGTERM);
    waitProgram(client, 5000);
}

}  // namespace
}  // namespace orbek::test
