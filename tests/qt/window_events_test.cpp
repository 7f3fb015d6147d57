// The event layer on the offscreen platform: widgets marked as display windows and elements by
// a small test model, a waiting script whose labels log what ran, and input made by the
// runtime's own input delivery.
#include "ui/qt/window_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <cstdlib>
#include <memory>

#include "base/cp1252.h"
#include "interp/run_script.h"
#include "qt/qt_test_app.h"
#include "script/script_reader.h"
#include "support/test_support.h"
#include "ui/qt/input_delivery.h"
#include "ui/qt/qt_host.h"
#include "ui/qt/qt_text.h"
#include "ui/send_keys.h"
#include "ui/ui_state.h"
#include "vars/variables.h"

namespace orbek {
namespace {

// Each fixture calls this first, so the offscreen application exists before windows are made.
void ensureApp() { test::qtTestApp(); }

// Windows carry their name in the property "win", elements their id in "id" and their role in
// "role"; "marks" holds the text-field marks Z, M, N.
class TestModel : public WindowEventModel {
  public:
    // The display window is the top-level window of `w`, and only if it carries "win"; widgets in
    // unmarked windows belong to none.
    QWidget* displayWindowOf(const QWidget* w) const override {
        QWidget* top = w ? w->window() : nullptr;
        return top && top->property("win").isValid() ? top : nullptr;
    }
    std::string windowName(const QWidget* window) const override {
        return fromQt(window->property("win").toString());
    }
    std::optional<ElementRef> elementOf(const QWidget* w) const override {
        // Walks from the widget up through its parents and stops at the window, so a child of an
        // element resolves to the nearest marked ancestor and the window itself is never an
        // element.
        for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
            // Unmarked widgets, such as inner parts of an element, are passed over.
            if (!p->property("id").isValid()) continue;
            ElementRef e;
            // ElementRef holds a non-const widget, while this lookup gets a const one.
            e.widget = const_cast<QWidget*>(p);
            e.id = fromQt(p->property("id").toString());
            // element() stores the role as an int, and it is cast back here.
            e.role = static_cast<ElementRole>(p->property("role").toInt());
            const QString marks = p->property("marks").toString();
            e.digitsOnly = marks.contains('Z');
            e.multiLine = marks.contains('M');
            e.selectAll = marks.contains('N');
            // In this model only text fields accept drops, which the drop test relies on.
            e.acceptsDrops = e.role == ElementRole::TextField;
            return e;
        }
        return std::nullopt;
    }
    // The id is kept on the window, so ClicksFindTheirLabels can read back which button was
    // clicked.
    void setButtonId(QWidget* window, const std::string& id) override {
        window->setProperty("buttonId", toQt(id));
    }
    void makeCurrent(QWidget* window) override { current = window; }
    // Read from the "moveDirect" property that MoveDirectDragsTheWindow sets.
    bool moveDirect(const QWidget* window) const override {
        return window->property("moveDirect").toBool();
    }
    // The selection flag lives in "select" and is written by setSelectionEnabled.
    bool selectionEnabled(const QWidget* window) const override {
        return window->property("select").toBool();
    }
    void setSelectionEnabled(QWidget* window, bool on) override {
        window->setProperty("select", on);
    }
    QWidget* currentWindow() const override { return current; }
    // Searches only marked top-level widgets and compares names exactly.
    QWidget* findWindow(const std::string& name) const override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->property("win").isValid() && windowName(w) == name) return w;
        return nullptr;
    }
    // Stays null until the event layer calls makeCurrent.
    QWidget* current = nullptr;
};

template <class W>
W* element(QWidget* window, const char* id, ElementRole role, QRect at, const char* marks = "") {
    // The new widget gets the window as its parent, so the window deletes it and `at` is in window
    // coordinates.
    auto* w = new W(window);
    w->setProperty("id", id);
    w->setProperty("role", static_cast<int>(role));
    w->setProperty("marks", marks);
    w->setGeometry(at);
    return w;
}

// A runtime that waits endlessly in a script with the given labels; each label appends its
// mark to the variable `log`.
struct Fixture {
    test::RecordingDialogs dialogs;
    QtHost host;
    std::unique_ptr<Runtime> rt;
    TestModel model;
    std::unique_ptr<InputDelivery> input;
    std::unique_ptr<WindowEvents> events;
    // Declared last, so the windows are destroyed first, before the event layer, the input
    // delivery and the runtime they report to.
    std::vector<std::unique_ptr<QWidget>> windows;

