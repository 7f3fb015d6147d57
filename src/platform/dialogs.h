// The dialog service: message boxes and input dialogs, independent of how they are shown.
// Drivers: Qt (a display is present), terminal (no display), scripted (tests, ORBEK_HEADLESS).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orbek {

enum class DialogIcon { None, Error, Warning, Information, Question };
enum class DialogButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// Answer numbers, as the platform message box returns them.
namespace answer {
inline constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}

// Texts are cp1252; CR LF in a text is a line break.
struct MessageBoxRequest {
    std::string title;
    std::string text;
    DialogIcon icon = DialogIcon::None;
    DialogButtons buttons = DialogButtons::Ok;
    bool systemModal = false;
};

struct InputRequest {
    std::string title;
    std::string prompt;
    std::string defaultText;
    bool password = false;
};

struct InputResult {
    int answer = answer::Cancel;  // Ok when confirmed
    std::string text;             // cp1252
};

// The printer dialog: the installed printers and the current one (cp1252 names). Drivers that
// show the platform's own dialog call `platform`, which edits the printer itself and gives the
// chosen name; the others answer with a name.
struct PrinterRequest {
    std::string title;
    std::vector<std::string> printers;
    std::string current;
    std::function<bool(std::string& chosen)> platform;
};

// One entry of a popup menu.
struct PopupEntry {
    std::string caption;  // cp1252
    bool checked = false;
    bool greyed = false;
    bool separator = false;
};

struct PopupRequest {
    std::vector<PopupEntry> entries;
    int defaultEntry = 0;  // shown as the default (bold), from 1; 0 none
    int x = 0, y = 0;      // where it opens, screen pixels
    int alignment = 0;     // 0 left, 4 centre, 8 right of the point
};

// The choosers below answer with an InputResult: Ok and the chosen text, or Cancel. Paths are
// in the script's view (a Windows path, or a Linux path beginning with "/"), cp1252.

// The file chooser. Filters are (description, patterns) pairs, patterns separated by ";".
struct FileRequest {
    std::string title;
    std::string folder;    // initial folder; "" for the current folder
    std::string fileName;  // proposed name, may be empty
    std::vector<std::pair<std::string, std::string>> filters;
    bool mustExist = false;
    bool multiple = false;  // several files: "folder";"name1";"name2"… as the result
    bool save = false;      // save dialog; asks before replacing a file
};

// The runtime's own folder form: a drive list, a folder list and a path field. `accept` checks
// a path the user confirms (it may show its own warning) and answers false to keep the form
// open; it also gets the path in its final form.
struct FolderRequest {
    std::string title;
    std::string prompt;
    std::string folder;               // the default folder, with its trailing separator
    std::string drive;                // the default drive ("C:")
    std::string subFolder;            // a sub-folder name proposed under the chosen folder
    std::vector<std::string> drives;  // the drives to offer ("C:", "Z:" …)
    std::function<bool(std::string& path)> accept;
};

// The system folder browser: only folders, no checks of its own.
struct BrowseRequest {
    std::string title;
    std::string folder;  // the folder selected at the start; may be empty
};

// The font chooser; the text of the request and of the result is a font description
// "NAME,SIZE" followed by any of ",B" ",I" ",U" ",S" (see ui/font_choice.h).
struct FontRequest {
    std::string title;
    std::string font;
};

// The colour chooser; colours are colour numbers (red + 256 green + 65536 blue), the result's
// text their decimal form.
struct ColorRequest {
    std::string title;
    std::int32_t color = 0;
    std::vector<std::int32_t> customColors;
};

// The program-group form: an editable choice among the groups.
struct GroupRequest {
    std::string title;
    std::string programName;
    std::string defaultGroup;
    std::vector<std::string> groups;  // sorted
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    virtual InputResult input(const InputRequest& request) = 0;
    // Answer Ok with the chosen printer's name, or Cancel. Without a driver of its own the
    // current printer is confirmed, as Enter in the dialog would.
    virtual InputResult choosePrinter(const PrinterRequest& request);
    // A popup menu: the entry chosen (from 1), 0 when none is (Esc, a click elsewhere).
    // Drivers that cannot show one choose none.
    virtual int popupMenu(const PopupRequest& request) {
        (void)request;
        return 0;
    }
    virtual InputResult chooseFile(const FileRequest& request) = 0;
    virtual InputResult chooseFolder(const FolderRequest& request) = 0;
    virtual InputResult browseFolder(const BrowseRequest& request) = 0;
    virtual InputResult chooseFont(const FontRequest& request) = 0;
    virtual InputResult chooseColor(const ColorRequest& request) = 0;
    virtual InputResult chooseGroup(const GroupRequest& request) = 0;
};

// Shows a box and returns its answer: the common case of a title, a text, an icon and buttons.
int showMessage(Dialogs& dialogs, std::string title, std::string text, DialogIcon icon,
                DialogButtons buttons = DialogButtons::Ok);

// The answer a box gives when nobody answers it: its first button, as Enter would.
int defaultAnswer(DialogButtons buttons);
bool buttonsContain(DialogButtons buttons, int answer);

// The answers of a button set, in the order the buttons stand.
std::vector<int> buttonAnswers(DialogButtons buttons);

// The German text of an answer ("OK", "Abbrechen", "Beenden", …), as the script reads it and
// as the buttons are labelled; "" for an unknown answer.
std::string answerText(int answer);

// The text a folder form's path field starts with: the folder and the proposed sub-folder,
// each followed by a separator in the folder's style.
std::string folderFieldText(const FolderRequest& request);

// The path a file chooser proposes: the name, inside the initial folder unless it has a folder
// of its own; "" when no name is proposed.
std::string proposedFile(const FileRequest& request);

const char* iconName(DialogIcon icon);
const char* buttonsName(DialogButtons buttons);

}  // namespace orbek
