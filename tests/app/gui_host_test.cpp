// Choosing the Qt application: which programs need widgets, and the headless screen size.
#include "app/gui_host.h"

#include <gtest/gtest.h>

#include "script/command_codes.h"

namespace orbek {
namespace {

ScriptProgram programOf(std::initializer_list<CommandCode> codes) {
    ScriptProgram p;
    for (CommandCode c : codes) {
        ScriptLine l;
        l.Code = c;
        p.lines.push_back(l);
    }
    return p;
}

TEST(GuiHostTest, OnlyProgramsWithWindowWorkNeedWidgets) {
    EXPECT_FALSE(programNeedsWidgets(programOf({cmd::Meldung, cmd::Variable, cmd::Warten})));
    EXPECT_TRUE(programNeedsWidgets(programOf({cmd::Variable, cmd::Fenster})));
    EXPECT_TRUE(programNeedsWidgets(programOf({cmd::Element})));
    EXPECT_TRUE(programNeedsWidgets(programOf({cmd::Grafik})));
    // Function files may open windows; plugins may too.
    EXPECT_TRUE(programNeedsWidgets(programOf({cmd::Funktion})));
    EXPECT_TRUE(programNeedsWidgets(programOf({cmd::FirstPlugin})));
    EXPECT_FALSE(programNeedsWidgets(programOf({})));
    // Printer values are measured with fonts, wherever the group is read.
    ScriptProgram printerValue = programOf({cmd::Meldung});
    printerValue.lines[0].Parameter = "[Drucker.Breite]";
    EXPECT_TRUE(programNeedsWidgets(printerValue));
}

TEST(GuiHostTest, HeadlessScreenSize) {
    const struct {
        const char* setting;
        int w, h;
    } cases[] = {
        {nullptr, 1024, 768},  {"", 1024, 768},          {"1920x1080", 1920, 1080},
        {"800X600", 800, 600}, {"1x1", 1024, 768},       {"99999x99999", 1024, 768},
        {"abc", 1024, 768},    {"1280*1024", 1024, 768}, {"-800x600", 1024, 768},
    };
    for (const auto& c : cases) {
        const ScreenSize s = headlessScreen(c.setting);
        EXPECT_EQ(s.width, c.w) << (c.setting ? c.setting : "null");
        EXPECT_EQ(s.height, c.h) << (c.setting ? c.setting : "null");
    }
}

}  // namespace
}  // namespace orbek
