// The file command (Dateiwahl): open and save dialogs with filters, several files and the
// cancel rule.
#include <string>

#include "interp/command_table.h"
#include "interp/line_services.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "platform/win_path.h"
#include "ui/chooser_commands.h"
#include "ui/chooser_texts.h"
#include "ui/file_choice.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// The parameter starts with the name of the variable that receives the result. SplitVarName takes
// that name off, and the rest is read as letter options. Each option value goes through DoSubst
// before use, and options are handled in order, so a later T or V replaces an earlier one.
void dateiwahl(Runtime& rt, std::string& parameter) {
    std::string options = parameter, name;
    SplitVarName(options, name);
    FileRequest req;
    req.title = kFileTitle.str();
    bool emptyOnCancel = false;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    // pos carries the read position from one GetNextOption call to the next; the loop ends when no
    // option is left.
    while (GetNextOption(options, letter, value, pos)) {
        value = DoSubst(rt, value, 0);
        switch (letter) {
            case 'T':
                req.title = value;
                break;
            case 'V':
                // A name that ends in a separator is the folder to start in.
                if (!value.empty() && (value.back() == '\\' || value.back() == '/')) {
                    // A folder value clears any file name that an earlier V gave, so "C:\Daten\"
                    // after "brief.txt" starts in that folder with no name filled in.
                    req.folder = value;
                    req.fileName.clear();
                } else {
                    req.fileName = value;
                }
                break;
            case 'E':
                req.filters = parseFileFilters(value);
                break;
            case 'M':
                req.mustExist = true;
                break;
            case 'U':
                req.multiple = true;
                break;
            case 'S':
                req.save = true;
                break;
            case 'C':
                emptyOnCancel = true;
                break;
            default:
                break;
        }
    }
    // Without a folder from V, the dialog opens in the current folder.
    if (req.folder.empty()) req.folder = currentFolder();
    // The current line is saved before the dialog and written back after it, so the interpreter
    // continues at this command's line whatever happens while the dialog is open.
    const int line = rt.CurrentLine;
    InputResult res = rt.dialogs.chooseFile(req);
    rt.CurrentLine = line;
    // When the program ended while the dialog was open, no variable is set.
    if (rt.programEnded) return;
    // An OK answer with an empty text is treated like a cancel.
    if (res.answer == answer::Ok && !res.text.empty()) {
        SetVar(rt, name, res.text);
        return;
    }
    if (emptyOnCancel) {
        SetVar(rt, name, "");
        return;
    }
    // Without C, cancelling ends the program with end reason 1.
    rt.EndReason = 1;
    ProgramEnd(rt, endkind::Plain);
}

}  // namespace

// Binds the Dateiwahl command to dateiwahl.
void registerFileChoiceCommand(CommandTable& table) { table.add(cmd::Dateiwahl, dateiwahl); }

}  // namespace orbek
