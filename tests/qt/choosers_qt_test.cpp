// The Qt folder form and the Qt status window on the offscreen platform: a refused path keeps
// the form open, and the status command drives the real window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/scripted_dialogs.h"
#include "qt/qt_test_app.h"
#include "support/test_support.h"
#include "ui/qt/folder_form.h"
#include "ui/qt/status_form.h"
#include "ui/ui_state.h"

namespace orbek {
namespace {

QApplication& app() { return test::qtTestApp(); }

// Types `path` into the open folder form and presses its OK button.
void confirmLater(int delayMs, const QString& path) {
    QTimer::singleShot(delayMs, [=] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = dynamic_cast<FolderForm*>(w);
            if (!form || !form->isVisible()) continue;
            form->findChild<QLineEdit*>()->setText(path);
            for (QPushButton* b : form->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&OK")) b->click();
        }
    });
}

TEST(FolderFormQt, RefusedPathKeepsTheFormOpen) {
    app();
    std::vector<std::string> checked;
    FolderRequest r;
    r.title = "Ordner";
    r.folder = "/tmp/";
    r.drive = "C:";
    r.drives = {"C:", "Z:"};
    r.accept = [&](std::string& p) {
        checked.push_back(p);
        return p == "/tmp/gut/";
    };
    ScriptedDialogs browser;
    FolderForm form(r, browser, nullptr);
    confirmLater(50, "/tmp/schlecht/");
    confirmLater(150, "/tmp/gut/");
    const InputResult res = form.run();
    EXPECT_EQ(res.answer, answer::Ok);
    EXPECT_EQ(res.text, "/tmp/gut/");
    EXPECT_EQ(checked, (std::vector<std::string>{"/tmp/schlecht/", "/tmp/gut/"}));
}

TEST(StatusWindowQt, CommandDrivesTheWindow) {
    app();
    test::RuntimeFixture f;
    QtStatusWindow window;
    f.rt->runStartSteps.push_back(
        [&](Runtime& rt) { rt.ui->status.window = [&](Runtime&) { return &window; }; });
    f.load("Status\tKopiere|P'150' C'Fortschritt'\n");
    f.run();
    ASSERT_TRUE(window.form());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.form()->status->text(), QStringLiteral("150 %"));
    EXPECT_EQ(window.form()->text->text(), QStringLiteral("Kopiere"));
    EXPECT_EQ(window.form()->windowTitle(), QStringLiteral("Fortschritt"));
    // The whole bar is drawn: its last pixel column before the right edge has the bar colour,
    // the first column too.
    const QImage& bar = window.form()->bar->image();
    ASSERT_FALSE(bar.isNull());
    EXPECT_EQ(bar.pixelColor(0, bar.height() / 2),
              bar.pixelColor(bar.width() - 2, bar.height() / 2));
    EXPECT_NE(bar.pixelColor(0, bar.height() / 2),
              window.form()->palette().color(QPalette::Window));
}

}  // namespace
}  // namespace orbek
