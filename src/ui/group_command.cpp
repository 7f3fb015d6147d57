// The program-group command (Gruppenwahl): the program groups are the folders of the desktop's
// application menu, $XDG_DATA_HOME/applications.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/command_table.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "ui/chooser_commands.h"
#include "ui/chooser_texts.h"
#include "vars/variables.h"

namespace orbek {

namespace {

// Uses $XDG_DATA_HOME/applications when that variable is set and not empty; otherwise
// $HOME/.local/share/applications, with /tmp in place of an unset or empty HOME. With HOME=/home/u
// and no XDG_DATA_HOME, the result is /home/u/.local/share/applications.
std::string applicationsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/applications";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/applications";
}

}  // namespace

// Lists the sub-folders of the applications folder as cp1252 names; a missing or unreadable folder
// gives an empty list. stat follows links, so a link to a folder also counts as a group.
std::vector<std::string> programGroups() {
    std::vector<std::string> out;
    const std::string folder = applicationsFolder();
    DIR* d = ::opendir(folder.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        // readdir reports these two entries, which are not groups.
        if (n == "." || n == "..") continue;
        struct stat st {};
        if (::stat((folder + "/" + n).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            out.push_back(utf8ToCp1252(n));
    }
    ::closedir(d);
    // readdir gives no fixed order, so the list is sorted ignoring case.
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    return out;
}

namespace {

// Takes the result variable's name from the front of the parameter, splits the rest at "|" into
// `group` and `text`, and shows the chooser with every program group.
void gruppenwahl(Runtime& rt, std::string& parameter) {
    std::string text = parameter, name, group;
    SplitVarName(text, name);
    SplitAt(text, group, "|", false);
    GroupRequest req{kGroupTitle.str(), text, group, programGroups()};
    const InputResult res = rt.dialogs.chooseGroup(req);
    // When the program ended while the dialog was open, no variable is set.
    if (rt.programEnded) return;
    // Any answer other than Ok stores an empty string.
    SetVar(rt, name, res.answer == answer::Ok ? res.text : std::string());
}

}  // namespace

void registerGroupCommand(CommandTable& table) { table.add(cmd::Gruppenwahl, gruppenwahl); }

}  // namespace orbek
