// The status command against a recording status window: texts, options, the bar and the
// cancel button's rules.
#include "ui/status_command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_support.h"
#include "ui/status_bar.h"
#include "ui/ui_state.h"
#include "vars/variables.h"

namespace orbek {
namespace {

struct RecordingStatusWindow : StatusWindow {
    bool visible = false;
    std::string text, statusLine, caption;
    int left = -1, top = -1, width = -1, shows = 0, centred = 0;
    bool cancelEnabled = true, topmost = false;
    std::vector<BarRect> bar;

    bool isVisible() const override { return visible; }
    void setText(std::string_view t) override { text = t; }
    void setStatusLine(std::string_view t) override { statusLine = t; }
    void setCaption(std::string_view t) override { caption = t; }
    void center() override { ++centred; }
    void setLeft(int twips) override { left = twips; }
    void setTop(int twips) override { top = twips; }
    void setWidth(int twips) override { width = twips; }
    void disableCancel() override { cancelEnabled = false; }
    void setTopmost(bool on) override { topmost = on; }
    void show(int) override {
        visible = true;
        ++shows;
    }
    void close() override { visible = false; }
    void barSize(int& w, int& h) const override {
        w = 100;
        h = 10;
    }
    void paintBar(const std::vector<BarRect>& rects) override { bar = rects; }
    // The end of the bar: the right edge of the widest rectangle in the bar's colour.
    int barEnd(ColourNumber colour) const {
        int end = 0;
        for (const BarRect& r : bar)
            if (r.colour == colour && r.h == 10 && r.w > 1) end = std::max(end, r.x + r.w);
        return end;
    }
};

struct StatusCommand : ::testing::Test {
    test::RuntimeFixture f;
    RecordingStatusWindow window;
    bool closed = false;
    void SetUp() override {
        f.rt->runStartSteps.push_back([this](Runtime& rt) {
            rt.ui->status.window = [this](Runtime&) { return &window; };
            rt.ui->status.closeWindow = [this](Runtime&) {
                closed = true;
                window.visible = false;
            };
        });
    }
};

TEST_F(StatusCommand, PercentTextAndBar) {
    struct Row {
        const char* options;
        const char* statusLine;
        int barEnd;  // of 100 pixels, in the colour $FF
    };
    const Row rows[] = {
        {"O'$255' P'0'", "0 %", 0},
        {"O'$255' P'50'", "50 %", 50},
        {"O'$255' P'150'", "150 %", 100},  // the text is not clamped, the bar is
        {"O'$255' P'-5'", "-5 %", 0},
        {"O'$255' M'200' P'50'", "50 %", 25},
        {"O'$255' M'0' P'50'", "50 %", 50},  // a maximum that is not positive is 100
        {"F'Kopiere' O'$255' P'50'", "Kopiere", 50},
        {"O'$255' P'50' F'Fertig'", "Fertig", 50},
    };
    for (const Row& r : rows) {
        test::RuntimeFixture g;
        RecordingStatusWindow w;
        g.rt->runStartSteps.push_back(
            [&w](Runtime& rt) { rt.ui->status.window = [&w](Runtime&) { return &w; }; });
        g.load(std::string("Status\tText|") + r.options + "\n");
        g.run();
        EXPECT_EQ(w.statusLine, r.statusLine) << r.options;
        EXPECT_EQ(w.barEnd(0xFF), r.barEnd) << r.options;
        EXPECT_EQ(w.text, "Text");
        EXPECT_TRUE(w.visible);
    }
}

TEST_F(StatusCommand, WindowOptionsAndPersistence) {
    f.load(
        "Status\tErster|C'Kopieren' X'10' Y'20' W'10' N T\n"
        "Status\t|F'zwei'\n");
    f.run();
    EXPECT_EQ(window.text, "Erster");  // an empty main text keeps the old one
    EXPECT_EQ(window.caption, "Kopieren");
    EXPECT_EQ(window.left, 567);
    EXPECT_EQ(window.top, 1134);
    EXPECT_EQ(window.width, kStatusMinWidthTwips);  // 10 mm are narrower than the least width
    EXPECT_FALSE(window.cancelEnabled);
    EXPECT_TRUE(window.topmost);
    EXPECT_EQ(window.statusLine, "zwei");
    EXPECT_EQ(window.shows, 1);  // shown again only with S
}

TEST_F(StatusCommand, UClosesAndIgnoresTheRest) {
    f.load("Status\tA|F'eins'\nStatus\tB|U F'zwei' C'x'\n");
    f.run();
    EXPECT_TRUE(closed);
    EXPECT_EQ(window.caption, "");
    EXPECT_EQ(window.statusLine, "");  // cleared, not updated
}

TEST_F(StatusCommand, CancelButton) {
    struct Row {
        const char* setup;    // lines before the wait
        const char* routine;  // the body of Status_Abbruch
        bool ends;
    };
    const Row rows[] = {
        {"Status\tA|P'1'\n", "", true},
        {"Status\tA|P'1'\n", "Variable\tStatus_KeinAbbruch=1\n", false},
        {"Status\tA|P'1' R\n", "", false},
    };
    for (const Row& r : rows) {
        test::RuntimeFixture g;
        RecordingStatusWindow w;
        g.rt->runStartSteps.push_back(
            [&w](Runtime& rt) { rt.ui->status.window = [&w](Runtime&) { return &w; }; });
        // The button is pressed from the line after the status command.
        g.rt->commands.add(cmd::Tasten, [](Runtime& rt, std::string&) { statusCancelPressed(rt); });
        g.load(std::string(r.setup) + "Tasten\tx\nVariable\tweiter=1\nSprung\tEnde\n" +
               "Marke\tStatus_Abbruch\nVariable\tgerufen=1\n" + r.routine +
               "Zurueck\nMarke\tEnde\n");
        g.run();
        EXPECT_EQ(GetVar(*g.rt, "gerufen"), "1") << r.setup << r.routine;
        EXPECT_EQ(GetVar(*g.rt, "weiter"), r.ends ? "" : "1") << r.setup << r.routine;
        EXPECT_EQ(g.rt->EndReason, r.ends ? 1 : 7);
        if (!r.ends) {
            EXPECT_EQ(GetVar(*g.rt, "Status_KeinAbbruch"), "0");
        }
    }
}

TEST(StatusBar, BlocksAndGradient) {
    BarSpec s;
    s.value = 50;
    s.colour = 0xFF;
    s.background = 0xFFFFFF;
    s.width = 200;
    s.height = 10;
    std::vector<BarRect> r = statusBarPaint(s);
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[0].w, 200);  // the area is cleared first
    EXPECT_EQ(r[1].w, 100);
    // Gaps every five units: 5 × 2 pixels.
    EXPECT_EQ(r[2].x, 10);
    EXPECT_EQ(r[3].x, 20);
    EXPECT_EQ(r.back().x, 190);
    s.gradient = true;
    r = statusBarPaint(s);
    ASSERT_EQ(r.size(), 33u);  // the area and 32 steps
    EXPECT_EQ(r.back().x + r.back().w, 100);
    EXPECT_NE(r[1].colour, r.back().colour);
}

}  // namespace
}  // namespace orbek
