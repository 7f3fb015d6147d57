// The scripted dialog driver: answers come from a file, one per line, in order
// ("BUTTON" or "BUTTON<TAB>TEXT"); with no answer left a dialog takes its default.
#pragma once

#include <deque>
#include <string>

#include "platform/dialogs.h"

namespace orbek {

class ScriptedDialogs : public Dialogs {
  public:
    ScriptedDialogs() = default;
    // Reads the answers (UTF-8) from a file; a missing file gives no answers.
    explicit ScriptedDialogs(const std::string& answersFile);
    void addAnswer(int button, std::string textCp1252 = {}, bool hasText = false);

    int messageBox(const MessageBoxRequest& request) override;
    InputResult input(const InputRequest& request) override;
    InputResult choosePrinter(const PrinterRequest& request) override;
    // Answer "1<TAB>N" chooses entry N (from 1); "2", or no answer left, chooses none.
    int popupMenu(const PopupRequest& request) override;
    InputResult chooseFile(const FileRequest& request) override;
    InputResult chooseFolder(const FolderRequest& request) override;
    InputResult browseFolder(const BrowseRequest& request) override;
    InputResult chooseFont(const FontRequest& request) override;
    InputResult chooseColor(const ColorRequest& request) override;
    InputResult chooseGroup(const GroupRequest& request) override;

  private:
    struct Answer {
        int button;
        bool hasText;
        std::string text;
    };
    bool next(Answer& a);
    // A chooser's answer: "1<TAB>TEXT" chooses TEXT, "1" or no answer left the default (Cancel
    // when there is none), anything else cancels.
    InputResult choice(const std::string& defaultText, bool hasDefault);
    std::deque<Answer> answers_;
};

}  // namespace orbek
