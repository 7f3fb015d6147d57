// The special-name group DATEI (names, sizes, times, attributes, listings and folder counts of
// one file or folder, version strings), its settable times, and the SHELLCOPY and SHELLDELETE
// targets.
#include "sys/file_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/ole_date.h"
#include "base/text.h"
#include "base/value_format.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/atomic_file.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/find_entries.h"
#include "platform/short_names.h"
#include "platform/version_resource.h"
#include "platform/win_path.h"
#include "sys/file_dates.h"
#include "sys/file_ops_texts.h"
#include "sys/shell_file_operation.h"
#include "vars/bracket_item.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"
#include "vars/variables.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kLength{"LÄNGE"};
constexpr Cp1252Literal kLastSize{"LETZTEGRÖßE"};
constexpr std::string_view kShortDate = "Short Date";
constexpr std::string_view kLongTime = "Long Time";
// The version strings behind VERSION and DATEIVERSION.
constexpr std::string_view kProductVersion = "ProductVersion";
constexpr std::string_view kFileVersion = "FileVersion";
constexpr int kDefaultListMask = winattr::Hidden | winattr::System;
constexpr int kDefaultScanMask = winattr::Hidden | winattr::System | winattr::Folder;

bool statPath(const std::string& path, struct stat& st) {
    return ::stat(nativePath(path).c_str(), &st) == 0;
}

std::string fullPathOf(const std::string& path) {
    if (path.empty()) return currentFolder();
    if (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'))
        return uniformSeparators(path);
    return joinPath(currentFolder(), path);
}

// The first ";" outside double quotes splits the parameter.
void splitSemicolon(std::string_view text, std::string& head, std::string& tail) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == ';' && !quoted) {
            head = std::string(text.substr(0, i));
            tail = std::string(text.substr(i + 1));
            return;
        }
    }
    head = std::string(text);
    tail.clear();
}

std::string listing(Runtime& rt, std::string_view parameter) {
    std::string pattern, maskText;
    splitSemicolon(parameter, pattern, maskText);
    if (pattern.size() >= 2 && pattern.front() == '"' && pattern.back() == '"')
        pattern = pattern.substr(1, pattern.size() - 2);
    const int mask =
        trimView(maskText).empty() ? kDefaultListMask : toInt32HalfEven(Rechne(rt, maskText));
    std::string out;
    for (const FoundEntry& e : findEntries(pattern, mask))
        if (e.name.front() != '.' && e.name.back() != '.') out += e.name + "\r\n";
    return out;
}

std::int64_t scanFolder(Runtime& rt, const std::string& folder, int mask, int flags,
                        bool hasLabel) {
    rt.host.processEvents();
    if (rt.StopRequested || rt.programEnded) return 0;
    std::string here = folder;
    if (!here.empty() && here.back() != '\\' && here.back() != '/')
        here += (here.front() == '/' ? '/' : '\\');
    if ((flags & 2) && rt.fileOps.status.setStatus1) rt.fileOps.status.setStatus1(rt, here);
    if ((flags & 4) && hasLabel) {
        SetVar(rt, filetext::kScannedFolderVar.view(), here);
        Interrupt(rt, filetext::kScanLabel.view(), interruptmode::Now);
    }
    std::int64_t files = 0;
    if (flags & 1) {
        // Links to folders are not followed: a link back up the tree would never end.
        for (const FoundEntry& e :
             findEntries(here, winattr::Hidden | winattr::System | winattr::Folder)) {
            if (!(e.attributes & winattr::Folder) || e.link) continue;
            files += scanFolder(rt, here + e.name, mask, flags, hasLabel);
            if (rt.StopRequested || rt.programEnded) return files;
        }
    }
    for (const FoundEntry& e : findEntries(here + "*.*", mask)) {
        if (e.attributes & winattr::Folder) {
            ++rt.fileOps.scan.folderCount;
        } else {
            ++files;
            rt.fileOps.scan.totalSize += e.size;
        }
    }
    return files;
}

