// Other programs' windows on a private X server: a small X client of the test is found by
// title and by class, measured, moved, renamed, sent keys and closed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "interp/runtime.h"
#include "platform/foreign_windows.h"
#include "script/command_codes.h"
#include "support/test_support.h"
#include "support/xvfb_display.h"
#include "sys/sys_state.h"
#include "vars/subst.h"

namespace orbek {
namespace {

class X11Windows : public ::testing::Test {
  protected:
    void SetUp() override {
        test::XvfbDisplay& xvfb = display();
        if (!xvfb.ok()) GTEST_SKIP() << xvfb.problem();
        env.set("DISPLAY", xvfb.name());
        env.set("WAYLAND_DISPLAY", "");
        env.set("XDG_SESSION_TYPE", "x11");
        keylog = dir.file("keys.txt");
        client = test::startProgram(std::string(ORBEK_BINARY_DIR) + "/orbek_x_client",
                                    {"Testfenster Eins", "OrbekTest", keylog});
        ASSERT_GT(client, 0);
        ASSERT_TRUE(test::waitForFile(keylog, 5000)) << "the X client did not map its window";
    }
    void TearDown() override {
        if (client > 0 && test::waitProgram(client, 0) < 0) {
            ::kill(client, SIGKILL);
            test::waitProgram(client, 2000);
        }
    }
    std::string subst(const std::string& text) { return DoSubst(*f->rt, test::cp(text), 0); }
    // Each listing runs in a fresh runtime: the end of a run ends its program.
    void runLines(const std::string& listing) {
        f = std::make_unique<test::RuntimeFixture>();
        f->load(listing);
        f->run();
    }

