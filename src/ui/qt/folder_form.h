// The runtime's folder form: a prompt, a drive list, a folder tree, the path field, OK, Cancel
// and a button that opens the folder browser.
#pragma once

#include <QDialog>
#include <QPersistentModelIndex>

#include "platform/dialogs.h"

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace orbek {

class FolderForm : public QDialog {
  public:
    FolderForm(const FolderRequest& request, Dialogs& dialogs, QWidget* owner);
    // Shows the form modally; Ok with the accepted path, or Cancel.
    InputResult run();

  private:
    void showFolder(const QString& linuxFolder);  // the tree's current folder and the path field
    // Scrolls the folder last shown into view while it is still the current one.
    void scrollToShownFolder();
    void scrollSoon();  // scrollToShownFolder once the events now waiting have run
    void showEvent(QShowEvent* e) override;
    void driveChosen(int index);
    void folderChosen();
    void browse();
    void confirm();

    const FolderRequest& request_;
    Dialogs& dialogs_;
    QComboBox* drives_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QLineEdit* path_ = nullptr;
    QPersistentModelIndex shownFolder_;
    bool scrollPending_ = false;
    std::string result_;
};

}  // namespace orbek
