// The program-group form.
#include "ui/qt/group_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/text.h"
#include "ui/chooser_texts.h"
#include "ui/qt/qt_text.h"

namespace orbek {

namespace {
// The form's size: 6495 x 3090 twips at 15 twips per pixel.
constexpr int kWidthPx = 433, kHeightPx = 206;
// The program name stands out a little from the other labels.
constexpr double kNamePoints = 9.75;
}  // namespace

GroupForm::GroupForm(const GroupRequest& r, QWidget* owner) : QDialog(owner) {
    setWindowTitle(toQt(r.title));
    setFixedSize(kWidthPx, kHeightPx);
    auto* lead = new QLabel(toQt(kGroupLead.view()), this);
    auto* name = new QLabel(toQt(r.programName), this);
    QFont f = name->font();
    f.setPointSizeF(kNamePoints);
    name->setFont(f);
    name->setWordWrap(true);
    auto* tail = new QLabel(toQt(kGroupTail.view()), this);
    tail->setWordWrap(true);
    // A simple combo box: the edit field over its list, which is always open.
    edit_ = new QLineEdit(toQt(r.defaultGroup), this);
    lead->setBuddy(edit_);
    list_ = new QListWidget(this);
    for (const std::string& g : r.groups) {
        list_->addItem(toQt(g));
        if (equalsNoCase(g, r.defaultGroup)) list_->setCurrentRow(list_->count() - 1);
    }
    auto* next = new QPushButton(toQt(kGroupNext.view()), this);
    auto* cancel = new QPushButton(QStringLiteral("&") + toQt(answerText(answer::Cancel)), this);
    next->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* choice = new QVBoxLayout;
    choice->addWidget(lead);
    choice->addWidget(name);
    choice->addWidget(tail);
    choice->addWidget(edit_);
    choice->addWidget(list_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choice, 1);
    layout->addLayout(buttons);

    connect(list_, &QListWidget::currentTextChanged, edit_, &QLineEdit::setText);
    connect(next, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    edit_->setFocus();
}

InputResult GroupForm::run() {
    if (exec() != QDialog::Accepted) return {answer::Cancel, {}};
    return {answer::Ok, fromQt(edit_->text())};
}

}  // namespace orbek