    // One server per test program, started by the first test that needs it.
    static test::XvfbDisplay& display() {
        static test::XvfbDisplay d;
        return d;
    }
    test::TempDir dir;
    test::ScopedEnv env;
    std::unique_ptr<test::RuntimeFixture> f = std::make_unique<test::RuntimeFixture>();
    std::string keylog;
    pid_t client = 0;
};

TEST_F(X11Windows, FoundByTitleAndClassAndMeasured) {
    struct Row {
        const char* bracket;
        std::string expected;
    } rows[] = {
        {"[FENSTER.TITEL testfenster*]", "Testfenster Eins"},
        {"[FENSTER.TIEFE]", "1"},
        {"[FENSTER.DA OrbekTest]", "1"},  // by class
        {"[FENSTER.TITEL OrbekTest]", "Testfenster Eins"},
        {"[FENSTER.X]", "2,65"},  // 10 pixels at 15 twips per pixel
        {"[FENSTER.Y]", "2,65"},
        {"[FENSTER.BREITE]", "52,92"},  // 200 pixels
        {"[FENSTER.HÖHE]", "26,46"},
        {"[FENSTER.PROZESSID]", std::to_string(client)},
        {"[FENSTER.SICHTBAR]", "1"},
        {"[AKTFENSTER]", "Testfenster Eins"},  // the client took the focus
        {"[FENSTER.DA gibt es nicht]", "0"},
    };
    for (const Row& r : rows) EXPECT_EQ(subst(r.bracket), test::cp(r.expected)) << r.bracket;
    const std::string handle = subst("[FENSTER.NUMMER Testfenster Eins]");
    EXPECT_EQ(subst("[FENSTER.TITEL #NUMMER=" + handle + "]"), "Testfenster Eins");
    EXPECT_EQ(subst("[FENSTER.NUMMER #POSITION=10;10]"), handle);  // 38 pixels: inside
}

TEST_F(X11Windows, MovedRetitledSentKeysAndClosed) {
    runLines(
        "Variable\tFENSTER.X Testfenster Eins=26,46\n"
        "Variable\tFENSTER.BREITE=79,38\n"
        "Variable\tFENSTER.TITEL=Geändert\n"
        "Variable\tFENSTER.IMMEROBEN=1\n"
        "Tasten\tab+c{ENTER}|W\n");
    EXPECT_EQ(subst("[FENSTER.X Geändert]"), test::cp("26,46"));  // 100 pixels
    EXPECT_EQ(subst("[FENSTER.BREITE]"), test::cp("79,38"));      // 300 pixels
    EXPECT_EQ(subst("[FENSTER.FLAGSX]"), "8");
    for (int i = 0; i < 200 && test::readFile(keylog) != "abC<ENTER>"; ++i) ::usleep(10000);
    EXPECT_EQ(test::readFile(keylog), "abC<ENTER>");
    runLines("Variable\tFENSTER.SCHLIEßEN Geändert=1\n");
    EXPECT_EQ(test::waitProgram(client, 5000), 0) << "the client was not asked to close";
    client = 0;
    EXPECT_EQ(subst("[FENSTER.DA Geändert]"), "0");
}

TEST_F(X11Windows, LoopOverTitlesAndIdleTime) {
    runLines("Schleife\t|Z't'X'6'P'TEST*'\nVariable\tall=[all]/[t]\nSchleifenEnde\n");
    EXPECT_EQ(f->rt->vars.GetVar("all"), "/Testfenster Eins");
    EXPECT_GE(std::stoll(subst("[SYSTEM.LEERLAUFZEIT]")), 0);
}

// The input lock is a grab of pointer and keyboard: while the script holds it, another
// connection cannot take it; it ends when the script sets 0 or the program ends, and it is
// refused while another program holds the desktop.
ForeignWindows* g_other = nullptr;
std::string g_seen;

void recordLock(Runtime& rt, std::string&) {
    const bool free = g_other->grabInput(true);
    if (free) g_other->grabInput(false);
    g_seen = std::string(rt.sys->inputGrabbed ? "locked" : "open") + (free ? ",free" : ",held");
}

TEST_F(X11Windows, InputLockHoldsTheDesktopUntilReleased) {
    const std::unique_ptr<ForeignWindows> other = openForeignWindows();
    ASSERT_TRUE(other->available());
    g_other = other.get();
    struct Row {
        const char* lines;
        bool otherHolds;
        const char* seen;
    } rows[] = {
        {"Variable\tSYSTEM.MAUSTASTATURSPERREN=1\nStarten\tx\n", false, "locked,held"},
        {"Variable\tSYSTEM.MAUSTASTATURSPERREN=1\nVariable\tSYSTEM.MAUSTASTATURSPERREN=0\n"
         "Starten\tx\n",
         false, "open,free"},
        {"Variable\tSYSTEM.MAUSTASTATURSPERREN=1\nStarten\tx\n", true, "open,free"},
    };
    for (const Row& r : rows) {
        g_seen.clear();
        if (r.otherHolds) {
            ASSERT_TRUE(other->grabInput(true));
        }
        f = std::make_unique<test::RuntimeFixture>();
        f->rt->commands.add(cmd::Starten, recordLock);
        f->load(r.lines);
        f->run();
        EXPECT_EQ(g_seen, r.seen) << r.lines;
        if (r.otherHolds) other->grabInput(false);
        // The program has ended: the desktop is free again.
        EXPECT_TRUE(other->grabInput(true)) << r.lines;
        other->grabInput(false);
    }
    g_other = nullptr;
}

TEST_F(X11Windows, CaptureOfTheClientsInnerArea) {
    const std::unique_ptr<ForeignWindows> layer = openForeignWindows();
    ForeignWindows& w = *layer;
    ASSERT_TRUE(w.available());
    const std::string handle = subst("[FENSTER.NUMMER Testfenster Eins]");
    CapturedImage img;
    ASSERT_TRUE(w.capture(static_cast<WindowHandle>(std::stoul(handle)), img));
    EXPECT_EQ(img.width, 200);
    EXPECT_EQ(img.height, 100);
    EXPECT_EQ(img.pixels[0], 0xFFFFFFFFu);  // the client's white background
}

}  // namespace
}  // namespace orbek
