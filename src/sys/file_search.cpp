// `DateiSuche`: the first file that matches a pattern in a folder tree, or a routine called
// for every match.
#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/command_table.h"
#include "interp/dir_listing.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/win_path.h"
#include "sys/file_commands.h"
#include "vars/evaluator.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kAbortVar{"DateiSucheAbbrechen"};

struct Search {
    Search(Runtime& r, std::string var) : rt(r), variable(std::move(var)) {}
    Runtime& rt;
    std::string variable;
    bool thisFolderOnly = false;  // U
    ListRequest request;
    int labelLine = -1;  // L: the routine's label line
    bool callRoutine = false;
    // Folders already searched (device, inode): a link that leads back into the tree is not
    // followed a second time.
    std::set<std::pair<dev_t, ino_t>> visited;

    bool firstVisit(std::string_view folder) {
        struct stat st {};
        const std::string native = nativePath(folder.empty() ? std::string_view(".") : folder);
        if (::stat(native.c_str(), &st) != 0) return true;
        return visited.emplace(st.st_dev, st.st_ino).second;
    }

    bool abortRequested() const {
        return leadingDecimalNumber(rt.vars.GetVar(kAbortVar.view())) != 0;
    }

    // One folder level; true when the whole search ends.
    bool level(const std::string& patterns) {
        const std::size_t sep = patterns.find_last_of("\\/");
        const std::string folder =
            sep == std::string::npos ? std::string() : patterns.substr(0, sep + 1);
        const std::string lastPattern =
            sep == std::string::npos ? patterns : patterns.substr(sep + 1);
        if (!firstVisit(folder)) return false;

        if (callRoutine) {
            for (const std::string& match : listMatches(patterns, request)) {
                rt.vars.SetVar(variable, match);
                if (labelLine >= 0)
                    Interrupt(rt, "#" + std::to_string(labelLine), interruptmode::Now);
                if (abortRequested() || rt.StopRequested || rt.programEnded) return true;
            }
        } else {
            ListRequest first = request;
            first.firstOnly = true;
            const auto matches = listMatches(patterns, first);
            if (!matches.empty()) {
                rt.vars.SetVar(variable, matches.front());
                return true;
            }
        }
        if (thisFolderOnly) return false;
        if (rt.StopRequested || rt.programEnded) return true;
        for (const std::string& sub : listSubfolders(folder, true)) {
            if (level(joinScriptPath(sub, lastPattern))) return true;
            rt.host.processEvents();
            if (rt.StopRequested || rt.programEnded) return true;
        }
        return false;
    }
};

// "variable=patterns|options" with U (no subfolders), V (folders match too), A'bits'
// (required attributes), L'label' (routine per match), S (status display).
void dateiSuche(Runtime& rt, std::string& parameter) {
    std::string patterns = parameter, name, options;
    SplitVarName(patterns, name);
    SplitLineO(patterns, options, false);
    Search s(rt, trim(name));
    char letter = 0;
    std::string value, label;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'U':
                s.thisFolderOnly = true;
                break;
            case 'V':
                s.request.foldersToo = true;
                break;
            case 'A':
                s.request.required = toInt32HalfEven(Rechne(rt, value));
                break;
            case 'L':
                s.callRoutine = true;
                label = value;
                break;
            default:
                break;  // S: there is no status window to show the folders in
        }
    }
    rt.vars.SetVar(kAbortVar.view(), "0");
    rt.vars.SetVar(s.variable, "");
    if (s.callRoutine) s.labelLine = SucheLabel(rt, label);
    s.level(patterns);
}

}  // namespace

void registerFileSearchCommand(CommandTable& table) { table.add(cmd::DateiSuche, dateiSuche); }

}  // namespace orbek
