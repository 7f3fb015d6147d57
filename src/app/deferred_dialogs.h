// The dialogs of a run with a display: the Qt dialogs, whose module is loaded by the first one
// shown; the terminal answers when the module cannot be loaded.
#pragma once

#include "app/gui_loader.h"
#include "platform/dialogs.h"

namespace orbek {

class DeferredDialogs : public Dialogs {
  public:
    DeferredDialogs(GuiLoader& gui, Dialogs& fallback) : gui_(gui), fallback_(fallback) {}
    int messageBox(const MessageBoxRequest& r) override { return target().messageBox(r); }
    InputResult input(const InputRequest& r) override { return target().input(r); }
    InputResult choosePrinter(const PrinterRequest& r) override {
        return target().choosePrinter(r);
    }
    int popupMenu(const PopupRequest& r) override { return target().popupMenu(r); }
    InputResult chooseFile(const FileRequest& r) override { return target().chooseFile(r); }
    InputResult chooseFolder(const FolderRequest& r) override { return target().chooseFolder(r); }
    InputResult browseFolder(const BrowseRequest& r) override { return target().browseFolder(r); }
    InputResult chooseFont(const FontRequest& r) override { return target().chooseFont(r); }
    InputResult chooseColor(const ColorRequest& r) override { return target().chooseColor(r); }
    InputResult chooseGroup(const GroupRequest& r) override { return target().chooseGroup(r); }

  private:
    Dialogs& target() {
        GuiSession* s = gui_.load();
        return s ? s->dialogs() : fallback_;
    }
    GuiLoader& gui_;
    Dialogs& fallback_;
};

}  // namespace orbek
