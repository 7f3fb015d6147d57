// Script-made input on the offscreen platform: clicks reach the widget under the runtime's
// pointer, keys the focused widget of the active window, and a click activates its window.
#include "ui/qt/input_delivery.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>

#include "interp/host.h"
#include "qt/qt_test_app.h"
#include "support/test_support.h"
#include "ui/qt/key_map.h"
#include "ui/send_keys.h"
#include "ui/virtual_keys.h"

namespace orbek {
namespace {

// Each fixture calls this before it builds the runtime, so the offscreen application exists before
// any widget is made.
void ensureApp() { test::qtTestApp(); }

// A window with a button over a text field, at a known place on the screen.
struct TestWindow {
    // The three child widgets are made without a parent but are re-parented to this window by the
    // layout, so they are deleted with it.
    QWidget window;
    QPushButton* button = new QPushButton("OK");
    QLineEdit* edit = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    // Counts the button's clicked signals; a press without its release leaves it unchanged.
    int clicks = 0;

    explicit TestWindow(QPoint at) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(edit);
        layout->addWidget(second);
        // Each test places its windows at different screen spots, for example at x 0 and x 400, so
        // a global pointer position falls in exactly one window.
        window.setGeometry(at.x(), at.y(), 200, 150);
        // The lambda keeps `this`, which stays valid because the QWidget member makes TestWindow
        // impossible to copy.
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        // Lets the show and placement take effect before a test maps widget points to the screen.
        QApplication::processEvents();
    }
    // Gives global screen coordinates, the form movePointer expects.
    QPoint centre(QWidget* w) const { return w->mapToGlobal(w->rect().center()); }
};

struct Fixture {
    test::RecordingDialogs dialogs;
    QuietHost host;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<InputDelivery> input;
    Fixture() {
        ensureApp();
        rt = std::make_unique<Runtime>(dialogs, host);
        input = std::make_unique<InputDelivery>(*rt);
        input->connect();
    }
};

TEST(InputDelivery, ClickReachesTheButtonUnderThePointer) {
    Fixture f;
    TestWindow w(QPoint(100, 100));
    f.input->movePointer(w.centre(w.button));
    // Button 1 is pressed and released in one request; the result is true because a widget was
    // under the pointer.
    EXPECT_TRUE(f.input->click(1, true, true, {}));
    EXPECT_EQ(w.clicks, 1);
    // Press and release as two requests, as click kinds 17 and 33 give them.
    f.input->click(1, true, false, {});
    // A press alone does not complete a click.
    EXPECT_EQ(w.clicks, 1);
    // The release pairs with the earlier press, so the click is counted now.
    f.input->click(1, false, true, {});
    EXPECT_EQ(w.clicks, 2);
    // Beside the window nothing is hit.
    f.input->movePointer(QPoint(900, 700));
    // No window of this test covers (900, 700), so the click reports that nothing was hit.
    EXPECT_FALSE(f.input->click(1, true, true, {}));
    EXPECT_EQ(w.clicks, 2);
}

TEST(InputDelivery, ClickActivatesItsWindowAndFocusesTheField) {
    Fixture f;
    TestWindow a(QPoint(0, 0));
    TestWindow b(QPoint(400, 0));
    // Window b is made active first, so the test shows that the click moves activation to window
    // a.
    QApplication::setActiveWindow(&b.window);
    f.input->movePointer(a.centre(a.second));
    f.input->click(1, true, true, {});
    EXPECT_EQ(QApplication::activeWindow(), &a.window);
    EXPECT_EQ(QApplication::focusWidget(), a.second);
    // The shift prefix applies only to the next character, so "hallo" becomes "Hallo"; ENTER adds
    // nothing to a line edit.
    auto strokes = parseSendKeys("+hallo{ENTER}");
    ASSERT_TRUE(strokes);
    f.input->typeKeys(*strokes);
    EXPECT_EQ(a.second->text(), "Hallo");
    EXPECT_EQ(b.second->text(), "");
}

TEST(InputDelivery, TypedKeysFollowTheFocus) {
    Fixture f;
    TestWindow w(QPoint(50, 50));
    f.input->movePointer(w.centre(w.edit));
    f.input->click(1, true, true, {});
    // Trace: "ab" goes into edit, TAB moves focus to second, "c" is typed and BS removes it, "d! "
    // is typed, LEFT moves before the space and "x" goes there, giving "d!x ".
    auto strokes = parseSendKeys("ab{TAB}c{BS}d! {LEFT}x");
    ASSERT_TRUE(strokes);
    f.input->typeKeys(*strokes);
    EXPECT_EQ(w.edit->text(), "ab");
    EXPECT_EQ(w.second->text(), "d!x ");
}

TEST(InputDelivery, DoubleClickSelectsAWord) {
    Fixture f;
    TestWindow w(QPoint(10, 10));
    w.edit->setText("eins zwei");
    // Five pixels from the left edge lies inside the first word "eins".
    f.input->movePointer(w.edit->mapToGlobal(QPoint(5, w.edit->height() / 2)));
    // Kind 4 is the kind this test uses to produce a double click.
    f.input->click(4, true, true, {});
    EXPECT_EQ(w.edit->selectedText(), "eins");
}

TEST(KeyMap, VirtualKeysRoundTrip) {
    // Every key must map to a non-zero Qt key; the keypad flag that qtKeyOf sets is handed back as
    // the keypad modifier, so keypad keys return to the same virtual key.
    const int keys[] = {'A',          'Z',        '0',       '9',       vk::Return, vk::Tab,
                        vk::Back,     vk::Escape, vk::Left,  vk::F1,    vk::F16,    vk::Shift,
                        vk::Control,  vk::Menu,   96,        105,       vk::Add,    vk::Divide,
                        vk::OemComma, vk::OemAe,  vk::OemSz, vk::Delete};
    for (int key : keys) {
        bool keypad = false;
        const int qt = qtKeyOf(key, keypad);
        ASSERT_NE(qt, 0) << key;
        EXPECT_EQ(virtualKeyOf(qt, keypad ? Qt::KeypadModifier : Qt::NoModifier), key) << key;
    }
    // Shifted characters give the key they are typed with.
    EXPECT_EQ(virtualKeyOf(Qt::Key_Exclam, Qt::ShiftModifier), '1');
    // The keypad Enter maps to the same virtual key as the main Enter key.
    EXPECT_EQ(virtualKeyOf(Qt::Key_Enter, Qt::KeypadModifier), vk::Return);
}

}  // namespace
}  // namespace orbek