std::string countFiles(Runtime& rt, std::string_view parameter) {
    std::string folder, rest, flagsText, maskText;
    splitSemicolon(parameter, folder, rest);
    splitSemicolon(rest, flagsText, maskText);
    const int flags = trimView(flagsText).empty() ? 0 : toInt32HalfEven(Rechne(rt, flagsText));
    const int mask =
        trimView(maskText).empty() ? kDefaultScanMask : toInt32HalfEven(Rechne(rt, maskText));
    rt.fileOps.scan = {};
    auto& status = rt.fileOps.status;
    if ((flags & 2) && status.setText) status.setText(rt, filetext::kScanningText.view());
    const bool hasLabel = (flags & 4) && SucheLabel(rt, filetext::kScanLabel.view()) >= 0;
    const bool blocked = rt.EventsBlocked;
    rt.EventsBlocked = false;
    const std::int64_t files = scanFolder(rt, FindFile(rt, folder), mask, flags, hasLabel);
    rt.EventsBlocked = blocked;
    if ((flags & 2) && status.close) status.close(rt);
    return std::to_string(files);
}

std::size_t countLines(const std::string& content) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\r') {
            ++lines;
            if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
        } else if (content[i] == '\n') {
            ++lines;
        }
    }
    if (!content.empty() && content.back() != '\n' && content.back() != '\r') ++lines;
    return lines;
}

