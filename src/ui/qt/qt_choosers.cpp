// The Qt choosers: file, folder browser, font and colour through Qt's own dialogs; the folder
// and group forms of the runtime.
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include "platform/drive_table.h"
#include "platform/win_path.h"
#include "ui/file_choice.h"
#include "ui/font_choice.h"
#include "ui/qt/folder_form.h"
#include "ui/qt/group_form.h"
#include "ui/qt/qt_dialogs.h"
#include "ui/qt/qt_text.h"

namespace orbek {

namespace {

// Dialogs belong to the program's active window, if it has one.
QWidget* owner() { return QApplication::activeWindow(); }

// An empty script folder stands for the current folder, and the path is turned into the platform's
// native form because Qt's dialogs work with native paths.
QString nativeFolder(const std::string& scriptFolder) {
    return QString::fromStdString(
        nativePath(scriptFolder.empty() ? currentFolder() : scriptFolder));
}

// Paths that Qt hands back are native; scripts get them in drive path form.
std::string scriptPath(const QString& native) { return drivePathFromNative(native.toStdString()); }

// "Bilder (*.bmp *.gif)": Qt separates patterns by blanks.
QString qtFilter(const std::pair<std::string, std::string>& f) {
    QString patterns = toQt(f.second);
    // Scripts separate patterns with semicolons, and simplified() then collapses runs of blanks,
    // so {"Bilder", "*.bmp; *.gif"} becomes "Bilder (*.bmp *.gif)".
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return toQt(f.first) + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
}

}  // namespace

InputResult QtDialogs::chooseFile(const FileRequest& r) {
    QFileDialog dlg(owner(), toQt(r.title));
    // Qt's own dialog looks and behaves the same on every desktop and under test X servers.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    // A save dialog always gets AnyFile, so the multiple and mustExist requests only take effect
    // when opening.
    dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (r.multiple && !r.save)
        dlg.setFileMode(QFileDialog::ExistingFiles);
    else if (r.mustExist && !r.save)
        dlg.setFileMode(QFileDialog::ExistingFile);
    else
        dlg.setFileMode(QFileDialog::AnyFile);
    // This is the starting folder when no file name is proposed.
    QString folder = nativeFolder(r.folder);
    QString name;
    // A proposed file name wins over the folder: its absolute directory becomes the starting
    // folder, and its bare name is preselected once the directory and filters are set.
    if (!r.fileName.empty()) {
        const QFileInfo proposed(QString::fromStdString(nativePath(proposedFile(r))));
        folder = proposed.absolutePath();
        name = proposed.fileName();
    }
    dlg.setDirectory(folder);
    QStringList filters;
    for (const auto& f : r.filters) filters << qtFilter(f);
    // The first filter is made the active one; with no filters Qt's default filter stays.
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.front());
    }
    if (!name.isEmpty()) dlg.selectFile(name);
    // A rejected dialog and an empty selection both answer Cancel with no text.
    if (dlg.exec() != QDialog::Accepted) return {answer::Cancel, {}};
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty()) return {answer::Cancel, {}};
    // A single file comes back as its full path in script form.
    if (files.size() == 1) return {answer::Ok, scriptPath(files.front())};
    // Several files come back as bare names, passed to multipleFilesResult together with the
    // folder of the first file.
    std::vector<std::string> names;
    for (const QString& f : files) names.push_back(fromQt(QFileInfo(f).fileName()));
    return {answer::Ok,
            multipleFilesResult(scriptPath(QFileInfo(files.front()).absolutePath()), names)};
}

InputResult QtDialogs::browseFolder(const BrowseRequest& r) {
    QFileDialog dlg(owner(), toQt(r.title));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    // Without a folder in the request, Qt chooses the starting folder itself.
    if (!r.folder.empty()) dlg.setDirectory(nativeFolder(r.folder));
    // Rejection and an empty selection both count as Cancel.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {answer::Cancel, {}};
    return {answer::Ok, scriptPath(dlg.selectedFiles().front())};
}

InputResult QtDialogs::chooseFont(const FontRequest& r) {
    QFont start;
    // The start font is set only when the request's font text parses; otherwise the dialog opens
    // on a default QFont.
    if (std::optional<FontChoice> f = parseFontChoice(r.font)) {
        start = QFont(toQt(f->name), f->size);
        start.setBold(f->bold);
        start.setItalic(f->italic);
        start.setUnderline(f->underline);
        start.setStrikeOut(f->strikeOut);
    }
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, start, owner(), toQt(r.title), QFontDialog::DontUseNativeDialog);
    if (!ok) return {answer::Cancel, {}};
    FontChoice f;
    f.name = fromQt(chosen.family());
    // The size is rounded to whole points, so 10.5 becomes 11.
    f.size = qRound(chosen.pointSizeF());
    // Only weights from Bold upward count as bold, so DemiBold is reported as not bold.
    f.bold = chosen.weight() >= QFont::Bold;
    f.italic = chosen.italic();
    f.underline = chosen.underline();
    f.strikeOut = chosen.strikeOut();
    return {answer::Ok, formatFontChoice(f)};
}

InputResult QtDialogs::chooseColor(const ColorRequest& r) {
    // At most 16 custom colours are set, one for each of Qt's custom colour slots. In a colour
    // number red is the low byte, green the next and blue the third.
    for (std::size_t i = 0; i < r.customColors.size() && i < 16; ++i) {
        const std::int32_t c = r.customColors[i];
        QColorDialog::setCustomColor(static_cast<int>(i),
                                     QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
    const std::int32_t c = r.color;
    const QColor chosen =
        QColorDialog::getColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), owner(),
                               toQt(r.title), QColorDialog::DontUseNativeDialog);
    // An invalid colour means the dialog was cancelled.
    if (!chosen.isValid()) return {answer::Cancel, {}};
    // This packs the colour back into a script colour number: red 255, green 128, blue 0 gives 255
    // + 32768 = 33023.
    const std::int32_t n = chosen.red() + 256 * chosen.green() + 65536 * chosen.blue();
    return {answer::Ok, std::to_string(n)};
}

InputResult QtDialogs::chooseFolder(const FolderRequest& r) {
    // The folder form gets this dialog driver as well as the request. Like the group form, it runs
    // modally and returns its own answer.
    FolderForm form(r, *this, owner());
    return form.run();
}

InputResult QtDialogs::chooseGroup(const GroupRequest& r) {
    GroupForm form(r, owner());
    return form.run();
}

}  // namespace orbek
