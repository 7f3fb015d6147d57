// The commands that change the file system: `Verzeichnis`, `Dateioperation`, `Verknuepfung`
// and `Schriftart` (`Kopieren` lives with its copy engine), and their registration.
#include <sys/stat.h>

#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "interp/command_registrations.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/atomic_file.h"
#include "platform/file_attributes.h"
#include "platform/find_entries.h"
#include "platform/safe_file_ops.h"
#include "platform/shell_folders.h"
#include "platform/win_path.h"
#include "sys/copy_files.h"
#include "sys/file_ops_texts.h"
#include "sys/folder_tree.h"
#include "sys/shell_file_operation.h"
#include "sys/shell_link.h"
#include "vars/evaluator.h"
#include "vars/subst.h"

namespace orbek {

namespace {

// Splits "text|options" at the last "|".
void splitLastBar(const std::string& parameter, std::string& text, std::string& options) {
    const std::size_t bar = parameter.rfind('|');
    text = bar == std::string::npos ? parameter : parameter.substr(0, bar);
    options = bar == std::string::npos ? std::string() : parameter.substr(bar + 1);
}

void verzeichnisCommand(Runtime& rt, std::string& parameter) {
    std::string folder, options;
    splitLastBar(parameter, folder, options);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    bool ok = true;
    std::string_view word;
    if (SingleOptionPresent(rt, options, 'A')) {
        ok = CreateFolderTree(folder);
        word = filetext::kCreateWord.view();
    } else if (SingleOptionPresent(rt, options, 'L')) {
        ok = DeleteFolderTree(rt, folder, false);
        word = filetext::kDeleteWord.view();
    } else if (SingleOptionPresent(rt, options, 'I')) {
        ok = DeleteFolderTree(rt, folder, true);
        word = filetext::kDeleteWord.view();
    }
    if (!ok && !rt.programEnded)
        CallErrorIR(rt, std::string(word) + filetext::kOfFolder.str() + "\r\n" + folder,
                    filetext::kError.view(), false, true);
}

void dateioperationCommand(Runtime& rt, std::string& parameter) {
    std::string rawName, options;
    splitLastBar(parameter, rawName, options);
    if (rawName.empty()) return;
    const std::string name = DoSubst(rt, rawName);
    if (!name.empty() && (name.back() == '\\' || name.back() == ':')) {
        CallErrorIR(rt, filetext::kInvalidName.str() + "\r\n" + name, filetext::kFileOpTitle.view(),
                    false, true);
        return;
    }
    bool remove = false, recycle = false, ask = false, rename = false;
    std::string newName;
    int clearMask = 0, setMask = 0;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        int bit = 0;
        bool plus = value == "+";
        switch (letter) {
            case 'L':
                remove = true;
                break;
            case 'P':
                recycle = true;
                break;
            case 'Q':
                ask = true;
                break;
            case 'N':
                rename = true;
                newName = DoSubst(rt, value);
                break;
            case 'R':
                bit = winattr::ReadOnly;
                break;
            case 'H':
                bit = winattr::Hidden;
                break;
            case 'S':
                bit = winattr::System;
                break;
            case 'A':
                bit = winattr::Archive;
                break;
            case 'X':
                bit = winattr::ReadOnly, plus = true;
                break;
            case 'Y':
                bit = winattr::Hidden, plus = true;
                break;
            case 'Z':
                bit = winattr::System, plus = true;
                break;
            case 'W':
                bit = winattr::Archive, plus = true;
                break;
            default:
                break;
        }
        if (bit == 0) continue;
        if (!plus)
            clearMask |= bit;
        else if (clearMask & bit)
            clearMask &= ~bit;
        else
            setMask |= bit;
    }
    if (remove && ask && !recycle) {
        MessageBoxRequest box;
        box.title = filetext::kDeleteWord.str();
        box.text = name + "\r\n" + filetext::kReallyDelete.str();
        box.icon = DialogIcon::Error;
        box.buttons = DialogButtons::YesNo;
        if (rt.dialogs.messageBox(box) == answer::No) return;
    }
    std::vector<FoundEntry> entries;
    for (FoundEntry& e : findEntries(name, winattr::Hidden | winattr::System | winattr::Folder))
        if (!e.name.empty() && e.name.front() != '.') entries.push_back(std::move(e));
    if (rename && entries.size() >= 2) {
        CallErrorIR(rt, filetext::kSeveralSameName.view(), filetext::kFileOpTitle.view(), false,
                    true);
        return;
    }
    const std::string folder = folderPart(name);
    for (const FoundEntry& e : entries) {
        const std::string path = folder + e.name;
        for (;;) {  // repeated on Retry
            const std::string native = nativePath(path);
            int err = 0;
            std::string target;
            if (remove) {
                if (!e.link) writeAttributes(native, winattr::Normal);
                if (recycle) {
                    ShellFileOperation(rt, shellop::Delete, path, {},
                                       shellop::AllowUndo | (ask ? 0 : shellop::NoConfirmation));
                } else {
                    err = removeEntry(native);
                }
            } else if (rename) {
                if (!e.link) writeAttributes(native, winattr::Normal);
                target =
                    newName.find_first_of("\\/") == std::string::npos ? folder + newName : newName;
                // The new name keeps its own spelling; only its folder is looked up.
                const std::string targetFolder = folderPart(target);
                std::string targetNative =
                    nativePath(targetFolder.empty() ? std::string(".") : targetFolder);
                if (targetNative.back() != '/') targetNative += '/';
                targetNative += cp1252ToUtf8(std::string_view(target).substr(targetFolder.size()));
                const std::string existing = nativePath(target);
                struct stat st {};
                if (existing != targetNative && ::lstat(existing.c_str(), &st) == 0 &&
                    !sameFile(existing, native))
                    err = EEXIST;  // another spelling of an existing entry
                else
                    err = renameNoReplace(native, targetNative);
            } else {
                int a = readAttributes(native);
                if (a < 0) {
                    err = ENOENT;
                } else {
                    if (setMask) a |= setMask;
                    if (clearMask) a &= ~(clearMask | winattr::Folder);
                    if (setMask || clearMask) err = writeAttributes(native, a);
                }
            }
            if (err == 0 || rt.header.ShowErrors == 0) break;
            setSystemError(rt, err);
            const int answer = CallErrorIR(rt, rename ? path + " => " + newName : path,
                                           filetext::kFileOpTitle.view(), false, false);
            if (answer == handling::Abort) {
                rt.StopRequested = true;
                return;
            }
            if (answer != handling::Retry) break;
        }
        rt.host.processEvents();
        if (rt.StopRequested) return;
    }
}

void verknuepfungCommand(Runtime& rt, std::string& parameter) {
    std::string rest = parameter;
    std::string target, linkName, folder;
    const auto pop = [&rest](std::string& field) {
        const std::size_t bar = rest.find('|');
        field = rest.substr(0, bar);
        rest = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
    };
    pop(target);
    pop(linkName);
    pop(folder);
    std::string icon, options;
    splitLastBar(rest, icon, options);

    std::string programs = SpecialFolderPath(csidl::Programs);
    AddBackslash(programs);
    AddBackslash(folder);
    if (!(folder[0] == '\\' || folder[0] == '/' || (folder.size() > 1 && folder[1] == ':')))
        folder = programs + folder;
    if (!endsWithNoCase(linkName, ".LNK")) linkName += ".lnk";

    if (SingleOptionPresent(rt, options, 'G')) {
        DeleteFolderTree(rt, folder, false);
        return;
    }
    if (SingleOptionPresent(rt, options, 'I')) {
        removeEntry(nativePath(folder + linkName));
        return;
    }
    if (!CreateFolderTree(folder)) return;
    // The properties in the order the shell link was always filled: the target comes after
    // the icon, so that a target that is itself a link can still replace them with its own.
    bool found = false;
    const std::string arguments = GetSingleOption(rt, options, 'A', found, true);
    const std::string description = GetSingleOption(rt, options, 'D', found, true);
    const std::string workingFolder = GetSingleOption(rt, options, 'W', found, true);
    std::string iconFile;
    PopFieldQuoted(icon, iconFile, ';', false, false);
    const int iconIndex = trimView(icon).empty() ? 0 : toInt32HalfEven(Rechne(rt, icon));
    ShellLink link;
    link.setArguments(arguments);
    link.setDescription(description);
    link.setIconLocation(iconFile);
    link.setIconIndex(iconIndex);
    link.setPathName(FindFile(rt, target));
    link.setWorkingDirectory(workingFolder);
    link.saveToFile(folder + linkName, true);  // nothing is reported
}

void schriftartCommand(Runtime& rt, std::string& parameter) {
    const std::size_t first = parameter.find('|');
    const std::size_t last = parameter.rfind('|');
    const std::string probe = FindFile(rt, parameter.substr(0, first));
    if (probe.empty() || !FileExists(probe)) return;
    std::string font = first == std::string::npos || last == first
                           ? std::string()
                           : parameter.substr(first + 1, last - first - 1);
    const std::string options =
        first == std::string::npos ? std::string() : parameter.substr(last + 1);
    FontMode mode = FontMode::Install;
    if (SingleOptionPresent(rt, options, 'D')) mode = FontMode::Remove;
    if (SingleOptionPresent(rt, options, 'T')) mode = FontMode::Temporary;

    if (font.find('.') == std::string::npos) font += ".TTF";
    std::string path = FindFile(rt, font);
    std::string folder;
    SplitPath(path, folder);  // path keeps the name
    if (folder.empty()) folder = rt.location.folder;
    AddBackslash(folder);
    if (mode == FontMode::Install) {
        std::string fonts = SpecialFolderPath(csidl::Fonts);
        AddBackslash(fonts);
        if (!equalsNoCase(folder, fonts)) {
            if (!CopyFiles(rt, folder, path, fonts, {}, CopyOptions{})) return;
            folder = fonts;
        }
    }
    if (rt.fileOps.fontResource) rt.fileOps.fontResource(rt, nativePath(folder + path), mode);
}

}  // namespace

void registerFileOperationCommands(CommandTable& table) {
    table.add(cmd::Verzeichnis, verzeichnisCommand);
    table.add(cmd::Kopieren, kopierenCommand);
    table.add(cmd::Dateioperation, dateioperationCommand);
    table.add(cmd::Schriftart, schriftartCommand);
    table.add(cmd::Verknuepfung, verknuepfungCommand);
}

}  // namespace orbek
