// The Qt dialog driver.
#include "ui/qt/qt_dialogs.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ui/qt/qt_text.h"

namespace orbek {

namespace {
QMessageBox::StandardButton standardButton(int a) {
    switch (a) {
        case answer::Ok:
            return QMessageBox::Ok;
        case answer::Cancel:
            return QMessageBox::Cancel;
        case answer::Abort:
            return QMessageBox::Abort;
        case answer::Retry:
            return QMessageBox::Retry;
        case answer::Ignore:
            return QMessageBox::Ignore;
        case answer::Yes:
            return QMessageBox::Yes;
        case answer::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(DialogIcon icon) {
    switch (icon) {
        case DialogIcon::Error:
            return QMessageBox::Critical;
        case DialogIcon::Warning:
            return QMessageBox::Warning;
        case DialogIcon::Information:
            return QMessageBox::Information;
        case DialogIcon::Question:
            return QMessageBox::Question;
        case DialogIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}
// Qt on X11 gives a window whose title is empty the program's name as its caption. A message
// box without a title keeps the empty caption (the application title is the empty text): the
// window's name properties are emptied again once Qt has set them, on Qt's own connection so
// that they come after Qt's.
void keepEmptyCaption(QWidget& w) {
    if (!w.windowTitle().isEmpty() || !qGuiApp) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    const auto window = static_cast<xcb_window_t>(w.winId());
    const xcb_atom_t netName = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netName, utf8, 8, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(c);
}

class MessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        keepEmptyCaption(*this);
    }
};

}  // namespace

int QtDialogs::messageBox(const MessageBoxRequest& r) {
    MessageBox box(qtIcon(r.icon), toQt(r.title), toQt(r.text));
    const std::vector<int> answers = buttonAnswers(r.buttons);
    for (int a : answers) {
        QPushButton* b = box.addButton(standardButton(a));
        b->setText(toQt(answerText(a)));
        b->setProperty("orbekAnswer", a);
    }
    box.setDefaultButton(standardButton(answers.front()));
    // Esc and the close box answer Cancel where there is one, otherwise the only button.
    if (r.buttons == DialogButtons::Ok) box.setEscapeButton(standardButton(answer::Ok));
    if (r.systemModal) box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (QAbstractButton* clicked = box.clickedButton()) {
        const QVariant v = clicked->property("orbekAnswer");
        if (v.isValid()) return v.toInt();
    }
    for (int a : answers)
        if (a == answer::Cancel) return a;
    return defaultAnswer(r.buttons);
}

InputResult QtDialogs::input(const InputRequest& r) {
    QInputDialog dlg;
    dlg.setWindowTitle(toQt(r.title));
    dlg.setLabelText(toQt(r.prompt));
    dlg.setTextValue(toQt(r.defaultText));
    dlg.setTextEchoMode(r.password ? QLineEdit::Password : QLineEdit::Normal);
    // The input form's buttons carry the answer texts with an accelerator ("&OK", "&Abbrechen").
    dlg.setOkButtonText(QStringLiteral("&") + toQt(answerText(answer::Ok)));
    dlg.setCancelButtonText(QStringLiteral("&") + toQt(answerText(answer::Cancel)));
    if (dlg.exec() != QDialog::Accepted) return {answer::Cancel, {}};
    return {answer::Ok, fromQt(dlg.textValue())};
}

InputResult QtDialogs::choosePrinter(const PrinterRequest& r) {
    std::string chosen;
    // The printing layer shows the platform's dialog on its own printer object.
    if (r.platform) {
        if (!r.platform(chosen)) return {answer::Cancel, {}};
        return {answer::Ok, chosen};
    }
    QStringList names;
    int current = 0;
    for (const std::string& n : r.printers) {
        if (n == r.current) current = static_cast<int>(names.size());
        names << toQt(n);
    }
    bool ok = false;
    const QString item =
        QInputDialog::getItem(nullptr, toQt(r.title), QString(), names, current, false, &ok);
    if (!ok) return {answer::Cancel, {}};
    return {answer::Ok, fromQt(item)};
}

}  // namespace orbek
