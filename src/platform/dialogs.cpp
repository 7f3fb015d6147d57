// Shared helpers of the dialog drivers.
#include "platform/dialogs.h"

#include "base/cp1252.h"

namespace orbek {

int showMessage(Dialogs& dialogs, std::string title, std::string text, DialogIcon icon,
                DialogButtons buttons) {
    return dialogs.messageBox({std::move(title), std::move(text), icon, buttons, false});
}

InputResult Dialogs::choosePrinter(const PrinterRequest& request) {
    return {answer::Ok, request.current};
}

int defaultAnswer(DialogButtons buttons) {
    switch (buttons) {
        case DialogButtons::Ok:
        case DialogButtons::OkCancel:
            return answer::Ok;
        case DialogButtons::AbortRetryIgnore:
            return answer::Abort;
        case DialogButtons::YesNoCancel:
        case DialogButtons::YesNo:
            return answer::Yes;
        case DialogButtons::RetryCancel:
            return answer::Retry;
    }
    return answer::Ok;
}

bool buttonsContain(DialogButtons buttons, int a) {
    switch (buttons) {
        case DialogButtons::Ok:
            return a == answer::Ok;
        case DialogButtons::OkCancel:
            return a == answer::Ok || a == answer::Cancel;
        case DialogButtons::AbortRetryIgnore:
            return a == answer::Abort || a == answer::Retry || a == answer::Ignore;
        case DialogButtons::YesNoCancel:
            return a == answer::Yes || a == answer::No || a == answer::Cancel;
        case DialogButtons::YesNo:
            return a == answer::Yes || a == answer::No;
        case DialogButtons::RetryCancel:
            return a == answer::Retry || a == answer::Cancel;
    }
    return false;
}

std::vector<int> buttonAnswers(DialogButtons b) {
    switch (b) {
        case DialogButtons::Ok:
            return {answer::Ok};
        case DialogButtons::OkCancel:
            return {answer::Ok, answer::Cancel};
        case DialogButtons::AbortRetryIgnore:
            return {answer::Abort, answer::Retry, answer::Ignore};
        case DialogButtons::YesNoCancel:
            return {answer::Yes, answer::No, answer::Cancel};
        case DialogButtons::YesNo:
            return {answer::Yes, answer::No};
        case DialogButtons::RetryCancel:
            return {answer::Retry, answer::Cancel};
    }
    return {answer::Ok};
}

std::string answerText(int a) {
    static constexpr Cp1252Literal<16> kTexts[] = {
        "OK", "Abbrechen", "Beenden", "Wiederholen", "Ignorieren", "Ja", "Nein"};
    if (a < answer::Ok || a > answer::No) return {};
    return kTexts[a - 1].str();
}

namespace {
char separatorFor(std::string_view path) {
    return !path.empty() && path.front() == '/' ? '/' : '\\';
}
bool endsWithSeparator(std::string_view p) {
    return !p.empty() && (p.back() == '\\' || p.back() == '/');
}
}  // namespace

std::string folderFieldText(const FolderRequest& r) {
    std::string t = r.folder;
    const char sep = separatorFor(t);
    if (!t.empty() && !endsWithSeparator(t)) t += sep;
    if (!r.subFolder.empty()) t += r.subFolder + sep;
    return t;
}

std::string proposedFile(const FileRequest& r) {
    if (r.fileName.empty()) return {};
    const bool ownFolder = r.fileName.find_first_of("\\/") != std::string::npos ||
                           (r.fileName.size() > 1 && r.fileName[1] == ':');
    if (ownFolder || r.folder.empty()) return r.fileName;
    std::string f = r.folder;
    if (!endsWithSeparator(f)) f += separatorFor(f);
    return f + r.fileName;
}

const char* iconName(DialogIcon icon) {
    switch (icon) {
        case DialogIcon::None:
            return "none";
        case DialogIcon::Error:
            return "error";
        case DialogIcon::Warning:
            return "warning";
        case DialogIcon::Information:
            return "information";
        case DialogIcon::Question:
            return "question";
    }
    return "none";
}

const char* buttonsName(DialogButtons buttons) {
    switch (buttons) {
        case DialogButtons::Ok:
            return "ok";
        case DialogButtons::OkCancel:
            return "okcancel";
        case DialogButtons::AbortRetryIgnore:
            return "abortretryignore";
        case DialogButtons::YesNoCancel:
            return "yesnocancel";
        case DialogButtons::YesNo:
            return "yesno";
        case DialogButtons::RetryCancel:
            return "retrycancel";
    }
    return "ok";
}

}  // namespace orbek