    explicit Fixture(const std::string& labels) {
        ensureApp();
        // The runtime is made after ensureApp, and input and events are built on it in that order.
        rt = std::make_unique<Runtime>(dialogs, host);
        input = std::make_unique<InputDelivery>(*rt);
        input->connect();
        events = std::make_unique<WindowEvents>(*rt, model);
        ScriptHeader h;
        ScriptReadResult r = parseScriptText(
            test::compiled("^Test\nVariable\tlog=\nVariable\tn=0\nWarten\tE\n" + labels), 0, h,
            rt->decoders);
        rt->program.lines = std::move(r.lines);
        // Returns once the script waits, and the test then goes on with the runtime ready for
        // events.
        RunScript(*rt, 0, runmode::Main);
    }
    QWidget* window(const char* name, QRect at) {
        // The fixture owns each window through this vector.
        windows.push_back(std::make_unique<QWidget>());
        QWidget* w = windows.back().get();
        // The "win" property marks the widget as a display window for TestModel.
        w->setProperty("win", name);
        w->setGeometry(at);
        return w;
    }
    void show(QWidget* w) {
        w->show();
        // The window is made active before events are processed, so typed keys reach it.
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    // Turns a point local to `w` into the global position movePointer takes.
    void at(QWidget* w, QPoint local) { input->movePointer(w->mapToGlobal(local)); }
    // Presses and releases in one request, like a full click.
    void click(int button = 1) { input->click(button, true, true, {}); }
    void type(const char* keys) {
        const auto strokes = parseSendKeys(keys);
        ASSERT_TRUE(strokes) << keys;
        input->typeKeys(*strokes);
    }
    std::string log() { return GetVar(*rt, "log"); }
    // Lets deferred events run.
    void settle(int ms) {
        // Processes events, waiting up to 5 ms each time, until `ms` milliseconds have passed on
        // the host clock.
        const std::int64_t until = host.nowMs() + ms;
        while (host.nowMs() < until) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
};

// A label that appends `mark` to the log.
std::string logs(const std::string& label, const std::string& mark) {
    // For example, logs("X", "a") gives a label X that appends "a" to `log` and returns.
    return "Marke\t" + label + "\nVariable\tlog=[log]" + mark + "\nZurueck\n";
}

// Each case states which labels exist, what is clicked and the log those labels must leave.
TEST(WindowEvents, ClicksFindTheirLabels) {
    struct Case {
        const char* what;
        std::string labels;
        const char* target;  // "button", "label" or "background"
        const char* log;
    };
    // In the first case both the generic label and the one for window "Haupt" exist, and only the
    // named one runs; in the third the element's own label L runs last, after down and up.
    const Case cases[] = {
        {"the named window's label wins",
         logs("Anzeige_Element_OK_Klick", "g") + logs("Anzeige(Haupt)_Element_OK_Klick", "h"),
         "button", "h"},
        {"the generic element label catches the button", logs("Anzeige_Element_Klick", "e"),
         "button", "e"},
        {"a label is clicked on release after down and up",
         logs("Anzeige_Element_Rundbogen_links", "d") +
             logs("Anzeige_Element_Maustaste_oben", "u") + logs("Anzeige_Element_L", "k"),
         "label", "duk"},
        {"the background: down, up, then the click",
         logs("Anzeige_Rundbogen_links", "d") + logs("Anzeige_Maustaste_oben", "u") +
             logs("Anzeige(Haupt)_Klick", "k"),
         "background", "duk"},
    };
    // A new fixture for each case keeps logs and labels from mixing.
    for (const Case& c : cases) {
        Fixture f(c.labels);
        // The background point (200, 150) lies outside both elements: the button covers 10 to 90
        // by 10 to 40 and the label 10 to 90 by 60 to 90.
        QWidget* w = f.window("Haupt", {100, 100, 300, 200});
        auto* button = element<QPushButton>(w, "OK", ElementRole::Button, {10, 10, 80, 30});
        auto* label = element<QLabel>(w, "L", ElementRole::Label, {10, 60, 80, 30});
        label->setText("Text");
        f.show(w);
        const std::string target = c.target;
        if (target == "button")
            f.at(button, {5, 5});
        else if (target == "label")
            f.at(label, {5, 5});
        else
            f.at(w, {200, 150});
        f.click();
        EXPECT_EQ(f.log(), c.log) << c.what;
        if (target == "button") {
            // A click on the button stores its id on the window through setButtonId.
            EXPECT_EQ(w->property("buttonId").toString(), "OK") << c.what;
        }
    }
}

// Trace: the click runs Anzeige_Klick, which logs "k", sets n to 1 because n was 0, runs the
// Mauszeiger step and logs "K"; the double-click label then adds "2", and n=1 keeps the routine
// from clicking a second time.
TEST(WindowEvents, QueuedDoubleClickRunsAfterTheClickRoutine) {
    // The click routine double-clicks the window itself: its own click does not start again
    // while it runs, and the double click waits until it has returned.
    Fixture f(
        "Marke\tAnzeige_Klick\nVariable\tlog=[log]k\nWenn\t[n]=0\nVariable\tn=1\n"
        "Mauszeiger\tAS T'4'\nEndeWenn\nVariable\tlog=[log]K\nZurueck\n" +
        logs("Anzeige_DoppelKlick", "2"));
    QWidget* w = f.window("", {0, 0, 200, 200});
    f.show(w);
    f.at(w, {50, 50});
    f.click();
    // The double click's "2" comes only after the routine's closing "K".
    EXPECT_EQ(f.log(), "kK2");
}

TEST(WindowEvents, KeysRunNumberedThenPlainLabels) {
    // Trace: 'a' down has no numbered label and runs the plain one ("t"); 'a' up runs Oben_65
    // ("^"); Enter down runs the numbered 13 label ("E") instead of the plain one.
    Fixture f(logs("Anzeige_Taste_Unten_13", "E") + logs("Anzeige_Taste_Unten", "t") +
              logs("Anzeige_Taste_Oben_65", "^"));
    QWidget* w = f.window("", {0, 0, 300, 200});
    // The "M" mark makes it multi-line, yet a QLineEdit still takes no line break, so Enter leaves
    // "a".
    auto* edit = element<QLineEdit>(w, "T", ElementRole::TextField, {10, 10, 200, 25}, "M");
    f.show(w);
    f.at(edit, {5, 5});
    f.click();
    f.type("a{ENTER}");
    // a: down (plain), up (numbered 65); Enter: down (numbered).
    EXPECT_EQ(f.log(), "t^E");
    EXPECT_EQ(edit->text(), "a");  // keys typed in the field reach it after the window saw them
    // The last key pressed was Enter, code 13.
    EXPECT_EQ(f.rt->ui->lastKeyCode, 13);
}

TEST(WindowEvents, TextFieldRules) {
    struct Case {
        const char* what;
        const char* marks;
        const char* keys;
        const char* text;
    };
    // Trace for the first case: a digits field keeps digits, the comma, the minus and the colon
    // and drops "a" and "b", so "1a2,5-b:" becomes "12,5-:".
    const Case cases[] = {
        {"a digits field refuses letters", "Z", "1a2,5-b:", "12,5-:"},
        {"a single-line field drops Enter", "", "ab{ENTER}c", "abc"},
        {"a multi-line field keeps Enter", "M", "ab{ENTER}c", "ab\nc"},
        {"a digits field takes Backspace", "Z", "12{BS}3", "13"},
    };
    for (const Case& c : cases) {
        // No labels, since only the field's text is checked.
        Fixture f("");
        QWidget* w = f.window("", {0, 0, 300, 200});
        auto* edit =
            element<QPlainTextEdit>(w, "T", ElementRole::TextField, {10, 10, 200, 80}, c.marks);
        f.show(w);
        f.at(edit, {5, 5});
        f.click();
        f.type(c.keys);
        EXPECT_EQ(edit->toPlainText(), c.text) << c.what;
    }
}

TEST(WindowEvents, ChangedOnlyForTheUsersTyping) {
    // The label names are given as UTF-8 bytes for "Verändert".
    Fixture f(logs("Anzeige_Element_T_Ver\xC3\xA4ndert", "v") +
              logs("Anzeige_Element_P_Ver\xC3\xA4ndert", "p"));
    QWidget* w = f.window("", {0, 0, 300, 200});
    auto* line = element<QLineEdit>(w, "T", ElementRole::TextField, {10, 10, 200, 25});
    auto* plain = element<QPlainTextEdit>(w, "P", ElementRole::TextField, {10, 50, 200, 80});
    f.show(w);
    line->setText("vom Skript");
    plain->setPlainText("vom Skript");
    // Text set by code, not by typing, runs no Verändert label.
    EXPECT_EQ(f.log(), "");
    f.at(line, {5, 5});
    f.click();
    f.type("x");
    f.at(plain, {5, 5});
    f.click();
    f.type("y");
    // One mark for each field, in the order the user typed into them.
    EXPECT_EQ(f.log(), "vp");
}

// A move inside A gives no second enter; moving to B gives A's leave before B's enter, and the
// background gives B's leave.
TEST(WindowEvents, HoverLeavesBeforeItEnters) {
    Fixture f(logs("Anzeige_Element_A_MausEintritt", "A+") +
              logs("Anzeige_Element_A_MausAustritt", "A-") +
              logs("Anzeige_Element_B_MausEintritt", "B+") +
              logs("Anzeige_Element_B_MausAustritt", "B-"));
    QWidget* w = f.window("", {0, 0, 300, 200});
    auto* a = element<QLabel>(w, "A", ElementRole::Label, {10, 10, 50, 50});
    auto* b = element<QLabel>(w, "B", ElementRole::Label, {60, 10, 50, 50});
    f.show(w);
    f.at(a, {5, 5});
    f.at(a, {6, 6});
    f.at(b, {5, 5});
    f.at(w, {250, 150});
    EXPECT_EQ(f.log(), "A+A-B+B-");
}

TEST(WindowEvents, RubberBandReportsMillimetres) {
    Fixture f(logs("Anzeige_Auswahl_Start", "s") + logs("Anzeige_Auswahl_Ende", "e") +
              logs("Anzeige_Rundbogen_links", "d"));
    QWidget* w = f.window("", {0, 0, 400, 300});
    f.show(w);
    // Selection mode turns a drag on the window into a rubber band.
    f.events->setSelectionMode(w, true);
    // 10 mm at 96 dpi is about 37.8 pixels, so 38 is used.
    f.at(w, {38, 38});  // 10 mm, 10 mm at 96 dpi
    f.input->click(1, true, false, {});
    f.at(w, {113, 76});  // 75 and 38 pixels further
    f.input->click(1, false, true, {});
    // The Rundbogen_links label exists but does not run: button events are held back while
    // selecting.
    EXPECT_EQ(f.log(), "se");  // no button events while selecting
    // 38 pixels are 38 × 25.4 / 96 = 10.054166… mm, written with a decimal comma and six places;
    // the width is 75 × 25.4 / 96 = 19.84375.
    EXPECT_EQ(GetVar(*f.rt, "Anzeige.Auswahl_X"), "10,054167");
    EXPECT_EQ(GetVar(*f.rt, "Anzeige.Auswahl_Breite"), "19,84375");
    EXPECT_EQ(GetVar(*f.rt, "Anzeige.Auswahl_H\xF6he"), "10,054167");
}

TEST(WindowEvents, DroppedFilesPassTheMask) {
    struct Case {
        const char* mask;
        QList<QUrl> urls;
        const char* log;
        const char* first;
    };
    // The mask matches in any case (*.TXT against a.txt); case 2 puts the non-matching file first
    // and nothing runs, even though a.txt follows; an empty mask lets nothing through.
    const Case cases[] = {
        {"*.TXT",
         {QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b.bmp")},
         "dD",
         "/tmp/a.txt"},
        {"*.TXT", {QUrl::fromLocalFile("/tmp/b.bmp"), QUrl::fromLocalFile("/tmp/a.txt")}, "", ""},
        {"", {QUrl::fromLocalFile("/tmp/a.txt")}, "", ""},
    };
    for (const Case& c : cases) {
        Fixture f(logs("Anzeige_Element_T_Drag", "d") + logs("Anzeige_Element_T_Drop", "D"));
        SetVar(*f.rt, "DropDateiMaske", c.mask);
        QWidget* w = f.window("", {0, 0, 300, 200});
        auto* edit = element<QLineEdit>(w, "T", ElementRole::TextField, {10, 10, 200, 25});
        f.show(w);
        // A stack object is enough: both events are delivered before the loop body ends.
        QMimeData data;
        data.setUrls(c.urls);
        // As a real drag: the enter event decides whether the field is a drop target at all.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the enter event decides acceptance before the drop is
        // sent.
        QCoreApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &drop);
        // The routines run once the platform is done with the events.
        QCoreApplication::processEvents();
        EXPECT_EQ(f.log(), c.log) << c.mask;
        EXPECT_EQ(GetVar(*f.rt, "DropDateiname"), c.first) << c.mask;
        // Accepted or not, the file names never reach the field's text.
        EXPECT_EQ(edit->text(), "") << c.mask;  // the field does not take the file names as text
    }
}

// Press at (20, 20), move to (50, 40) and release: the window must follow by (30, 20).
TEST(WindowEvents, MoveDirectDragsTheWindow) {
    Fixture f("");
    QWidget* w = f.window("", {100, 100, 200, 150});
    w->setProperty("moveDirect", true);
    f.show(w);
    // Taken after showing, so the expected position is relative to where the window really is.
    const QPoint start = w->pos();
    f.at(w, {20, 20});
    f.input->click(1, true, false, {});
    f.at(w, {50, 40});
    f.input->click(1, false, true, {});
    EXPECT_EQ(w->pos(), start + QPoint(30, 20));
}

TEST(WindowEvents, ResizeIsDeferredToTheLastStep) {
    Fixture f(
        logs("Anzeige_Gr\xC3\xB6\xC3\x9F"
             "e",
             "g"));
    QWidget* w = f.window("", {0, 0, 200, 150});
    f.show(w);
    // Five resizes in a row, with no event processing in between.
    for (int i = 1; i <= 5; ++i) w->resize(200 + i * 10, 150);
    QApplication::processEvents();
    // The label has not run yet, although the resize events have been processed.
    EXPECT_EQ(f.log(), "");
    f.settle(80);
    // One "g" for the whole burst: only the last step runs the label, after the delay.
    EXPECT_EQ(f.log(), "g");
}

}  // namespace
}  // namespace orbek
