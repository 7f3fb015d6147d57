// Loading a compiled script file.
#include "interp/loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/cp1252.h"
#include "base/number_text.h"
#include "base/text.h"
#include "interp/line_services.h"
#include "interp/program_end.h"
#include "interp/runtime.h"
#include "platform/atomic_file.h"
#include "platform/system_error.h"
#include "platform/win_path.h"
#include "script/script_reader.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kNotFoundTitle{"Ladefehler"};
constexpr Cp1252Literal kNotFoundHead{"Skript"};
constexpr Cp1252Literal kNotFoundTail{"nicht gefunden!"};
constexpr Cp1252Literal kLoadErrorTitle{"Fehler beim Laden!"};
constexpr Cp1252Literal kInvalidFile{"Ungültige Datei!"};
constexpr Cp1252Literal kInvalidScriptTitle{"Fehler"};
constexpr Cp1252Literal kInvalidScript{"Ungültige Skriptdatei!"};
constexpr Cp1252Literal kVersionTitleHead{"Ungültige Dateiversion (zu hoch: "};
constexpr Cp1252Literal kVersionText{"Skript wird nicht geladen!"};
constexpr Cp1252Literal kLoadStepTitle{"Fehler beim Laden"};
constexpr Cp1252Literal kLoadStepHead{"Laden von "};
constexpr std::string_view kCrLf = "\r\n";

}  // namespace

bool readAttachmentTrailer(const std::string& nativeFile, AttachmentTrailer& trailer) {
    // Only a regular file can carry a trailer; a FIFO or device is neither waited for nor read.
    const int fd = ::open(nativeFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    unsigned char b[7];
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 7 &&
                    ::pread(fd, b, 7, st.st_size - 7) == 7;
    ::close(fd);
    if (!ok) return false;
    trailer.startOffset = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    trailer.tag.assign(reinterpret_cast<const char*>(b + 4), 3);
    return true;
}

int ReadScriptFile(Runtime& rt, std::string& fileName, std::vector<ScriptLine>& lines,
                   ScriptHeader& header, std::int32_t startOffset, bool exeCheck) {
    if (fileName.empty()) return 0;
    const std::string givenName = fileName;
    fileName = FindFile(rt, fileName);
    if (!FileExists(fileName, 22)) {
        showMessage(rt.dialogs, kNotFoundTitle.str(),
                    kNotFoundHead.str() + std::string(kCrLf) + givenName + std::string(kCrLf) +
                        kNotFoundTail.str(),
                    DialogIcon::Warning);
        return 0;
    }
    ScriptHeader fresh;
    fresh.FileName = fileName;
    fresh.Title = fileName;
    const std::string native = nativePath(fileName);

    if (exeCheck && endsWithNoCase(fileName, ".EXE")) {
        AttachmentTrailer t;
        if (!readAttachmentTrailer(native, t) || (t.tag != "ORK" && t.tag != "OB3")) {
            showMessage(rt.dialogs, kLoadErrorTitle.str(), kInvalidFile.str(),
                        DialogIcon::Information);
            return 0;
        }
        startOffset = t.startOffset;
    }

    std::string data;
    if (const int err = readRegularFile(native, data); err != 0) {
        showMessage(rt.dialogs, kLoadErrorTitle.str(), systemErrorText(err), DialogIcon::Error);
        return 0;
    }
    const std::size_t start = startOffset > 0 ? static_cast<std::size_t>(startOffset) - 1 : 0;
    ScriptReadResult r = parseScriptText(data, start, std::move(fresh), rt.decoders);
    switch (r.status) {
        case ScriptReadStatus::NoTitle:
            showMessage(rt.dialogs, kInvalidScriptTitle.str(),
                        kInvalidScript.str() + std::string(kCrLf) + givenName, DialogIcon::Warning);
            return 0;
        case ScriptReadStatus::VersionTooHigh: {
            showMessage(rt.dialogs, kVersionTitleHead.str() + formatSingle(r.version) + ")",
                        kVersionText.str(), DialogIcon::Error);
            finalCleanUp(rt);
            rt.header.FileName = "NEU";
            rt.header.ExeName.clear();
            rt.header.Parameter.clear();
            rt.header.Password.clear();
            rt.header.Encrypted = 0;
            rt.header.Resources.assign(1, std::string());
            return 0;
        }
        case ScriptReadStatus::Ok:
            break;
    }
    if (!r.atEnd && startOffset > 1 && rt.extractResources)
        rt.extractResources(rt, fileName, data, r.endPosition, r.header);
    lines = std::move(r.lines);
    header = std::move(r.header);
    return static_cast<int>(lines.size());
}

int LoadScript(Runtime& rt, std::string fileName, std::int32_t startOffset) {
    std::vector<ScriptLine> lines;
    ScriptHeader header;
    const int count = ReadScriptFile(rt, fileName, lines, header, startOffset, false);
    if (count <= 0) return 0;
    rt.program.lines = std::move(lines);
    rt.header = std::move(header);
    std::string file = rt.header.FileName;
    std::string folder;
    SplitPath(file, folder);
    while (!folder.empty() && !changeFolder(folder)) {
        const int a =
            rt.dialogs.messageBox({kLoadStepTitle.str(),
                                   kLoadStepHead.str() + rt.header.FileName + ": " +
                                       std::string(kCrLf) + systemErrorText(errno),
                                   DialogIcon::Warning, DialogButtons::AbortRetryIgnore, false});
        if (a == answer::Abort) return 0;
        if (a != answer::Retry) break;
    }
    return count;
}

}  // namespace orbek
