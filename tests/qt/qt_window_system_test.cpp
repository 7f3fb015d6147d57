// The Qt window system on the offscreen platform: windows and elements are real widgets that
// paint, and the lookups the other Qt-side services use find them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QWidget>

#include "qt/qt_test_app.h"
#include "ui/qt/display_window.h"
#include "ui/qt/qt_window_system.h"
#include "ui/units.h"

namespace orbek {
namespace {

// Each test gets a new QtWindowSystem, and SetUp makes sure the offscreen application exists.
class QtWindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override { test::qtTestApp(); }
    QtWindowSystem ws;
};

TEST_F(QtWindowSystemTest, WindowPaintsItsBackgroundAndElementsOverIt) {
    const int w = ws.createWindow("Haupt");
    ws.setOuterRect(w, {10, 10, 200, 100});
    // Colours here are written with red in the low byte, so 0x0000FF is painted as (255, 0, 0).
    ws.setProperty(w, "BackColor", PropertyValue::num(0x0000FF));  // red
    const int b = ws.createElement(w, ElementKind::Label);
    ws.setProperty(b, "Caption", PropertyValue::str("x"));
    ws.setProperty(b, "BackColor", PropertyValue::num(0xFF0000));  // blue
    // Element rectangles are given in millimetres; these are the pixel values 50, 20, 40 and 30
    // converted, so the label covers x 50 to 90 and y 20 to 50, and pixel (85, 45) lies inside it.
    ws.setElementRect(b, {pixelsToMm(50, 15), pixelsToMm(20, 15), pixelsToMm(40, 15),
                          pixelsToMm(30, 15)});
    ws.show(w);
    // Lets the window lay out and paint before it is grabbed.
    ws.settle();
    const QImage img = ws.window(w)->grab().toImage();
    ASSERT_EQ(img.size(), QSize(200, 100));
    // Pixel (5, 5) is outside the label, so it shows the window background.
    EXPECT_EQ(QColor(img.pixel(5, 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(85, 45)), QColor(0, 0, 255));
    // The drawing layer has the inner size and the background colour.
    DrawingLayer* layer = ws.drawingLayer(w);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->image().size(), QSize(200, 100));
    // pixelColor answers in the same low-byte-red order in which the colour was set.
    EXPECT_EQ(ws.pixelColor(w, 5, 5), 0x0000FF);
    ws.closeAll();
}

TEST_F(QtWindowSystemTest, WidgetLookupsFindWindowAndElement) {
    const int w = ws.createWindow("Haupt");
    const int box = ws.createElement(w, ElementKind::Picture);
    const int b = ws.createElement(w, ElementKind::Button);
    ws.setTag(b, "OK");
    // Placing the button in the picture makes the picture's widget its parent, which the check
    // below shows.
    ws.setContainer(b, box);
    QWidget* widget = ws.elementWidget(b);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(ws.windowOfWidget(widget), ws.window(w));
    ASSERT_NE(ws.elementOfWidget(widget), nullptr);
    EXPECT_EQ(ws.elementOfWidget(widget)->id, b);
    EXPECT_EQ(widget->parentWidget(), ws.elementWidget(box));
    // The name is found in any case: "HAUPT" finds the window made as "Haupt".
    EXPECT_EQ(ws.windowByName("HAUPT"), ws.window(w));
    EXPECT_NE(ws.drawingLayer(box), nullptr);
    // A picture has a drawing layer and a button has none.
    EXPECT_EQ(ws.drawingLayer(b), nullptr);
    ws.deleteElement(box);  // takes the button inside with it
    EXPECT_FALSE(ws.elementExists(b));
    ws.closeAll();
}

TEST_F(QtWindowSystemTest, ElementObserversHearCreationAndDeletion) {
    struct Log : ElementObserver {
        std::vector<std::pair<char, int>> seen;
        void elementCreated(int, int e) override { seen.push_back({'+', e}); }
        void elementDeleted(int, int e) override { seen.push_back({'-', e}); }
    } log;
    ws.addObserver(&log);
    const int w = ws.createWindow("");
    const int b = ws.createElement(w, ElementKind::Button);
    // A button that becomes a check box is a new widget: the old one is reported gone.
    ws.setProperty(b, "Style", PropertyValue::num(1));
    ws.closeAll();
    // The system outlives the local log, so the observer is removed before the log goes out of
    // scope.
    ws.removeObserver(&log);
    const std::vector<std::pair<char, int>> expected = {{'+', b}, {'-', b}, {'+', b}, {'-', b}};
    EXPECT_EQ(log.seen, expected);
}

TEST_F(QtWindowSystemTest, UserCloseAsksFirstAndCanBeRefused) {
    bool keepOpen = true;
    std::vector<int> closedHow;
    // Only user closes can be refused; a false result from beforeClose keeps the window.
    ws.beforeClose = [&](int, int how) { return how != closeby::User || !keepOpen; };
    ws.afterClose = [&](int, int how) { closedHow.push_back(how); };
    const int w = ws.createWindow("A");
    ws.show(w);
    // The refused close returns false, the window remains and afterClose is not called.
    EXPECT_FALSE(ws.close(w, closeby::User));
    EXPECT_TRUE(ws.windowExists(w));
    keepOpen = false;
    EXPECT_TRUE(ws.close(w, closeby::User));
    EXPECT_FALSE(ws.windowExists(w));
    // afterClose ran once, for the close that was allowed.
    EXPECT_EQ(closedHow, std::vector<int>{closeby::User});
}

TEST_F(QtWindowSystemTest, AbsurdGeometryIsClamped) {
    const int w = ws.createWindow("");
    // Values near the int limits and a negative height must come out as a width between 1 and 8192
    // and a height of at least 1.
    ws.setOuterRect(w, {-2000000000, 2000000000, 2000000000, -5});
    const PixelRect r = ws.outerRect(w);
    EXPECT_GE(r.w, 1);
    EXPECT_LE(r.w, 8192);
    EXPECT_GE(r.h, 1);
    const int e = ws.createElement(w, ElementKind::Text);
    // Millimetre values as large as 1e300 still give a widget no wider than 8192 pixels.
    ws.setElementRect(e, {1e300, -1e300, 1e12, 1e12});
    EXPECT_LE(ws.elementWidget(e)->width(), 8192);
    ws.closeAll();
}

}  // namespace
}  // namespace orbek
