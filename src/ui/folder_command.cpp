// The folder command (Verzeichniswahl): the runtime's folder form with its path checks.
#include <sys/stat.h>

#include <string>

#include "base/text.h"
#include "interp/command_table.h"
#include "interp/line_services.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "platform/drive_table.h"
#include "platform/win_path.h"
#include "ui/chooser_commands.h"
#include "ui/chooser_texts.h"
#include "ui/folder_path_check.h"
#include "ui/input_state.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// The script path is converted to a native path before stat. The result is true only for an
// existing directory.
bool isFolder(const std::string& scriptPath) {
    struct stat st {};
    return ::stat(nativePath(scriptPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A drive can be made current when the table maps it to a folder that is there.
bool driveReady(char letter) {
    struct stat st {};
    // driveFolder returns "" for a letter the table does not map, and driveReady then returns
    // false without a stat.
    const std::string root = driveFolder(std::string(1, letter) + ":");
    return !root.empty() && ::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The warning of a refused path; the form stays open.
void warnInvalid(Runtime& rt, const std::string& path) {
    // The beep hook is optional and is called only when set.
    if (rt.input->hooks.beep) rt.input->hooks.beep();
    rt.dialogs.messageBox({kFolderFormTitle.str(), kInvalidPath.str() + "!\r\n" + path,
                           DialogIcon::Warning, DialogButtons::Ok, false});
}

// The parameter holds the variable name, then options, then the text that is split at "|" into the
// prompt (text) and the start folder.
void verzeichniswahl(Runtime& rt, std::string& parameter) {
    std::string text = parameter, name, options, folder;
    SplitVarName(text, name);
    SplitLineO(text, options, true);
    SplitAt(text, folder, "|", false);
    // A start folder from the parameter always gets a trailing backslash.
    if (!folder.empty()) AddBackslash(folder);

    FolderPathRules rules;
    rules.mustExist = SingleOptionPresent(rt, options, 'M');
    rules.mustNotExist = SingleOptionPresent(rt, options, 'N');
    bool found = false;
    const std::string sub = GetSingleOption(rt, options, 'V', found, true);
    const bool emptyOnCancel = SingleOptionPresent(rt, options, 'C');

    if (folder.empty()) {
        folder = currentFolder();
        AddBackslash(folder);
    }
    // The default drive is taken from the start folder's "X:" prefix, otherwise it is "C:".
    // "D:\Daten\" gives "D:"; a Linux path such as "/home/" gives "C:".
    rules.defaultDrive = folder.size() > 1 && folder[1] == ':' ? folder.substr(0, 2) : "C:";
    rules.folderExists = isFolder;
    rules.driveReady = driveReady;

    FolderRequest req;
    req.title = kFolderFormTitle.str();
    req.prompt = text;
    req.folder = folder;
    req.drive = rules.defaultDrive;
    req.subFolder = sub;
    req.drives = mappedDrives();
    // The rules are captured by value, so the checks stay usable for as long as the form lives.
    // checkFolderPath brings the path into its final form in place. A false return shows the
    // warning and keeps the form open.
    req.accept = [&rt, rules](std::string& path) {
        AddBackslash(path);
        if (checkFolderPath(path, rules)) return true;
        warnInvalid(rt, path);
        return false;
    };
    // As in the file command, the current line is restored after the form closes.
    const int line = rt.CurrentLine;
    InputResult res = rt.dialogs.chooseFolder(req);
    rt.CurrentLine = line;
    if (rt.programEnded) return;
    // Any answer other than OK counts as a cancel: the variable gets "" under C, otherwise the
    // program ends with end reason 1.
    if (res.answer != answer::Ok) {
        if (emptyOnCancel) {
            SetVar(rt, name, "");
            return;
        }
        rt.EndReason = 1;
        ProgramEnd(rt, endkind::Plain);
        return;
    }
    // The stored folder always ends in a backslash.
    AddBackslash(res.text);
    SetVar(rt, name, res.text);
}

}  // namespace

void registerFolderCommand(CommandTable& table) {
    table.add(cmd::Verzeichniswahl, verzeichniswahl);
}

}  // namespace orbek
