// The folder form.
#include "ui/qt/folder_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/drive_table.h"
#include "platform/win_path.h"
#include "ui/chooser_texts.h"
#include "ui/qt/qt_text.h"

namespace orbek {

namespace {
// The form's size: 4845 x 5175 twips at 15 twips per pixel.
constexpr int kWidthPx = 323, kHeightPx = 345;

QString linuxFolderOf(const std::string& scriptFolder) {
    std::string n = nativePath(scriptFolder);
    while (n.size() > 1 && n.back() == '/') n.pop_back();
    return QString::fromStdString(n);
}
}  // namespace

FolderForm::FolderForm(const FolderRequest& r, Dialogs& dialogs, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      request_(r),
      dialogs_(dialogs) {
    setWindowTitle(toQt(r.title));
    setFixedSize(kWidthPx, kHeightPx);
    auto* prompt = new QLabel(toQt(r.prompt), this);
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);

    drives_ = new QComboBox(this);
    for (const std::string& d : r.drives) drives_->addItem(toQt(d));
    auto* browseButton = new QToolButton(this);
    browseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browseButton->setToolTip(toQt(kBrowseTip.view()));

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    tree_ = new QTreeView(this);
    tree_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
    tree_->header()->hide();

    auto* pathLabel = new QLabel(toQt(kFolderLabel.view()), this);
    path_ = new QLineEdit(this);
    auto* ok = new QPushButton(QStringLiteral("&") + toQt(answerText(answer::Ok)), this);
    auto* cancel = new QPushButton(QStringLiteral("&") + toQt(answerText(answer::Cancel)), this);
    ok->setDefault(true);

    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(drives_, 1);
    driveRow->addWidget(browseButton);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(driveRow);
    layout->addWidget(tree_, 1);
    layout->addWidget(pathLabel);
    layout->addWidget(path_);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browseButton, &QToolButton::clicked, this, [this] { browse(); });
    connect(drives_, &QComboBox::activated, this, [this](int i) { driveChosen(i); });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { folderChosen(); });
    // The model reads a folder in the background and sorts it afterwards: rows that arrive
    // beside the shown folder, or a new order, move it, so it is scrolled into view again once
    // they are laid out. Rows arriving in other folders scroll nothing.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (shownFolder_.isValid() && parent == shownFolder_.parent()) scrollSoon();
    });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { scrollSoon(); });

    // The drive list shows the default drive; the tree its folders; the path field the
    // default folder with the proposed sub-folder.
    const int driveIndex = drives_->findText(toQt(r.drive), Qt::MatchFixedString);
    drives_->setCurrentIndex(driveIndex);
    const QString start = linuxFolderOf(r.folder);
    const QString root =
        driveIndex >= 0 ? QString::fromStdString(driveFolder(r.drive)) : QStringLiteral("/");
    if (start.startsWith(root)) {
        tree_->setRootIndex(model_->setRootPath(root));
    } else {
        // A Linux path outside every drive folder: the tree shows the whole file system.
        drives_->setCurrentIndex(drives_->findText(QStringLiteral("Z:"), Qt::MatchFixedString));
        tree_->setRootIndex(model_->setRootPath(QStringLiteral("/")));
    }
    showFolder(start);
    path_->setText(toQt(folderFieldText(r)));
    path_->selectAll();
    path_->setFocus();
}

void FolderForm::showFolder(const QString& linuxFolder) {
    const QModelIndex i = model_->index(linuxFolder);
    if (!i.isValid()) return;
    tree_->setCurrentIndex(i);
    tree_->scrollTo(i);
    // The model reads folders in the background: the rows above the folder are not there yet,
    // so it is scrolled into view again as they arrive and once the form is shown.
    shownFolder_ = QPersistentModelIndex(i);
}

void FolderForm::scrollSoon() {
    if (scrollPending_) return;
    scrollPending_ = true;
    QTimer::singleShot(0, this, [this] {
        scrollPending_ = false;
        scrollToShownFolder();
    });
}

void FolderForm::scrollToShownFolder() {
    if (shownFolder_.isValid() && tree_->currentIndex() == QModelIndex(shownFolder_))
        tree_->scrollTo(shownFolder_, QAbstractItemView::PositionAtCenter);
}

void FolderForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    scrollToShownFolder();
}

void FolderForm::driveChosen(int index) {
    if (index < 0) return;
    const QString root = QString::fromStdString(driveFolder(fromQt(drives_->itemText(index))));
    if (!QDir(root).exists()) return;  // a drive that is not there is ignored
    tree_->setRootIndex(model_->setRootPath(root));
    showFolder(root);
    folderChosen();
}

// Browsing refills the path field: the folder and the proposed sub-folder.
void FolderForm::folderChosen() {
    const QString linux = model_->filePath(tree_->currentIndex());
    if (linux.isEmpty()) return;
    FolderRequest shown;
    shown.folder = drivePathFromNative(linux.toStdString());
    shown.subFolder = request_.subFolder;
    path_->setText(toQt(folderFieldText(shown)));
}

void FolderForm::browse() {
    BrowseRequest b{request_.prompt,
                    drivePathFromNative(model_->filePath(tree_->currentIndex()).toStdString())};
    const InputResult chosen = dialogs_.browseFolder(b);
    if (chosen.answer != answer::Ok || chosen.text.empty()) return;
    const QString linux = linuxFolderOf(chosen.text);
    const std::string shown = drivePathFromNative(linux.toStdString());
    if (shown.size() > 1 && shown[1] == ':') {
        const int d = drives_->findText(toQt(shown.substr(0, 2)), Qt::MatchFixedString);
        if (d >= 0) drives_->setCurrentIndex(d);
        tree_->setRootIndex(
            model_->setRootPath(QString::fromStdString(driveFolder(shown.substr(0, 2)))));
    } else {
        tree_->setRootIndex(model_->setRootPath(QStringLiteral("/")));
    }
    showFolder(linux);
    folderChosen();
}

void FolderForm::confirm() {
    std::string path = fromQt(path_->text());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool valid = !request_.accept || request_.accept(path);
    QApplication::restoreOverrideCursor();
    if (!valid) {
        path_->setFocus();
        path_->selectAll();
        return;
    }
    result_ = path;
    accept();
}

InputResult FolderForm::run() {
    if (exec() != QDialog::Accepted) return {answer::Cancel, {}};
    return {answer::Ok, result_};
}

}  // namespace orbek
