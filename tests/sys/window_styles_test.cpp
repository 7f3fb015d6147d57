// Style bits of other programs' windows from what X11 says about them, and style changes
// carried out as window requests.
#include "sys/window_styles.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbek {
namespace {

using namespace wstyle_bits;

// Each field of WindowFacts maps to bits. shown gives Visible, topLevel false gives Child, popup
// gives Popup, and above, UTILITY and translucent give ExTopmost, ExToolWindow and ExLayered. A
// DIALOG whose frame lacks a resize part becomes Popup with Caption and SysMenu plus
// ExDlgModalFrame. The plain window keeps the default frame and gets the full overlapped set.
TEST(WindowStyles, BitsFromFacts) {
    WindowFacts plain;
    plain.shown = true;
    WindowFacts dialog = plain;
    dialog.type = "DIALOG";
    dialog.frame = frame::Border | frame::Title | frame::Menu | frame::Close;
    WindowFacts child = plain;
    child.topLevel = false;
    WindowFacts menu = plain;
    menu.popup = true;
    WindowFacts tool = plain;
    tool.type = "UTILITY";
    tool.above = true;
    tool.translucent = true;
    WindowFacts minimised = plain;
    // Both iconic and maximised are set, and the expected style carries both Minimize and
    // Maximize.
    minimised.iconic = true;
    minimised.maximised = true;
    struct Case {
        const char* what;
        WindowFacts facts;
        bool disabled;
        WindowStyle expected;
    };
    // These are the style bits expected for a plain top-level window with the default frame.
    const std::uint32_t overlapped = Caption | SysMenu | ThickFrame | MinimizeBox | MaximizeBox;
    const Case cases[] = {
        {"a framed window", plain, false, {Visible | overlapped, 0}},
        {"a disabled one", plain, true, {Visible | Disabled | overlapped, 0}},
        {"a dialog without sizing",
         dialog,
         false,
         {Popup | Visible | Caption | SysMenu, ExDlgModalFrame}},
        {"a part of another window", child, false, {Child | Visible, 0}},
        {"a menu without frame", menu, false, {Popup | Visible, 0}},
        {"a translucent tool window on top",
         tool,
         false,
         {Visible | overlapped, ExTopmost | ExToolWindow | ExLayered}},
        {"iconified after being maximised",
         minimised,
         false,
         {Visible | Minimize | Maximize | overlapped, 0}},
    };
    for (const Case& c : cases) {
        const WindowStyle s = windowStyleOf(c.facts, c.disabled);
        EXPECT_EQ(s.style, c.expected.style) << c.what;
        EXPECT_EQ(s.extended, c.expected.extended) << c.what;
    }
}

// Records the requests; the facts are those of a framed window.
class Recorder : public ForeignWindows {
  public:
    // The state-changing requests in the order they were made.
    std::vector<std::string> calls;
    // facts() reports this value and setFrame() stores into it, so a later read sees an earlier
    // frame change.
    int frameParts = frame::All;

    bool available() const override { return true; }
    std::vector<WindowHandle> children(WindowHandle) override { return {}; }
    bool exists(WindowHandle) override { return true; }
    std::string title(WindowHandle) override { return {}; }
    std::string className(WindowHandle) override { return {}; }
    bool visible(WindowHandle) override { return true; }
    bool rect(WindowHandle, WindowRect&) override { return false; }
    pid_t processId(WindowHandle) override { return 0; }
    WindowHandle foreground() override { return 0; }
    WindowHandle windowAt(int, int) override { return 0; }
    bool topmost(WindowHandle) override { return false; }
    bool setTitle(WindowHandle, const std::string&) override { return true; }
    bool activate(WindowHandle) override { return true; }
    bool raise(WindowHandle) override { return true; }
    bool lower(WindowHandle) override { return true; }
    bool setTopmost(WindowHandle, bool on) override { return note(on ? "top" : "untop"); }
    bool moveResize(WindowHandle, const WindowRect&) override { return true; }
    bool setOpacity(WindowHandle, int p) override { return note("opacity " + std::to_string(p)); }
    bool flash(WindowHandle, bool) override { return true; }
    bool minimize(WindowHandle) override { return note("minimise"); }
    bool maximize(WindowHandle, bool on) override { return note(on ? "maximise" : "unmaximise"); }
    bool setShown(WindowHandle, bool on) override { return note(on ? "show" : "hide"); }
    bool close(WindowHandle) override { return true; }
    bool sendKeys(const std::vector<ForeignKeyStroke>&) override { return true; }
    bool grabInput(bool) override { return true; }
    std::int64_t idleMilliseconds() override { return -1; }
    bool capture(WindowHandle, CapturedImage&) override { return false; }
    // Each read starts from default facts with shown set, so every case begins as a visible window
    // with the current frame parts.
    bool facts(WindowHandle, WindowFacts& f) override {
        f = WindowFacts{};
        f.shown = true;
        f.frame = frameParts;
        return true;
    }
    bool setFrame(WindowHandle, int parts) override {
        frameParts = parts;
        return note("frame " + std::to_string(parts));
    }
    bool setSkipTaskbar(WindowHandle, bool on) override { return note(on ? "skip" : "unskip"); }
    bool setInputEnabled(WindowHandle, bool on) override { return note(on ? "enable" : "disable"); }

  private:
    // Returns true so every recorded request counts as carried out.
    bool note(const std::string& s) {
        calls.push_back(s);
        return true;
    }
};

// A positive value adds bits and a negative one removes them; extended selects the extended set.
// Removing ThickFrame drops only frame::Resize, while removing SysMenu also drops Close. Adding
// bits the window already has produces no request. Disabled|Minimize is carried out as "minimise"
// before "disable", and removing Minimize|Maximize as "show" then "unmaximise". Removing ExLayered
// asks for opacity 0.
TEST(WindowStyles, ChangesBecomeRequests) {
    struct Case {
        const char* what;
        std::int64_t value;
        bool extended;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"removing the sizing frame",
         -static_cast<std::int64_t>(ThickFrame),
         false,
         {"frame " + std::to_string(frame::All & ~frame::Resize)}},
        {"removing the window menu takes the close box too",
         -static_cast<std::int64_t>(SysMenu),
         false,
         {"frame " + std::to_string(frame::All & ~frame::Menu & ~frame::Close)}},
        {"adding frame parts it has already asks for nothing",
         static_cast<std::int64_t>(Caption | SysMenu | ThickFrame | MinimizeBox | MaximizeBox),
         false,
         {}},
        {"disabled and minimised", Disabled | Minimize, false, {"minimise", "disable"}},
        {"no longer minimised, maximised",
         -static_cast<std::int64_t>(Minimize | Maximize),
         false,
         {"show", "unmaximise"}},
        {"extended: on top, a tool window", ExTopmost | ExToolWindow, true, {"top", "skip"}},
        {"extended: no longer layered is opaque",
         -static_cast<std::int64_t>(ExLayered),
         true,
         {"opacity 0"}},
    };
    // A new Recorder for each case, so frameParts starts at frame::All and calls starts empty.
    for (const Case& c : cases) {
        Recorder w;
        changeWindowStyle(w, 1, c.value, c.extended);
        EXPECT_EQ(w.calls, c.calls) << c.what;
    }
}

}  // namespace
}  // namespace orbek