bool isLocked(const std::string& path) {
    if (!FileExists(path)) return false;
    const std::string native = nativePath(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || isWriteProtected(native))
        return true;
    const int fd = ::open(native.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return true;
    ::close(fd);
    return false;
}

// DATUM.x and ZEIT.x: creation, access or write time; 1.1.1601 when the file cannot be
// opened for writing, as the original read the times through a handle opened that way.
std::string timeItem(const std::string& path, std::string_view which, bool date) {
    double value = fileTimeZeroDate();
    if (!isLocked(path)) {
        if (const auto t = readFileTimes(nativePath(path))) {
            const timespec& ts = which == "ERSTELLUNG" ? t->created
                                 : which == "ZUGRIFF"  ? t->accessed
                                                       : t->written;
            value = dateValueOf(ts);
        }
    }
    return formatNumberAs(value, date ? kShortDate : kLongTime);
}

std::string dateiValue(Runtime& rt, const Bracket& br) {
    const std::string_view item = br.item;
    const std::string unchanged(br.name);
    if (item == "ENDE") return rt.readCursor.atEnd ? "-1" : "0";
    if (item == kLastSize.view()) return std::to_string(rt.fileOps.scan.totalSize);
    if (item == "LETZTEANZAHLORDNER") return std::to_string(rt.fileOps.scan.folderCount);
    if (item == "LISTE") return listing(rt, br.parameter);
    if (item == "ANZAHL") return br.mode != 0 ? std::string() : countFiles(rt, br.parameter);

    const std::string path = FindFile(rt, br.parameter);
    if (item == "NAME") return path;
    if (item == "DATEINAME") {
        std::string name = path, folder;
        SplitPath(name, folder);
        return name;
    }
    if (item == "PFAD") {
        std::string name = fullPathOf(path), folder;
        SplitPath(name, folder);
        return folder;
    }
    if (item == "LANGERNAME" || item == "KURZERNAME") {
        std::string longPath, shortPath;
        LongShortPath(path, longPath, shortPath);
        return item == "LANGERNAME" ? longPath : shortPath;
    }
    if (item == "VERSION") return fileVersionString(nativePath(path), kProductVersion);
    if (item == "DATEIVERSION") return fileVersionString(nativePath(path), kFileVersion);
    if (const ItemParts parts = splitItem(ownCaseItem(br)); equalsNoCase(parts.word, "VERSION"))
        return fileVersionString(nativePath(path), trimView(parts.argument));
    if (item == "EXISTIERT") return FileExists(path) ? "-1" : "0";
    if (item == "GESPERRT") return isLocked(path) ? "1" : "0";
    if (item == "ZEILENANZAHL") {
        if (br.mode != 0) return "0";
        struct stat st {};
        if (!statPath(path, st) || S_ISDIR(st.st_mode)) return "0";
        const auto content = readWholeFile(nativePath(path));
        return std::to_string(content ? countLines(*content) : 0);
    }
    if (item == "INHALT") {
        if (br.mode != 0) return "-";
        const auto content = readWholeFile(nativePath(path));
        return content ? *content : unchanged;
    }
    struct stat st {};
    if (item == kLength.view()) {
        if (!statPath(path, st)) return unchanged;
        return std::to_string(S_ISDIR(st.st_mode) ? 0 : static_cast<long long>(st.st_size));
    }
    if (item == "ATTRIBUTE") {
        const int a = readAttributes(nativePath(path));
        return a < 0 ? unchanged : std::to_string(a);
    }
    if (item == "DATUM" || item == "ZEIT") {
        if (!statPath(path, st)) return unchanged;
        const double v = dateValueOf(st.st_mtim);
        return formatNumberAs(v, item == "DATUM" ? kShortDate : kLongTime);
    }
    if (item.substr(0, 6) == "DATUM.") return timeItem(path, item.substr(6), true);
    if (item.substr(0, 5) == "ZEIT.") return timeItem(path, item.substr(5), false);
    return unchanged;
}

// DATEI.DATUM[.ERSTELLUNG|.ZUGRIFF] file = date sets that time of an existing file.
bool setDateiTime(Runtime& rt, const Target& t) {
    const std::string_view item = t.item;
    if (item != "DATUM" && item != "DATUM.ERSTELLUNG" && item != "DATUM.ZUGRIFF") return false;
    std::string_view file = t.trimmedName;
    const std::size_t sp = file.find(' ');
    file = sp == std::string_view::npos ? std::string_view() : trimView(file.substr(sp + 1));
    const std::string path = FindFile(rt, file);
    if (path.empty() || !FileExists(path)) return true;
    const auto value = parseLocaleDate(t.value);
    if (!value || *value == 0) return true;
    const auto when = timeOfDateValue(*value);
    if (!when) return true;
    const std::string native = nativePath(path);
    if (item == "DATUM")
        writeFileTimes(native, std::nullopt, *when, std::nullopt);
    else if (item == "DATUM.ERSTELLUNG")
        writeFileTimes(native, *when, std::nullopt, std::nullopt);
    else
        writeFileTimes(native, std::nullopt, std::nullopt, *when);
    return true;
}

// "a,b,c" pieces of a target value; missing pieces are empty.
std::string piece(std::string_view v, int n) {
    for (int i = 0; i < n; ++i) {
        const std::size_t c = v.find(',');
        if (c == std::string_view::npos) return {};
        v.remove_prefix(c + 1);
    }
    return std::string(v.substr(0, v.find(',')));
}

int shellFlags(Runtime& rt, const std::string& text) {
    const int f = trimView(text).empty() ? 0 : toInt32HalfEven(Rechne(rt, text));
    return f == 0 ? shellop::AllowUndo : f;
}

bool setShellCopy(Runtime& rt, const Target& t) {
    ShellFileOperation(rt, shellop::Copy, piece(t.value, 0), piece(t.value, 1),
                       shellFlags(rt, piece(t.value, 2)));
    return true;
}

bool setShellDelete(Runtime& rt, const Target& t) {
    ShellFileOperation(rt, shellop::Delete, piece(t.value, 0), {},
                       shellFlags(rt, piece(t.value, 1)));
    return true;
}

}  // namespace

void registerFileSpecialNames(SpecialRegistry& r) {
    r.addGroup("DATEI", dateiValue);
    r.addTargetGroup("DATEI", setDateiTime);
    r.addTarget("SHELLCOPY", setShellCopy);
    r.addTarget("SHELLDELETE", setShellDelete);
}

}  // namespace orbek
