// Stand-ins for shell32 (starting programs and documents), advapi32 (the user name), shlwapi
// (path tests) and version (version resources).
#include <pwd.h>
#include <unistd.h>

#include <cerrno>

#include "base/text.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/win_path.h"
#include "sys/program_start.h"
#include "sys/standin_tables.h"

namespace orbek {

namespace {

// ShellExecute's results: above 32 is success; 2 file not found, 31 no association.
constexpr std::int64_t kShellOk = 42, kShellFileNotFound = 2, kShellNoAssociation = 31;

bool isWebAddress(std::string_view s) {
    for (std::string_view scheme : {"http://", "https://", "mailto:", "ftp://"})
        if (s.size() >= scheme.size() && equalsNoCase(s.substr(0, scheme.size()), scheme))
            return true;
    return false;
}

// ShellExecuteA(window, verb, file, parameters, folder, show).
std::int64_t shellExecute(StandInCall& c) {
    const std::string file = c.text(2).value_or("");
    if (file.empty()) return kShellFileNotFound;
    if (isWebAddress(file)) {
        if (!c.rt.events.openUrl) return kShellNoAssociation;
        c.rt.events.openUrl(file);
        return kShellOk;
    }
    const std::string folder = c.text(4).value_or("");
    // The same launch as `Starten`: the file FindFile resolves, its arguments as a list.
    const SpawnResult started =
        launchProgramOrDocument(FindFile(c.rt, file), c.text(3).value_or(""), false,
                                folder.empty() ? std::string() : nativePath(folder));
    if (started.pid != 0) return kShellOk;
    return started.error == ENOENT ? kShellFileNotFound : kShellNoAssociation;
}

// GetUserNameA(buffer, size by address): the login name; the size cell gets its length + 1.
std::int64_t getUserName(StandInCall& c) {
    const passwd* pw = ::getpwuid(::geteuid());
    const std::string name = pw && pw->pw_name ? pw->pw_name : "";
    const auto needed = static_cast<std::int64_t>(name.size()) + 1;
    if (c.number(1) < needed) {
        c.writeNumber(1, needed);
        c.setLastError(122);  // ERROR_INSUFFICIENT_BUFFER
        return 0;
    }
    c.writeText(0, name);
    c.writeNumber(1, needed);
    c.setLastError(0);
    return 1;
}

std::int64_t pathFileExists(StandInCall& c) {
    const auto p = c.text(0);
    return p && !p->empty() && FileExists(*p, 22) ? 1 : 0;
}

// Linux files carry no version resource: size 0, with "resource type not found" for an
// existing file.
std::int64_t getFileVersionInfoSize(StandInCall& c) {
    const auto p = c.text(0);
    c.setLastError(p && FileExists(*p, 22) ? 1813 : 2);
    return 0;
}

}  // namespace

const std::vector<StandIn>& shell32StandIns() {
    static const std::vector<StandIn> table = {
        {"ShellExecuteA", shellExecute,
         "the launch of Starten: a program, or a document's associated program, without a shell; "
         "web addresses to the desktop"},
    };
    return table;
}

const std::vector<StandIn>& advapi32StandIns() {
    static const std::vector<StandIn> table = {
        {"GetUserNameA", getUserName, "the login name of the effective user"},
    };
    return table;
}

const std::vector<StandIn>& shlwapiStandIns() {
    static const std::vector<StandIn> table = {
        {"PathFileExistsA", pathFileExists, "whether the Windows or Linux path names an entry"},
    };
    return table;
}

const std::vector<StandIn>& versionStandIns() {
    static const std::vector<StandIn> table = {
        {"GetFileVersionInfoSizeA", getFileVersionInfoSize,
         "0: Linux files have no version resource"},
    };
    return table;
}

}  // namespace orbek
