// The dialog service: message boxes and input dialogs, independent of how they are shown.
// Drivers: Qt (a display is present), terminal (no display), scripted (tests, ORBEK_HEADLESS).
#pragma once

#include <functional>
#include <string>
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

const char* iconName(DialogIcon icon);
const char* buttonsName(DialogButtons buttons);

}  // namespace orbek
