// The program-group form: the program's name and an editable choice among the groups.
#pragma once

#include <QDialog>

#include "platform/dialogs.h"

class QLineEdit;
class QListWidget;

namespace orbek {

class GroupForm : public QDialog {
  public:
    GroupForm(const GroupRequest& request, QWidget* owner);
    // Shows the form modally: Ok with the edited group name, or Cancel.
    InputResult run();

  private:
    QLineEdit* edit_ = nullptr;
    QListWidget* list_ = nullptr;
};

}  // namespace orbek
