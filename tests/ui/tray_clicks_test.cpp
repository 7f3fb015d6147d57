// The button events of the tray icon's clicks.
#include "ui/tray_clicks.h"

#include <gtest/gtest.h>

namespace orbek {
namespace {

TEST(TrayClicks, EachClickIsHeardGoingDownAndUp) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(trayClickEvents(TrayClick::Left, false), (V{kTrayLeftDown, kTrayLeftUp}));
    EXPECT_EQ(trayClickEvents(TrayClick::LeftDouble, false), (V{kTrayLeftDouble, kTrayLeftUp}));
    EXPECT_EQ(trayClickEvents(TrayClick::Right, false), (V{kTrayRightDown, kTrayRightUp}));
    EXPECT_EQ(trayClickEvents(TrayClick::Right, true), (V{kTrayRightDouble, kTrayRightUp}));
    // The middle button is not the left one.
    EXPECT_TRUE(trayClickEvents(TrayClick::Middle, false).empty());
}

}  // namespace
}  // namespace orbek
