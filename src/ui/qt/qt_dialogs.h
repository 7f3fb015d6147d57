// The Qt dialog driver: real message boxes and input dialogs.
#pragma once

#include "ui/dialogs.h"

namespace orbek {

class QtDialogs : public Dialogs {
public:
    int messageBox(const MessageBoxRequest& request) override;
    InputResult input(const InputRequest& request) override;
    InputResult choosePrinter(const PrinterRequest& request) override;
};

}  // namespace orbek
