// The Qt dialog driver on the offscreen platform: a real QMessageBox and QInputDialog are
// shown and answered by a timer that clicks like a user would.
#include "ui/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "qt/qt_test_app.h"
#include "support/test_support.h"
#include "ui/qt/qt_clipboard.h"
#include "ui/qt/qt_desktop.h"

namespace orbek {
namespace {

// Each test calls this first, so the offscreen application exists before a dialog is shown.
QApplication& app() { return test::qtTestApp(); }

// Clicks the button labelled `label` in the first visible message box.
void clickLater(const QString& label, QString* seenText = nullptr, QString* seenTitle = nullptr) {
    // The timer fires inside the modal loop of the dialog that the test then opens; the lambda
    // copies the pointers, and the strings they point to outlive it because the test waits in that
    // dialog.
    QTimer::singleShot(50, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            if (seenText) *seenText = box->text();
            if (seenTitle) *seenTitle = box->windowTitle();
            // Button texts are compared exactly, so the label must be the German text the driver
            // shows, such as "Wiederholen".
            for (QAbstractButton* b : box->buttons())
                if (b->text() == label) {
                    b->click();
                    // Returning after the first match makes sure only one button is clicked.
                    return;
                }
        }
    });
}

TEST(QtDialogs, MessageBoxShowsGermanButtonsAndReturnsTheClickedAnswer) {
    app();
    QtDialogs d;
    QString text, title;
    clickLater(QStringLiteral("Wiederholen"), &text, &title);
    // The title is given as single-byte text and the body with CRLF line breaks; the asserts below
    // check that the box shows "Fehler ä" and plain LF breaks.
    const int a = d.messageBox({"Fehler \xE4", "Zeile 1\r\nZeile 2", DialogIcon::Warning,
                                DialogButtons::AbortRetryIgnore, false});
    // The clicked German button is mapped back to the answer code Retry.
    EXPECT_EQ(a, answer::Retry);
    EXPECT_EQ(text, QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(title, QString::fromUtf8("Fehler ä"));

    clickLater(QStringLiteral("Nein"));
    EXPECT_EQ(d.messageBox({"", "?", DialogIcon::Question, DialogButtons::YesNoCancel, false}),
              answer::No);
}

TEST(QtDialogs, InputDialogReturnsTypedTextOrCancel) {
    app();
    QtDialogs d;
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QInputDialog*>(w); dlg && dlg->isVisible()) {
                // The UTF-8 text "Grüße" is put in as if typed; the result below holds its
                // single-byte form.
                dlg->setTextValue(QString::fromUtf8("Grüße"));
                dlg->accept();
            }
    });
    InputResult r = d.input({"Eingabe", "Name?", "vorgabe", true});
    EXPECT_EQ(r.answer, answer::Ok);
    // The literal is split because an 'e' right after \xDF would be read as another hex digit.
    EXPECT_EQ(r.text,
              "Gr\xFC\xDF"
              "e");

    // Rejecting the dialog stands for the user pressing Cancel.
    QTimer::singleShot(50, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QInputDialog*>(w); dlg && dlg->isVisible()) dlg->reject();
    });
    // A rejected dialog gives answer::Cancel.
    EXPECT_EQ(d.input({"Eingabe", "Name?", "", false}).answer, answer::Cancel);
}

}  // namespace
}  // namespace orbek

namespace orbek {
namespace {

TEST(QtDesktop, ClipboardReachesScriptsBothWays) {
    app();
    test::RuntimeFixture f;
    // Both the desktop and the clipboard services are connected before the script runs.
    connectDesktop(*f.rt);
    connectClipboard(*f.rt);
    // Setting CLIPBOARD writes to the system clipboard, and reading it back in the message gives
    // the single-byte text.
    f.load(
        "Variable\tCLIPBOARD=Gr\xC3\xBC\xC3\x9F"
        "e aus Orbek\nMeldung\t[CLIPBOARD]|N\n");
    f.run();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].box.text,
              "Gr\xFC\xDF"
              "e aus Orbek");
    // The system clipboard holds the Unicode form of the same text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Grüße aus Orbek"));
    // After connectDesktop the built-ins can list font families.
    EXPECT_FALSE(f.rt->builtins.fontFamilies().empty());
}

}  // namespace
}  // namespace orbek

namespace orbek {
namespace {

// A registered format is UTF-16LE text without a NUL under its MIME type, beside the
// clipboard's other formats; reading cuts at the first NUL that another program may have left.
TEST(QtClipboard, FormatsAreUtf16BesideTheOtherData) {
    // Each test calls this first, so the offscreen application exists before the clipboard is
    // used.
    app();
    test::RuntimeFixture f;
    connectClipboard(*f.rt);
    f.load(
        "Variable\tCLIPBOARD=Text\n"
        "Variable\tCLIPBOARD Mein Format=abc\n");
    f.run();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The format name "Mein Format" appears in lower case in the MIME type, and "abc" is stored as
    // six UTF-16LE bytes with no closing NUL.
    EXPECT_EQ(data->data("application/x-orbek-mein format"), QByteArray("a\0b\0c\0", 6));
    // Writing the custom format left the plain text from the first line in place.
    EXPECT_EQ(data->text(), "Text");

    // setMimeData below takes ownership of this object, so it is not deleted here.
    auto* other = new QMimeData;
    // The third UTF-16 unit is NUL, so reading stops after "xy" and the trailing "z" is dropped.
    other->setData("application/x-orbek-fremd", QByteArray("x\0y\0\0\0z\0", 8));
    other->setData("application/x-orbek-leer", QByteArray());
    QGuiApplication::clipboard()->setMimeData(other);
    // A second runtime reads what the clipboard holds, as if another program had put it there.
    test::RuntimeFixture g;
    connectClipboard(*g.rt);
    // "Fremd" and "leer" are written with a capital letter or none at all, yet they are found
    // under the lower-case MIME types set above.
    g.load("Meldung\t[CLIPBOARD Fremd]/[CLIPBOARDNICHTLEER leer]/[CLIPBOARD leer]/|N\n");
    g.run();
    ASSERT_EQ(g.dialogs.shown.size(), 1u);
    // The empty "leer" format yields -1 from CLIPBOARDNICHTLEER and an empty text from CLIPBOARD.
    EXPECT_EQ(g.dialogs.shown[0].box.text, "xy/-1//");
}

}  // namespace
}  // namespace orbek
