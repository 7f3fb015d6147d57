// The folder form on the offscreen platform: the preselected folder is in view once the tree
// has read its neighbours, also when it sits far down a long folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QTreeView>
#include <cstdio>
#include <string>

#include "platform/scripted_dialogs.h"
#include "qt/qt_test_app.h"
#include "support/test_support.h"
#include "ui/qt/folder_form.h"

namespace orbek {
namespace {

TEST(FolderFormQt, ThePreselectedFolderIsScrolledIntoView) {
    test::qtTestApp();
    test::TempDir dir;
    char name[8];
    for (int i = 0; i < 80; ++i) {
        std::snprintf(name, sizeof name, "d%02d", i);
        ASSERT_EQ(::mkdir(dir.file(name).c_str(), 0755), 0);
    }
    FolderRequest r;
    r.title = "Ordner";
    r.folder = dir.file("d77") + "/";
    r.drive = "C:";
    r.drives = {"C:", "Z:"};
    ScriptedDialogs browser;
    FolderForm form(r, browser, nullptr);
    form.show();
    auto* tree = form.findChild<QTreeView*>();
    auto* model = form.findChild<QFileSystemModel*>();
    ASSERT_TRUE(tree && model);
    // The model reads the folders in the background: wait until all 80 are there.
    const QModelIndex parent = model->index(QString::fromStdString(dir.path()));
    QElapsedTimer waited;
    waited.start();
    while (model->rowCount(parent) < 80 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(model->rowCount(parent), 80);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    const QModelIndex current = tree->currentIndex();
    EXPECT_EQ(model->fileName(current), QStringLiteral("d77"));
    const QRect shown = tree->visualRect(current);
    EXPECT_TRUE(tree->viewport()->rect().contains(shown))
        << shown.y() << " outside 0.." << tree->viewport()->height();
}

}  // namespace
}  // namespace orbek
