// The window search and the FENSTER group over a window tree held in memory.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interp/runtime.h"
#include "platform/foreign_windows.h"
#include "support/test_support.h"
#include "sys/sys_state.h"
#include "vars/subst.h"

namespace orbek {
namespace {

// One window of the tree. By default it is visible, 100 by 50 pixels at the origin, has process ID
// 0, is not topmost and is open.
struct FakeWindow {
    WindowHandle parent = 0;
    std::string title, cls;
    bool visible = true;
    WindowRect rect{0, 0, 100, 50};
    pid_t pid = 0;
    bool topmost = false, closed = false;
};

// A window tree: children listed in insertion order, topmost first.
class FakeWindows : public ForeignWindows {
  public:
    // Windows by handle; add fills each entry.
    std::map<WindowHandle, FakeWindow> w;
    // Handles in the order add was called. Both children and windowAt walk this list, so it fixes
    // the order in which the search meets windows.
    std::vector<WindowHandle> order;
    // Handle reported as foreground; activate writes it.
    WindowHandle active = 0;

    // A second add with the same handle replaces the window's data and appends the handle to order
    // once more.
    void add(WindowHandle h, WindowHandle parent, std::string title, bool visible = true,
             std::string cls = "") {
        FakeWindow f;
        f.parent = parent;
        f.title = std::move(title);
        f.visible = visible;
        f.cls = std::move(cls);
        w[h] = f;
        order.push_back(h);
    }
    bool available() const override { return true; }
    // Collects every handle whose parent matches, in add order; parent 0 gives the top-level
    // windows.
    std::vector<WindowHandle> children(WindowHandle parent) override {
        std::vector<WindowHandle> out;
        for (WindowHandle h : order)
            if (w[h].parent == parent) out.push_back(h);
        return out;
    }
    // A closed window counts as gone, so title, className, visible, rect, processId and facts
    // answer as for an unknown handle.
    bool exists(WindowHandle h) override { return w.count(h) && !w[h].closed; }
    std::string title(WindowHandle h) override { return exists(h) ? w[h].title : ""; }
    std::string className(WindowHandle h) override { return exists(h) ? w[h].cls : ""; }
    bool visible(WindowHandle h) override { return exists(h) && w[h].visible; }
    bool rect(WindowHandle h, WindowRect& r) override {
        if (!exists(h)) return false;
        r = w[h].rect;
        return true;
    }
    pid_t processId(WindowHandle h) override { return exists(h) ? w[h].pid : 0; }
    WindowHandle foreground() override { return active; }
    // Returns the first window in add order whose rectangle holds the point, with the left and top
    // edges inside and the right and bottom edges outside. For example, (150, 225) lands in window
    // 10, whose rectangle SetUp sets to {100, 200, 100, 50}.
    WindowHandle windowAt(int x, int y) override {
        for (WindowHandle h : order) {
            const WindowRect& r = w[h].rect;
            if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height) return h;
        }
        return 0;
    }
    bool topmost(WindowHandle h) override { return w[h].topmost; }
    bool setTitle(WindowHandle h, const std::string& t) override {
        w[h].title = t;
        return true;
    }
    bool activate(WindowHandle h) override {
        active = h;
        return true;
    }
    bool raise(WindowHandle) override { return true; }
    bool lower(WindowHandle) override { return true; }
    bool setTopmost(WindowHandle h, bool on) override {
        w[h].topmost = on;
        return true;
    }
    bool moveResize(WindowHandle h, const WindowRect& r) override {
        w[h].rect = r;
        return true;
    }
    bool setOpacity(WindowHandle, int) override { return true; }
    bool flash(WindowHandle, bool) override { return true; }
    bool minimize(WindowHandle) override { return true; }
    bool maximize(WindowHandle, bool) override { return true; }
    bool setShown(WindowHandle h, bool s) override {
        w[h].visible = s;
        return true;
    }
    bool close(WindowHandle h) override {
        w[h].closed = true;
        return true;
    }
    bool sendKeys(const std::vector<ForeignKeyStroke>&) override { return true; }
    bool grabInput(bool) override { return true; }
    // Fixed value that SYSTEM.LEERLAUFZEIT is expected to echo.
    std::int64_t idleMilliseconds() override { return 1234; }
    bool capture(WindowHandle, CapturedImage&) override { return false; }
    // Fills only shown and above; every other fact keeps its default.
    bool facts(WindowHandle h, WindowFacts& f) override {
        if (!exists(h)) return false;
        f = WindowFacts{};
        f.shown = w[h].visible;
        f.above = w[h].topmost;
        return true;
    }
};

class WindowGroup : public ::testing::Test {
  protected:
    void SetUp() override {
        // The runtime takes ownership of the tree below, and win keeps a plain pointer so the
        // tests can change and inspect it.
        auto fake = std::make_unique<FakeWindows>();
        win = fake.get();
        // 10 "Editor - a.txt" (visible) with child 11 "Editor Statuszeile"
        // 20 "Hidden Editor" (invisible) with child 21 "Inner editor" (visible)
        // 30 "Rechner" class "calc"
        win->add(10, 0, "Editor - a.txt");
        win->add(11, 10, "Editor Statuszeile");
        win->add(20, 0, "Hidden Editor", false);
        win->add(21, 20, "Inner editor");
        win->add(30, 0, "Rechner", true, "calc");
        win->add(40, 0, "Unsichtbar", false, "ghost");
        // Only window 10 gets its own rectangle and process ID; the position search and the read
        // items depend on these numbers.
        win->w[10].rect = {100, 200, 100, 50};
        win->w[10].pid = 4242;
        win->active = 30;
        f->rt->sys->windows = std::move(fake);
    }
    std::string subst(const std::string& text) { return DoSubst(*f->rt, test::cp(text), 0); }
    // Runs a listing in a fresh runtime (a run ends the program) over the same windows.
    void runLines(const std::string& listing) {
        // The copy is taken while the old runtime still owns *win, so window changes from earlier
        // runs carry over. win is repointed before f is replaced, because replacing f frees the
        // old tree.
        auto fake = std::make_unique<FakeWindows>(*win);
        win = fake.get();
        f = std::make_unique<test::RuntimeFixture>();
        f->rt->sys->windows = std::move(fake);
        f->load(listing);
        f->run();
    }
    std::unique_ptr<test::RuntimeFixture> f = std::make_unique<test::RuntimeFixture>();
    FakeWindows* win = nullptr;
};

TEST_F(WindowGroup, TreeSearchAndItsContinuation) {
    // Any depth, letter case ignored; invisible windows are passed over but not their children.
    EXPECT_EQ(subst("[FENSTER.TITEL *editor*]"), "Editor - a.txt");
    // The search walks depth first in add order: window 10 matches at depth 1 and its child 11
    // follows at depth 2. Window 20 is passed over as invisible, but its child 21 still matches.
    // Window 30 does not match the pattern.
    EXPECT_EQ(subst("[FENSTER.TIEFE]"), "1");
    EXPECT_EQ(subst("[FENSTER.NACHFOLGER]"), "Editor Statuszeile");
    EXPECT_EQ(subst("[FENSTER.TIEFE]"), "2");
    EXPECT_EQ(subst("[FENSTER.NACHFOLGER]"), "Inner editor");
    EXPECT_EQ(subst("[FENSTER.NUMMER]"), "21");
    // Once no further window matches, the continuation yields an empty title.
    EXPECT_EQ(subst("[FENSTER.NACHFOLGER]"), "");
    EXPECT_EQ(subst("[FENSTER.NUMMER]"), "21");  // the current window stays
}

TEST_F(WindowGroup, SearchForms) {
    // #POSITION=30;55 is in millimetres. At 0.26458333 mm per pixel that is about pixel (113,
    // 208), inside window 10 (left 100 to 200, top 200 to 250). #NUMMER=5+6 is computed to 11,
    // which selects window 11.
    struct Row {
        const char* bracket;
        const char* expected;
    } rows[] = {
        {"[FENSTER.TITEL Rechner]", "Rechner"},
        {"[FENSTER.TITEL rech?er]", "Rechner"},
        {"[FENSTER.TITEL #NUMMER=11]", "Editor Statuszeile"},
        {"[FENSTER.TITEL #NUMMER=5+6]", "Editor Statuszeile"},  // evaluated
        {"[FENSTER.DA #NUMMER=0]", "0"},                        // no such title either
        {"[FENSTER.TITEL #POSITION=30;55]", "Editor - a.txt"},  // millimetres
        {"[FENSTER.TITEL Unsichtbar]", "Unsichtbar"},           // exact title, also when invisible
        {"[FENSTER.DA Unsichtbar]", "-1"},
        {"[FENSTER.TIEFE]", "0"},
        {"[FENSTER.TITEL ghost]", "Unsichtbar"},  // then the class
        {"[FENSTER.DA kein Fenster]", "0"},
        {"[FENSTER.SICHTBAR kein Fenster]", ""},
        {"[FENSTER.DEAKTIVIERT kein Fenster]", "1"},
        {"[FENSTER.NUMMER kein Fenster]", "0"},
        {"[FENSTERTITEL rechner]", "Rechner"},
        {"[FENSTERDA REChner]", "1"},
        {"[AKTFENSTER]", "Rechner"},
        {"[AKTFENSTERNUMMER]", "30"},
    };
    // All rows run in one runtime in table order, so a bare item such as [FENSTER.TIEFE] reads the
    // window the row before left current.
    for (const Row& r : rows) EXPECT_EQ(subst(r.bracket), r.expected) << r.bracket;
}

TEST_F(WindowGroup, ReadItemsOfAWindow) {
    // Makes window 10 current for the bare items that follow.
    subst("[FENSTER.DA Editor - a.txt]");
    // Lengths are pixels times 0.26458333 mm, written with a decimal comma. Left 100 gives 26,46,
    // top 200 gives 52,92, width 100 gives 26,46 and height 50 gives 13,23.
    struct Row {
        const char* bracket;
        const char* expected;
    } rows[] = {
        {"[FENSTER.X]", "26,46"},  // 100 pixels at 15 twips per pixel
        {"[FENSTER.Y]", "52,92"},    {"[FENSTER.BREITE]", "26,46"},
        {"[FENSTER.HÖHE]", "13,23"}, {"[FENSTER.PROZESSID]", "4242"},
        {"[FENSTER.SICHTBAR]", "1"}, {"[FENSTER.DEAKTIVIERT]", "0"},
        {"[FENSTER.FLAGSX]", "0"},   {"[FENSTER.TITEL]", ""},  // no parameter: no search, no title
        {"[FENSTER.UNBEKANNT]", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(subst(r.bracket), test::cp(r.expected)) << r.bracket;
    EXPECT_EQ(std::stoll(subst("[FENSTER.FLAGS]")) & 0x10000000, 0x10000000);
    // Without side effects TITEL gives nothing, but the search is made.
    EXPECT_EQ(DoSubst(*f->rt, "[FENSTER.TITEL Rechner]", 1), "");
    // The search made with the last argument 1 still moved the current window to 30, the Rechner
    // window.
    EXPECT_EQ(subst("[FENSTER.NUMMER]"), "30");
}

TEST_F(WindowGroup, SettingItems) {
    // The lines run in order and build on each other. AKTIVIEREN finds window 10 by the title the
    // first line set, and X=0 keeps the width set just before it. [x] expands to nothing, so the
    // title ends in a space.
    runLines(
        "Variable\tFENSTER.TITEL Editor - a.txt=Neuer Titel [x]\n"
        "Variable\tFENSTER.BREITE=52,92\n"
        "Variable\tFENSTER.X=0\n"
        "Variable\tFENSTER.IMMEROBEN Rechner=1\n"
        "Variable\tFENSTER.AKTIVIEREN Neuer*=1\n"
        "Variable\tFENSTER.FLAGS Inner editor=-268435456\n"
        "Variable\tFENSTER.SCHLIEßEN Unsichtbar=1\n"
        "Variable\tFENSTER.TITEL kein Fenster=egal\n");
    EXPECT_EQ(win->w[10].title, "Neuer Titel ");
    // 52,92 mm divided by 0.26458333 mm per pixel gives 200 pixels.
    EXPECT_EQ(win->w[10].rect.width, 200);
    EXPECT_EQ(win->w[10].rect.left, 0);
    // Setting X moves only the left edge; the top stays at 200.
    EXPECT_EQ(win->w[10].rect.top, 200);
    EXPECT_TRUE(win->w[30].topmost);
    EXPECT_EQ(win->active, 10u);
    EXPECT_FALSE(win->w[21].visible);
    EXPECT_TRUE(win->w[40].closed);
    // A setting aimed at a missing window changes no window and leaves the variable empty.
    EXPECT_EQ(f->rt->vars.GetVar("FENSTER.TITEL kein Fenster"), "");
    // Each runLines starts over with a copy of the current windows, so the topmost state set above
    // is still on here.
    runLines("Variable\tFENSTER.IMMEROBEN Rechner=0\n");
    EXPECT_FALSE(win->w[30].topmost);
    // FLAGSX with 8 turns topmost on, and with -8 it turns it off again.
    runLines("Variable\tFENSTER.FLAGSX Rechner=8\n");
    EXPECT_TRUE(win->w[30].topmost);
    runLines("Variable\tFENSTER.FLAGSX Rechner=-8\n");
    EXPECT_FALSE(win->w[30].topmost);
}

TEST_F(WindowGroup, LoopOverWindowTitlesAndIdleTime) {
    // The loop visits the matching titles in search order, leaving out the invisible window 20,
    // and appends each one after a slash.
    runLines("Schleife\t|Z't'X'6'P'*EDITOR*'\nVariable\tall=[all]/[t]\nSchleifenEnde\n");
    EXPECT_EQ(f->rt->vars.GetVar("all"), "/Editor - a.txt/Editor Statuszeile/Inner editor");
    EXPECT_EQ(subst("[SYSTEM.LEERLAUFZEIT]"), "1234");
}

// No window tree is installed and WAYLAND_DISPLAY is set, so every item gives its empty or zero
// answer.
TEST(WindowGroupUnavailable, EveryItemAnswersNoWindow) {
    test::RuntimeFixture f;
    test::ScopedEnv env;
    env.set("WAYLAND_DISPLAY", "wayland-0");  // as on Wayland
    struct Row {
        const char* bracket;
        const char* expected;
    } rows[] = {{"[FENSTER.TITEL *]", ""},     {"[FENSTER.DA *]", "0"},
                {"[FENSTER.NUMMER]", "0"},     {"[AKTFENSTER]", ""},
                {"[AKTFENSTERNUMMER]", "0"},   {"[FENSTER.X]", ""},
                {"[SYSTEM.LEERLAUFZEIT]", "0"}};
    for (const Row& r : rows) EXPECT_EQ(DoSubst(*f.rt, r.bracket, 0), r.expected) << r.bracket;
    // The key line and the input lock must not stop the program: the last line still runs and
    // input stays ungrabbed.
    f.load("Tasten\tabc\nVariable\tSYSTEM.MAUSTASTATURSPERREN=1\nVariable\tweiter=1\n");
    f.run();
    EXPECT_EQ(f.rt->vars.GetVar("weiter"), "1");
    EXPECT_FALSE(f.rt->sys->inputGrabbed);
}

}  // namespace
}  // namespace orbek
