// The start sequence.
#include "app/startup.h"

#include <unistd.h>

#include "app/command_line.h"
#include "base/cp1252.h"
#include "base/text.h"
#include "interp/label_lookup.h"
#include "interp/loader.h"
#include "interp/program_end.h"
#include "interp/run_script.h"
#include "interp/runtime.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kRuntimeTitle{"Orbek 3.0-Laufzeitumgebung"};
constexpr Cp1252Literal kNoScript{"Aufruf nur mit Angabe eines Orbek-Skripts!"};
constexpr Cp1252Literal kVersionText{"Orbek-Laufzeitumgebung für Linux, Version " ORBEK_VERSION};

std::string folderOf(const std::string& path) {
    const std::size_t p = path.find_last_of('/');
    return p == std::string::npos ? std::string() : path.substr(0, p == 0 ? 1 : p);
}

std::string withoutExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return path.substr(0, dot);
    return path;
}

bool nativeExists(const std::string& p) { return ::access(p.c_str(), F_OK) == 0; }

// The loader reports its own failures in boxes; anything it throws besides is a failed load,
// never an end of the process.
int loadGuarded(Runtime& rt, const std::string& file, std::int32_t offset) {
    int count = 0;
    guarded([&] { count = LoadScript(rt, file, offset); });
    return count;
}

// The attached script: "<name>.SCR" beside the runtime wins over the runtime itself.
bool tryAttachedScript(Runtime& rt, const StartupInput& in, int& exitCode) {
    if (in.exePath.empty()) return false;
    std::string candidate = withoutExtension(in.exePath) + ".SCR";
    if (!nativeExists(candidate)) candidate = withoutExtension(in.exePath) + ".scr";
    if (!nativeExists(candidate)) candidate = in.exePath;
    AttachmentTrailer trailer;
    if (!readAttachmentTrailer(candidate, trailer)) return false;
    if (!equalsNoCase(trailer.tag, "ORK") && !equalsNoCase(trailer.tag, "OB3")) return false;
    const std::string scriptPath = scriptPathFromNative(candidate);
    if (loadGuarded(rt, scriptPath, trailer.startOffset) <= 0) {
        exitCode = rt.ExitCode;
        return true;
    }
    rt.header.Parameter = utf8ToCp1252(joinArguments(in.args));
    rt.applicationTitle.clear();
    RunScript(rt, 0, 1);
    exitCode = rt.ExitCode;
    return true;
}

}  // namespace

int runMain(Runtime& rt, const StartupInput& in) {
    rt.location.exePath = in.exePath;
    rt.location.folder = scriptPathFromNative(folderOf(in.exePath));

    int exitCode = 0;
    if (tryAttachedScript(rt, in, exitCode)) return exitCode;

    std::string cl = trim(utf8ToCp1252(joinArguments(in.args)));
    cl = applyAutorun(cl, [](const std::string& f) { return FileExists(f, 22); });
    ParsedCommandLine parsed =
        parseCommandLine(cl, [](const std::string& t) { return looksLikeLinuxPath(t); });
    rt.StartOffset = parsed.startOffset;
    rt.NoWindowHook = parsed.noWindowHook;
    rt.startLabel = parsed.startLabel;
    if (parsed.showVersion)
        rt.dialogs.messageBox({kRuntimeTitle.str(), kVersionText.str(), DialogIcon::Information,
                               DialogButtons::Ok, false});
    if (parsed.empty) {
        rt.dialogs.messageBox(
            {kRuntimeTitle.str(), kNoScript.str(), DialogIcon::Error, DialogButtons::Ok, false});
        return rt.ExitCode;
    }
    if (loadGuarded(rt, parsed.fileName, parsed.startOffset) <= 0) return rt.ExitCode;
    rt.header.Parameter = trim(parsed.parameter);
    rt.applicationTitle.clear();
    int startLine = 0;
    if (!parsed.startLabel.empty()) startLine = SucheLabel(rt, parsed.startLabel);
    RunScript(rt, startLine, 1);
    return rt.ExitCode;
}

}  // namespace orbek
