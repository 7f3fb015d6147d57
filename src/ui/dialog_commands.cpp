// The message and input commands (Meldung, Eingabe).
#include <string>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/line_services.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kTitleQuestion{"Frage"};
constexpr Cp1252Literal kTitleAttention{"Achtung!"};
constexpr Cp1252Literal kTitleInfo{"Info"};
constexpr Cp1252Literal kTitleStop{"Stopp!"};
constexpr Cp1252Literal kInputTitle{"Eingabe"};
// An input dialog that was cancelled yields this text.
constexpr std::string_view kCancelledInput = "~~";

// Indexed by the digit options 0 … 5.
constexpr DialogButtons kButtonSets[] = {
    DialogButtons::Ok,          DialogButtons::OkCancel, DialogButtons::AbortRetryIgnore,
    DialogButtons::YesNoCancel, DialogButtons::YesNo,    DialogButtons::RetryCancel};

void meldung(Runtime& rt, std::string& parameter) {
    std::string message = parameter, options;
    // The last bar splits message from options, so the message itself may contain bars.
    const std::size_t bar = parameter.rfind('|');
    if (bar != std::string::npos) {
        message = parameter.substr(0, bar);
        options = parameter.substr(bar + 1);
    }
    MessageBoxRequest box;
    box.buttons = DialogButtons::OkCancel;
    bool cancelEnds = true;
    std::string title;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const char c = upperChar(options[i]);
        // T takes every remaining character as the title and ends the option scan: "FTHello" gives
        // the question icon with the title "Hello".
        if (c == 'T') {
            title = options.substr(i + 1);
            break;
        }
        switch (c) {
            // An icon letter also sets its title. A later icon letter replaces both.
            case 'F':
                box.icon = DialogIcon::Question;
                title = kTitleQuestion.str();
                break;
            case 'A':
                box.icon = DialogIcon::Warning;
                title = kTitleAttention.str();
                break;
            case 'I':
                box.icon = DialogIcon::Information;
                title = kTitleInfo.str();
                break;
            case 'S':
                box.icon = DialogIcon::Error;
                title = kTitleStop.str();
                break;
            case 'M':
                box.systemModal = true;
                break;
            case 'N':
                box.buttons = DialogButtons::Ok;
                break;
            case '-':
                cancelEnds = false;
                break;
            default:
                // Any other character is ignored.
                if (c >= '0' && c <= '5') box.buttons = kButtonSets[c - '0'];
                break;
        }
    }
    box.text = pilcrowToCrLf(DoSubst(rt, message, 0));
    box.title = DoSubst(rt, title, 0);
    if (rt.programEnded) return;
    const int a = rt.dialogs.messageBox(box);
    // Cancel ends the program unless "-" was given; in that case LastAnswer is not set. Every
    // other answer is stored.
    if (a != answer::Cancel || !cancelEnds) {
        rt.LastAnswer = a;
        return;
    }
    ProgramEnd(rt, endkind::Plain);
}

// The variable name is split off first, then "prompt|default", then the options.
void eingabe(Runtime& rt, std::string& parameter) {
    std::string prompt = parameter, name, rest, options;
    SplitVarName(prompt, name);
    SplitAt(prompt, rest, "|", true);  // prompt | default | options
    SplitLineO(rest, options, true);
    InputRequest req;
    req.prompt = prompt;
    req.defaultText = rest;
    bool found = false;
    std::string title = GetSingleOption(rt, options, 'U', found);
    req.title = found ? title : kInputTitle.str();
    req.password = SingleOptionPresent(rt, options, 'P');
    const bool emptyOnCancel = SingleOptionPresent(rt, options, 'N');
    const int line = rt.CurrentLine;
    InputResult res = rt.dialogs.input(req);
    // The current line is restored to the command's own line after the dialog returns.
    rt.CurrentLine = line;
    std::string result;
    if (res.answer == answer::Ok)
        result = res.text.empty() ? req.defaultText : res.text;
    else
        result = std::string(kCancelledInput);
    // A confirmed "~~" counts as cancelled too. With N the variable becomes empty; otherwise the
    // program ends.
    if (result == kCancelledInput) {
        if (emptyOnCancel) {
            SetVar(rt, name, "");
            return;
        }
        ProgramEnd(rt, endkind::Plain);
        return;
    }
    SetVar(rt, name, result);
}

}  // namespace

void registerDialogCommands(CommandTable& table) {
    table.add(cmd::Meldung, meldung);
    table.add(cmd::Eingabe, eingabe);
}

}  // namespace orbek
