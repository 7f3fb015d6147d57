// Starting programs and documents for `Starten`.
#include "sys/program_start.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/errors.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/command_line_split.h"
#include "platform/mime_associations.h"
#include "platform/process_spawn.h"
#include "platform/program_equivalents.h"
#include "platform/win_path.h"
#include "sys/program_texts.h"
#include "sys/sys_state.h"

namespace orbek {

namespace {

// The exit code reported when a wait was cut short while the program still ran.
constexpr std::int32_t kStillActive = 259;
// How long one wait step blocks before pending events run again.
constexpr int kWaitStepMs = 100;

std::vector<std::string> utf8Arguments(std::string_view cp1252Arguments) {
    std::vector<std::string> out;
    for (const std::string& a : splitWindowsArguments(cp1252Arguments))
        out.push_back(cp1252ToUtf8(a));
    return out;
}

// The argument list that opens a document with the program its type is associated with;
// empty when there is none.
std::vector<std::string> documentLaunch(const std::string& nativeDocument) {
    const XdgFolders folders = XdgFolders::fromEnvironment();
    const std::string desktop =
        defaultApplicationFor(mimeTypeForFileName(nativeDocument, folders), folders);
    if (desktop.empty()) return {};
    return launchArguments(desktop, nativeDocument, folders);
}

SpawnResult spawnList(const std::vector<std::string>& list, const std::string& folder) {
    SpawnRequest r;
    if (list.empty()) {
        SpawnResult failed;
        failed.error = ENOENT;
        return failed;
    }
    r.program = list[0];
    r.args.assign(list.begin() + 1, list.end());
    r.workingFolder = folder;
    return spawnProgram(r);
}

// The Linux path of the program to run: the file the script names when it exists, else the
// stand-in for a known Windows program, else the name as it is (the start then fails).
std::string programPath(const std::string& resolved) {
    const std::string native = nativePath(resolved);
    if (FileExists(resolved)) return native;
    const std::string stand =
        programEquivalent(cp1252ToUtf8(resolved), XdgFolders::fromEnvironment());
    return stand.empty() ? native : stand;
}

// Waits for the started program, letting events run between the steps.
void waitForEnd(Runtime& rt, pid_t pid) {
    rt.host.processEvents();
    int code = kStillActive;
    for (;;) {
        rt.host.processEvents();
        if (rt.StopRequested || rt.programEnded) break;
        int exitCode = 0;
        const ChildState s = waitChild(pid, kWaitStepMs, exitCode);
        if (s == ChildState::Ended) {
            code = exitCode;
            break;
        }
        if (s == ChildState::Unknown) break;
    }
    rt.sys->LastExitCode = code;
}

}  // namespace

bool parseStartParameter(Runtime& rt, const std::string& parameter, StartRequest& out) {
    (void)rt;
    std::string text = parameter, options;
    SplitAtBar(text, options, true);
    if (trim(text).empty()) return false;
    char letter = 0;
    std::string value, more;
    std::int32_t pos = 0;
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'A':
                out.showMode = showmode::Maximized;
                break;
            case 'I':
                out.showMode = showmode::Minimized;
                break;
            case 'V':
                out.showMode = showmode::Hidden;
                break;
            case 'F':
                if (out.showMode == showmode::Normal) out.showMode = showmode::NormalFocus;
                if (out.showMode == showmode::Minimized) out.showMode = showmode::MinimizedFocus;
                break;
            case 'D':
                out.document = true;
                break;
            case 'W':
                out.wait = true;
                break;
            case 'P':
                more = value;
                break;
            case 'R':
                out.folder = value;
                out.folderGiven = true;
                break;
            default:
                break;
        }
    }
    std::string program = trim(text), args;
    SplitLine1(program, args, ' ', false);
    Unquote(program);
    out.program = program;
    out.arguments = trim(args + " " + more);
    return true;
}

SpawnResult launchProgramOrDocument(const std::string& resolved, const std::string& arguments,
                                    bool document, const std::string& folder) {
    reapEndedChildren();
    if (document) return spawnList(documentLaunch(nativePath(resolved)), folder);
    SpawnRequest r;
    r.program = programPath(resolved);
    r.args = utf8Arguments(arguments);
    r.workingFolder = folder;
    SpawnResult started = spawnProgram(r);
    // A file that cannot run itself (a document) opens with its associated program, which
    // receives the document and the arguments.
    if (started.pid == 0 && started.error != ENOENT && FileExists(resolved)) {
        std::vector<std::string> list = documentLaunch(nativePath(resolved));
        if (!list.empty()) {
            for (std::string& a : r.args) list.push_back(std::move(a));
            started = spawnList(list, folder);
        }
    }
    return started;
}

SpawnResult launchProgramWithPipes(const std::string& resolved, const std::string& arguments,
                                   int stdinFd, int stdoutFd, int stderrFd) {
    reapEndedChildren();
    SpawnRequest r;
    r.program = programPath(resolved);
    r.args = utf8Arguments(arguments);
    r.stdinFd = stdinFd;
    r.stdoutFd = stdoutFd;
    r.stderrFd = stderrFd;
    return spawnProgram(r);
}

void Starten(Runtime& rt, std::string& parameter) {
    StartRequest req;
    if (!parseStartParameter(rt, parameter, req)) {
        RaiseError(rt, progtext::kNoFile.view(), progtext::kWhenRunning.view(), false);
        return;
    }
    const std::string resolved = FindFile(rt, req.program);

    std::string saved;
    std::string folder;  // absolute Linux path of the R folder
    if (req.folderGiven) {
        saved = currentFolder();
        // A relative folder is taken from the current folder, so the program starts in the
        // folder itself once the runtime stands there, not in one of the same name below it.
        if (!changeFolder(req.folder)) {
            rt.sys->LastProcessId = 0;
            setSystemError(rt, ENOTDIR);
            CallErrorIR(rt, req.folder, progtext::kRunFailedTitle.view(), false, true);
            return;
        }
        std::error_code ec;
        folder = std::filesystem::current_path(ec).string();
    }

    const SpawnResult started =
        launchProgramOrDocument(resolved, req.arguments, req.document, folder);
    const std::string report =
        req.document ? req.program : trim("\"" + resolved + "\" " + req.arguments);

    if (started.pid == 0) {
        rt.sys->LastProcessId = 0;
        if (req.folderGiven && !saved.empty()) changeFolder(saved);
        setSystemError(rt, started.error);
        CallErrorIR(rt, report, progtext::kRunFailedTitle.view(), false, true);
        return;
    }
    if (req.wait) waitForEnd(rt, started.pid);
    rt.sys->LastProcessId = static_cast<std::int32_t>(started.pid);
    if (req.folderGiven && !saved.empty()) changeFolder(saved);
}

}  // namespace orbek
