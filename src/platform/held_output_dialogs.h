// A dialog driver wrapper that lets held appended output reach its file before any dialog is
// shown: while a dialog waits, the user or another program may look at the file.
#pragma once

#include "platform/dialogs.h"
#include "platform/held_output.h"

namespace orbek {

class HeldOutputFirstDialogs : public Dialogs {
  public:
    explicit HeldOutputFirstDialogs(Dialogs& inner) : inner_(inner) {}

    int messageBox(const MessageBoxRequest& r) override { return flushed().messageBox(r); }
    InputResult input(const InputRequest& r) override { return flushed().input(r); }
    InputResult choosePrinter(const PrinterRequest& r) override {
        return flushed().choosePrinter(r);
    }
    int popupMenu(const PopupRequest& r) override { return flushed().popupMenu(r); }
    InputResult chooseFile(const FileRequest& r) override { return flushed().chooseFile(r); }
    InputResult chooseFolder(const FolderRequest& r) override { return flushed().chooseFolder(r); }
    InputResult browseFolder(const BrowseRequest& r) override { return flushed().browseFolder(r); }
    InputResult chooseFont(const FontRequest& r) override { return flushed().chooseFont(r); }
    InputResult chooseColor(const ColorRequest& r) override { return flushed().chooseColor(r); }
    InputResult chooseGroup(const GroupRequest& r) override { return flushed().chooseGroup(r); }

  private:
    Dialogs& flushed() {
        flushHeldOutput();
        return inner_;
    }
    Dialogs& inner_;
};

}  // namespace orbek
