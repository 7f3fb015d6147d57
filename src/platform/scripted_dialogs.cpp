// The scripted dialog driver.
#include "platform/scripted_dialogs.h"

#include <fstream>

#include "base/cp1252.h"
#include "base/numbers.h"

namespace orbek {

ScriptedDialogs::ScriptedDialogs(const std::string& answersFile) {
    std::ifstream in(answersFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        Answer a{leadingInteger(line.substr(0, tab)), tab != std::string::npos, {}};
        if (a.hasText) a.text = utf8ToCp1252(std::string_view(line).substr(tab + 1));
        answers_.push_back(std::move(a));
    }
}

void ScriptedDialogs::addAnswer(int button, std::string text, bool hasText) {
    answers_.push_back({button, hasText || !text.empty(), std::move(text)});
}

bool ScriptedDialogs::next(Answer& a) {
    if (answers_.empty()) return false;
    a = std::move(answers_.front());
    answers_.pop_front();
    return true;
}

int ScriptedDialogs::messageBox(const MessageBoxRequest& request) {
    Answer a;
    if (next(a) && buttonsContain(request.buttons, a.button)) return a.button;
    return defaultAnswer(request.buttons);
}

InputResult ScriptedDialogs::input(const InputRequest& request) {
    Answer a;
    if (!next(a)) return {answer::Ok, request.defaultText};
    if (a.button != answer::Ok) return {answer::Cancel, {}};
    return {answer::Ok, a.hasText ? a.text : request.defaultText};
}

InputResult ScriptedDialogs::choosePrinter(const PrinterRequest& request) {
    Answer a;
    if (!next(a)) return {answer::Ok, request.current};
    if (a.button != answer::Ok) return {answer::Cancel, {}};
    return {answer::Ok, a.hasText ? a.text : request.current};
}

int ScriptedDialogs::popupMenu(const PopupRequest& request) {
    Answer a;
    if (!next(a) || a.button != answer::Ok || !a.hasText) return 0;
    const std::int64_t n = leadingInteger(a.text);
    if (n < 1 || n > static_cast<std::int64_t>(request.entries.size())) return 0;
    // Separators and greyed entries cannot be chosen.
    const PopupEntry& e = request.entries[static_cast<std::size_t>(n - 1)];
    return e.separator || e.greyed ? 0 : static_cast<int>(n);
}

InputResult ScriptedDialogs::choice(const std::string& def, bool hasDefault) {
    Answer a;
    const bool answered = next(a);
    if (answered && a.button != answer::Ok) return {answer::Cancel, {}};
    if (answered && a.hasText) return {answer::Ok, a.text};
    if (!hasDefault) return {answer::Cancel, {}};
    return {answer::Ok, def};
}

InputResult ScriptedDialogs::chooseFile(const FileRequest& r) {
    const std::string def = proposedFile(r);
    return choice(def, !def.empty());
}

InputResult ScriptedDialogs::chooseFolder(const FolderRequest& r) {
    // The form stays open while its check refuses a path: every refused answer takes the next
    // one. The default is offered once; refused, it cancels, as nothing else would follow.
    for (;;) {
        const bool defaultNext = answers_.empty();
        InputResult res = choice(folderFieldText(r), true);
        if (res.answer != answer::Ok) return res;
        if (!r.accept || r.accept(res.text)) return res;
        if (defaultNext) return {answer::Cancel, {}};
    }
}

InputResult ScriptedDialogs::browseFolder(const BrowseRequest& r) {
    return choice(r.folder, !r.folder.empty());
}

InputResult ScriptedDialogs::chooseFont(const FontRequest& r) { return choice(r.font, true); }

InputResult ScriptedDialogs::chooseColor(const ColorRequest& r) {
    return choice(std::to_string(r.color), true);
}

InputResult ScriptedDialogs::chooseGroup(const GroupRequest& r) {
    return choice(r.defaultGroup, true);
}

}  // namespace orbek
