// The terminal dialog driver.
#include "platform/terminal_dialogs.h"

#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"

namespace orbek {

namespace {
constexpr Cp1252Literal kIconWarning{"Warnung"};
constexpr Cp1252Literal kIconError{"Fehler"};
constexpr Cp1252Literal kIconInfo{"Information"};
constexpr Cp1252Literal kIconQuestion{"Frage"};
constexpr Cp1252Literal kChoose{"Auswahl"};
constexpr Cp1252Literal kInputDefault{"Vorgabe"};
constexpr Cp1252Literal kFilter{"Filter"};
constexpr Cp1252Literal kGroups{"Gruppen"};

std::string iconWord(DialogIcon icon) {
    switch (icon) {
        case DialogIcon::Warning:
            return kIconWarning.str();
        case DialogIcon::Error:
            return kIconError.str();
        case DialogIcon::Information:
            return kIconInfo.str();
        case DialogIcon::Question:
            return kIconQuestion.str();
        case DialogIcon::None:
            break;
    }
    return {};
}

std::string forTerminal(const std::string& cp1252) {
    std::string t = cp1252;
    replaceAll(t, "\r\n", "\n");
    return cp1252ToUtf8(t);
}
}  // namespace

TerminalDialogs::TerminalDialogs(std::FILE* in, std::FILE* out, bool interactive)
    : in_(in), out_(out), interactive_(interactive) {}

bool TerminalDialogs::readLine(std::string& line) {
    line.clear();
    if (!interactive_) return false;
    int c;
    bool any = false;
    while ((c = std::fgetc(in_)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

int TerminalDialogs::messageBox(const MessageBoxRequest& r) {
    const std::string icon = iconWord(r.icon);
    std::fprintf(out_, "\n== %s%s%s ==\n%s\n", forTerminal(r.title).c_str(),
                 icon.empty() || r.title.empty() ? "" : " - ", cp1252ToUtf8(icon).c_str(),
                 forTerminal(r.text).c_str());
    const std::vector<int> buttons = buttonAnswers(r.buttons);
    std::string choices;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        choices += "[" + std::to_string(i + 1) + "] " + cp1252ToUtf8(answerText(buttons[i])) + "  ";
    std::fprintf(out_, "%s\n", choices.c_str());
    const int def = defaultAnswer(r.buttons);
    std::string line;
    if (interactive_ && buttons.size() > 1) {
        std::fprintf(out_, "%s: ", cp1252ToUtf8(kChoose.view()).c_str());
        std::fflush(out_);
        if (readLine(line)) {
            const std::size_t n = static_cast<std::size_t>(std::atoi(line.c_str()));
            if (n >= 1 && n <= buttons.size()) return buttons[n - 1];
        }
    }
    std::fflush(out_);
    return def;
}

InputResult TerminalDialogs::input(const InputRequest& r) {
    std::fprintf(out_, "\n== %s ==\n%s\n(%s: %s)\n> ", forTerminal(r.title).c_str(),
                 forTerminal(r.prompt).c_str(), cp1252ToUtf8(kInputDefault.view()).c_str(),
                 r.password ? "***" : forTerminal(r.defaultText).c_str());
    std::fflush(out_);
    std::string line;
    if (!readLine(line)) {
        if (interactive_) return {answer::Cancel, {}};  // end of input counts as cancel
        std::fprintf(out_, "\n");
        return {answer::Ok, r.defaultText};
    }
    return {answer::Ok, line.empty() ? r.defaultText : utf8ToCp1252(line)};
}

InputResult TerminalDialogs::askText(const std::string& def, bool hasDefault) {
    if (hasDefault)
        std::fprintf(out_, "(%s: %s)\n", cp1252ToUtf8(kInputDefault.view()).c_str(),
                     forTerminal(def).c_str());
    std::fprintf(out_, "> ");
    std::fflush(out_);
    std::string line;
    if (!readLine(line)) {
        std::fprintf(out_, "\n");
        if (interactive_ || !hasDefault) return {answer::Cancel, {}};
        return {answer::Ok, def};
    }
    if (!line.empty()) return {answer::Ok, utf8ToCp1252(line)};
    if (!hasDefault) return {answer::Cancel, {}};
    return {answer::Ok, def};
}

InputResult TerminalDialogs::chooseFile(const FileRequest& r) {
    std::fprintf(out_, "\n== %s ==\n", forTerminal(r.title).c_str());
    for (const auto& [description, patterns] : r.filters)
        std::fprintf(out_, "%s: %s (%s)\n", cp1252ToUtf8(kFilter.view()).c_str(),
                     forTerminal(description).c_str(), forTerminal(patterns).c_str());
    const std::string def = proposedFile(r);
    return askText(def, !def.empty());
}

InputResult TerminalDialogs::chooseFolder(const FolderRequest& r) {
    std::fprintf(out_, "\n== %s ==\n%s\n", forTerminal(r.title).c_str(),
                 forTerminal(r.prompt).c_str());
    const std::string def = folderFieldText(r);
    // A refused path asks again (its warning has been shown); a refused default cancels when no
    // one can type another path.
    for (;;) {
        InputResult res = askText(def, true);
        if (res.answer != answer::Ok || !r.accept || r.accept(res.text)) return res;
        if (!interactive_) return {answer::Cancel, {}};
    }
}

InputResult TerminalDialogs::browseFolder(const BrowseRequest& r) {
    std::fprintf(out_, "\n== %s ==\n", forTerminal(r.title).c_str());
    return askText(r.folder, !r.folder.empty());
}

InputResult TerminalDialogs::chooseFont(const FontRequest& r) {
    std::fprintf(out_, "\n== %s ==\n", forTerminal(r.title).c_str());
    return askText(r.font, true);
}

InputResult TerminalDialogs::chooseColor(const ColorRequest& r) {
    std::fprintf(out_, "\n== %s ==\n", forTerminal(r.title).c_str());
    return askText(std::to_string(r.color), true);
}

InputResult TerminalDialogs::chooseGroup(const GroupRequest& r) {
    std::fprintf(out_, "\n== %s ==\n%s\n%s:\n", forTerminal(r.title).c_str(),
                 forTerminal(r.programName).c_str(), cp1252ToUtf8(kGroups.view()).c_str());
    for (std::size_t i = 0; i < r.groups.size(); ++i)
        std::fprintf(out_, "[%zu] %s\n", i + 1, forTerminal(r.groups[i]).c_str());
    InputResult res = askText(r.defaultGroup, true);
    // A number chooses a listed group; any other text is a group name of its own.
    if (res.answer == answer::Ok && !res.text.empty() &&
        res.text.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t n = static_cast<std::size_t>(std::atoi(res.text.c_str()));
        if (n >= 1 && n <= r.groups.size()) res.text = r.groups[n - 1];
    }
    return res;
}

}  // namespace orbek
