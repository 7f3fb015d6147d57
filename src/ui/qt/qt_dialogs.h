// The Qt dialog driver: real message boxes and input dialogs.
#pragma once

#include "platform/dialogs.h"

namespace orbek {

class QtDialogs : public Dialogs {
  public:
    int messageBox(const MessageBoxRequest& request) override;
    InputResult input(const InputRequest& request) override;
    InputResult choosePrinter(const PrinterRequest& request) override;
    // A real popup menu at the request's point (qt_popup_menu.cpp).
    int popupMenu(const PopupRequest& request) override;
    // The choosers live in qt_choosers.cpp.
    InputResult chooseFile(const FileRequest& request) override;
    InputResult chooseFolder(const FolderRequest& request) override;
    InputResult browseFolder(const BrowseRequest& request) override;
    InputResult chooseFont(const FontRequest& request) override;
    InputResult chooseColor(const ColorRequest& request) override;
    InputResult chooseGroup(const GroupRequest& request) override;
};

}  // namespace orbek
