// A dialog driver wrapper that appends every dialog to a log file as one JSON object per line
// (UTF-8), for tests and for users who want to see what a script asked.
#pragma once

#include <string>

#include "platform/dialogs.h"

namespace orbek {

class DialogLog : public Dialogs {
  public:
    DialogLog(Dialogs& inner, std::string logFile) : inner_(inner), file_(std::move(logFile)) {}

    int messageBox(const MessageBoxRequest& request) override;
    InputResult input(const InputRequest& request) override;
    InputResult choosePrinter(const PrinterRequest& request) override;
    int popupMenu(const PopupRequest& request) override;
    InputResult chooseFile(const FileRequest& request) override;
    InputResult chooseFolder(const FolderRequest& request) override;
    InputResult browseFolder(const BrowseRequest& request) override;
    InputResult chooseFont(const FontRequest& request) override;
    InputResult chooseColor(const ColorRequest& request) override;
    InputResult chooseGroup(const GroupRequest& request) override;

  private:
    void append(const std::string& jsonLine);
    // One line for a chooser: its kind, title and text, the answer and the chosen value.
    InputResult logChoice(const char* kind, const std::string& title, const std::string& text,
                          InputResult res);
    Dialogs& inner_;
    std::string file_;
};

// A cp1252 text as a JSON string literal (UTF-8, CR and LF escaped).
std::string jsonString(std::string_view cp1252);

}  // namespace orbek
