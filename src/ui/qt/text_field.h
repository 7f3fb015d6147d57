// The text field element: always a multi-line edit; without the multi-line mark it behaves as a
// single line (Enter types nothing, pasted line breaks become "¶"), with the digits mark it
// takes only digits and . , - :, and with the select mark it selects all when it gets the focus.
#pragma once

#include <QPlainTextEdit>

namespace orbek {

class TextField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent);

    // The marks of the element's tag (the letters after each character 255).
    void setMarks(bool digitsOnly, bool multiLine, bool selectAll);
    bool multiLine() const { return multiLine_; }
    int maxLength() const { return maxLength_; }
    void setMaxLength(int n) { maxLength_ = n > 0 ? n : 0; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    // Inserts typed or pasted text as the marks allow.
    void insertFiltered(QString text);

    bool digitsOnly_ = false;
    bool multiLine_ = false;
    bool selectAll_ = false;
    int maxLength_ = 0;
};

}  // namespace orbek
