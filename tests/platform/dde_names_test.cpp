// Bus names of DDE servers: letter case ignored, encoding reversible, limits kept.
#include "platform/dde_names.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace orbek {
namespace {

using test::cp;

TEST(DdeNames, EncodingIsCaseBlindAndReversible) {
    struct Case {
        const char* app;
        const char* topic;
        const char* bus;
        const char* path;
    } cases[] = {
        {"orbek", "Orbek", "org.orbek.Dde.AORBEK.TORBEK", "/org/orbek/Dde/AORBEK/TORBEK"},
        {"ORBEK", "Zähler", "org.orbek.Dde.AORBEK.TZ_C4HLER", "/org/orbek/Dde/AORBEK/TZ_C4HLER"},
        {"mein prog", "a_b.c", "org.orbek.Dde.AMEIN_20PROG.TA_5FB_2EC",
         "/org/orbek/Dde/AMEIN_20PROG/TA_5FB_2EC"},
        {"1x", "", "org.orbek.Dde.A1X.T", "/org/orbek/Dde/A1X/T"},
        {"x", ".T", "org.orbek.Dde.AX.T_2ET", "/org/orbek/Dde/AX/T_2ET"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ddeBusName(cp(c.app), cp(c.topic)), c.bus) << c.app;
        EXPECT_EQ(ddeObjectPath(cp(c.app), cp(c.topic)), c.path) << c.app;
        std::string app, topic;
        ASSERT_TRUE(ddeParseBusName(c.bus, app, topic)) << c.bus;
        std::string upApp = cp(c.app), upTopic = cp(c.topic);
        EXPECT_EQ(ddeBusName(app, topic), c.bus);
        EXPECT_EQ(app.size(), upApp.size());
        EXPECT_EQ(topic.size(), upTopic.size());
    }
    EXPECT_EQ(ddeBusName(std::string(300, 'x'), "t"), "");  // longer than the bus allows
}

TEST(DdeNames, ForeignFormsAreNotDecoded) {
    std::string app, topic;
    for (const char* bad :
         {"org.other.Dde.AX.TY", "org.orbek.Dde.AX", "org.orbek.Dde.Ax.TY", "org.orbek.Dde.AX.T_4",
          "org.orbek.Dde.AX.T_41",  // "A" is never escaped
          "org.orbek.Dde.AX.T_6A", "org.orbek.Dde.AX.T_ZZ"})
        EXPECT_FALSE(ddeParseBusName(bad, app, topic)) << bad;
}

}  // namespace
}  // namespace orbek
