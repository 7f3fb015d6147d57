// The text field element.
#include "ui/qt/text_field.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace orbek {

namespace {

// The characters a digits-only field accepts besides the digits.
bool digitCharacter(QChar c) {
    // These are the digits plus . , - and :. insertFiltered applies them to typed and pasted text
    // alike.
    return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') ||
           c == QLatin1Char('-') || c == QLatin1Char(':');
}

}  // namespace

// The field starts as one line without scroll bars or wrapping. Tab moves the focus instead of
// typing a tab. setMarks may switch wrapping on later.
TextField::TextField(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    document()->setDocumentMargin(1);
}

// Only a multi-line field wraps, and it wraps at the widget width.
void TextField::setMarks(bool digitsOnly, bool multiLine, bool selectAll) {
    digitsOnly_ = digitsOnly;
    multiLine_ = multiLine;
    selectAll_ = selectAll;
    setLineWrapMode(multiLine ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TextField::insertFiltered(QString text) {
    if (!multiLine_) {
        // One line: a pasted line break becomes the pilcrow scripts use for it.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\u00B6"));
        text.replace(QLatin1Char('\n'), QChar(0x00B6));
        text.replace(QLatin1Char('\r'), QChar(0x00B6));
    }
    if (digitsOnly_) {
        QString kept;
        // In a multi-line field, line breaks survive the digit filter. In a single-line field they
        // are already pilcrows, and the filter drops them here.
        for (QChar c : text)
            if (digitCharacter(c) || (multiLine_ && c == QLatin1Char('\n'))) kept += c;
        text = kept;
    }
    if (maxLength_ > 0) {
        const QTextCursor c = textCursor();
        const int selected = c.selectionEnd() - c.selectionStart();
        // The selection counts as free room because typing replaces it. With a limit of 10, 8
        // characters and 3 selected, room is 10 - (8 - 3) = 5, so a paste of 7 characters keeps 5.
        const int room = maxLength_ - (static_cast<int>(toPlainText().size()) - selected);
        if (room <= 0) return;
        if (text.size() > room) text.truncate(room);
    }
    // Text that filtering has emptied inserts nothing.
    if (!text.isEmpty()) insertPlainText(text);
}

void TextField::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !multiLine_) {
        e->ignore();  // the window's default button and key events see it
        return;
    }
    const QString t = e->text();
    const bool printable = !t.isEmpty() && t.at(0).isPrint() &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Typed text goes through insertFiltered only when there is a filter or a limit; otherwise the
    // base class handles it unchanged.
    if (printable && (digitsOnly_ || maxLength_ > 0)) {
        insertFiltered(t);
        e->accept();
        return;
    }
    // In a multi-line field, Enter is refused once the limit is reached, because a line break
    // would go past it.
    if (enter && maxLength_ > 0 && toPlainText().size() >= maxLength_) return;
    QPlainTextEdit::keyPressEvent(e);
}

void TextField::insertFromMimeData(const QMimeData* source) {
    // Pastes and drops go through the same filter as typing. Data without text inserts nothing.
    if (source && source->hasText()) insertFiltered(source->text());
}

void TextField::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    // The base handler runs first, so the selection is made once the focus has arrived.
    if (selectAll_) selectAll();
}

}  // namespace orbek
