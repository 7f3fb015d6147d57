// The terminal dialog driver: dialogs are shown on standard error and answered on standard
// input when it is a terminal, otherwise by their default button.
#pragma once

#include <cstdio>

#include "platform/dialogs.h"

namespace orbek {

class TerminalDialogs : public Dialogs {
  public:
    TerminalDialogs(std::FILE* in = stdin, std::FILE* out = stderr, bool interactive = true);
    int messageBox(const MessageBoxRequest& request) override;
    InputResult input(const InputRequest& request) override;
    InputResult chooseFile(const FileRequest& request) override;
    InputResult chooseFolder(const FolderRequest& request) override;
    InputResult browseFolder(const BrowseRequest& request) override;
    InputResult chooseFont(const FontRequest& request) override;
    InputResult chooseColor(const ColorRequest& request) override;
    InputResult chooseGroup(const GroupRequest& request) override;

  private:
    bool readLine(std::string& line);
    // Asks for a text after the heading and the lines already shown: an empty line takes the
    // default (Cancel without one), end of input cancels; without a terminal the default.
    InputResult askText(const std::string& defaultText, bool hasDefault);
    std::FILE* in_;
    std::FILE* out_;
    bool interactive_;
};

}  // namespace orbek
