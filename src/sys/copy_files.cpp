// `Kopieren`, `CopyFiles` and `ExpandInstallFile`.
#include "sys/copy_files.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "base/numbers.h"
#include "base/ole_date.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "interp/errors.h"
#include "interp/interrupt.h"
#include "interp/label_lookup.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/atomic_file.h"
#include "platform/file_attributes.h"
#include "platform/find_entries.h"
#include "platform/safe_file_ops.h"
#include "platform/win_path.h"
#include "sys/file_dates.h"
#include "sys/file_ops_texts.h"
#include "sys/folder_tree.h"
#include "vars/evaluator.h"
#include "vars/subst.h"
#include "vars/variables.h"

namespace orbek {

namespace {

bool isSep(char c) { return c == '\\' || c == '/'; }

// A separator is appended in the path's own style: '/' when the path starts with '/', a backslash
// otherwise. "C:\Temp" becomes "C:\Temp\". An empty folder stays empty.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && !isSep(folder.back())) folder += (folder.front() == '/' ? '/' : '\\');
    return folder;
}

// A variable counts as set only when its trimmed text is not empty and evaluates to something
// other than 0.
bool nonZero(Runtime& rt, std::string_view var) {
    const std::string v = GetVar(rt, var);
    return !trimView(v).empty() && Rechne(rt, v) != 0;
}

// The destination name for a candidate under a new name of the form "*.ext".
std::string starName(std::string_view candidate, std::string_view newName) {
    // Only text up to the first dot of the candidate is kept: "a.b.txt" with "*.bak" gives
    // "a.bak".
    const std::size_t dot = candidate.find('.');
    const std::string_view ext = newName.substr(2);
    if (dot == std::string_view::npos) return std::string(candidate) + std::string(ext);
    return std::string(candidate.substr(0, dot + 1)) + std::string(ext);
}

// Copies one candidate; 0 or an errno value.
int copyOne(Runtime& rt, const std::string& sourceFolder, const std::string& destFolder,
            const std::string& candidate, const std::string& destName, bool newNameGiven,
            const std::string& sourcePath, const std::string& destPath) {
    // A source ending in '_' that is copied under a new name goes through the installer. An
    // installer failure becomes -1, which the caller reports without setting a system error.
    if (!sourcePath.empty() && sourcePath.back() == '_' && newNameGiven)
        return ExpandInstallFile(rt, sourceFolder, destFolder, candidate, destName) ? 0 : -1;
    return copyFileSafe(nativePath(sourcePath), nativePath(destPath));
}

}  // namespace

bool CopyFiles(Runtime& rt, std::string sourceFolder, std::string_view pattern,
               std::string destFolder, std::string_view newName, const CopyOptions& o) {
    sourceFolder = withSeparator(sourceFolder);
    destFolder = withSeparator(destFolder);
    // The per-file check routine runs only when the check label exists. The cancel and reject
    // variables are reset on every call, recursive ones included.
    const bool hasCheck = SucheLabel(rt, filetext::kCheckLabel.view()) >= 0;
    SetVar(rt, filetext::kCancelVar.view(), "0");
    SetVar(rt, filetext::kRejectVar.view(), "0");

    if (o.recurse) {
        // Subfolders are collected first and copied depth-first, before this folder's own files.
        // Entries flagged as links are left out. A false result or a stop request ends the walk
        // and is passed up.
        std::vector<std::string> subs;
        for (const FoundEntry& e :
             findEntries(sourceFolder, winattr::Hidden | winattr::System | winattr::Folder))
            if ((e.attributes & winattr::Folder) && !e.link) subs.push_back(e.name);
        for (const std::string& s : subs) {
            const bool r = CopyFiles(rt, sourceFolder + s, pattern, destFolder + s, newName, o);
            if (!r || rt.StopRequested) return r;
        }
    }

    const int mask = (o.hidden ? winattr::Hidden : 0) | (o.archiveOnly ? winattr::Archive : 0);
    // With A, a file passes the archive filter if its Archive bit is set. If H is also given, the
    // Hidden bit alone is enough.
    const int shareMask = winattr::Archive | (o.hidden ? winattr::Hidden : 0);
    std::vector<std::string> candidates;
    for (const FoundEntry& e :
         findEntries(sourceFolder + std::string(pattern.empty() ? "*" : pattern), mask)) {
        // Names starting with '.' are skipped, which covers "." and "..".
        if (e.name.empty() || e.name.front() == '.') continue;
        if (e.attributes & winattr::Folder) continue;
        if (o.notBefore != 0 && dateValueOf(e.written) < o.notBefore) continue;
        if (o.archiveOnly && (e.attributes & shareMask) == 0) continue;
        bool excluded = false;
        const std::string up = upper(e.name);
        // Exclusion patterns are already upper-cased. Each is matched against the upper-cased
        // name, and any single match excludes the file.
        for (const std::string& x : o.excludes)
            if (likeMatch(up, x)) excluded = true;
        if (!excluded) candidates.push_back(e.name);
    }

    // Creating the destination loops on Retry. Abort stops the whole copy, and any other answer
    // carries on without the folder.
    while (!FileExists(destFolder)) {
        if (CreateFolderTree(destFolder) && FileExists(destFolder)) break;
        const int a =
            CallErrorIR(rt, destFolder, filetext::kCreateFolderTitle.view(), false, false);
        if (a == handling::Abort) {
            rt.StopRequested = true;
            return false;
        }
        if (a != handling::Retry) break;
    }

    const bool wildPattern = hasWildcards(pattern);
    for (const std::string& candidate : candidates) {
        // Each candidate is retried from here while the error dialog answers Retry; leaving the
        // loop ends that file.
        for (;;) {  // repeated on Retry
            std::string destName;
            if (newName.empty()) {
                destName = candidate;
            } else if (newName.size() >= 2 && newName.substr(0, 2) == "*.") {
                destName = starName(candidate, newName);
            } else {
                // A wildcard pattern with one fixed new name would send many files to a single
                // name, so the copy stops with an error box.
                if (wildPattern) {
                    MessageBoxRequest box;
                    box.title = filetext::kCopyCommandTitle.str();
                    box.text = filetext::kNamesMismatch.str();
                    box.icon = DialogIcon::Error;
                    rt.dialogs.messageBox(box);
                    rt.StopRequested = true;
                    return false;
                }
                destName = std::string(newName);
            }
            const std::string sourcePath = sourceFolder + candidate;
            const std::string destPath = destFolder + destName;
            if (o.skipExisting && FileExists(destPath)) break;
            if (o.showStatus && rt.fileOps.status.setStatus1)
                rt.fileOps.status.setStatus1(rt, destPath);
            // The source and destination paths are published before the check routine runs, so it
            // can inspect the pair.
            SetVar(rt, filetext::kSourceVar.view(), sourcePath);
            SetVar(rt, filetext::kDestVar.view(), destPath);
            if (hasCheck) {
                Interrupt(rt, filetext::kCheckLabel.view(), interruptmode::Now);
                if (rt.programEnded) return false;
                // A reject skips only this file and resets the flag. A cancel ends the whole copy
                // with false, without setting StopRequested.
                if (nonZero(rt, filetext::kRejectVar.view())) {
                    SetVar(rt, filetext::kRejectVar.view(), "0");
                    break;
                }
                if (nonZero(rt, filetext::kCancelVar.view())) return false;
            }
            const int err = copyOne(rt, sourceFolder, destFolder, candidate, destName,
                                    !newName.empty(), sourcePath, destPath);
            // After a successful copy, the source attribute low byte is copied to the destination.
            // With A, the source's Archive bit is cleared. With M, the source's attributes are
            // reset to Normal before it is removed.
            if (err == 0) {
                const std::string src = nativePath(sourcePath);
                const int a = readAttributes(src);
                if (a >= 0) writeAttributes(nativePath(destPath), a & 0xFF);
                if (o.archiveOnly && a >= 0) writeAttributes(src, a & ~winattr::Archive);
                if (o.move) {
                    writeAttributes(src, winattr::Normal);
                    removeEntry(src);
                }
                break;
            }
            // Only positive errno values are recorded. The installer's -1 is reported without one.
            if (err > 0) setSystemError(rt, err);
            // In the error dialog, Abort stops everything, Retry repeats this file, and any other
            // answer moves on to the next file.
            const int a =
                CallErrorIR(rt, filetext::kCopyPrefix.str() + sourcePath + " => " + destPath,
                            filetext::kError.view(), false, false);
            if (a == handling::Abort) {
                rt.StopRequested = true;
                return false;
            }
            if (a != handling::Retry) break;
        }
        // Events are processed between files, so a stop request raised by the interface is seen
        // here.
        rt.host.processEvents();
        if (rt.StopRequested) return false;
    }
    return true;
}

// The header is 14 bytes: an 8-byte signature, then the unpacked length as little-endian bytes
// 10–13. Bytes 00 10 00 00 give 4096. Unpacking uses a 4096-byte ring buffer filled with spaces,
// with writing starting at 4080.
std::string expandSzdd(std::string_view data, bool& ok) {
    ok = false;
    static constexpr std::string_view kMagic{"SZDD\x88\xF0\x27\x33", 8};
    if (data.size() < 14 || data.substr(0, 8) != kMagic) return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    const std::uint32_t length = byte(10) | (byte(11) << 8) | (byte(12) << 16) |
                                 (static_cast<std::uint32_t>(byte(13)) << 24);
    std::string out;
    // The declared length bounds the output; a damaged stream cannot make it grow without end.
    out.reserve(std::min<std::uint32_t>(length, 1u << 24));
    unsigned char window[4096];
    std::fill(std::begin(window), std::end(window), ' ');
    std::size_t pos = 4096 - 16;
    std::size_t i = 14;
    while (i < data.size() && out.size() < length) {
        // Each control byte covers up to eight items, lowest bit first. A set bit means one
        // literal byte; a clear bit means a two-byte back reference.
        const unsigned char control = byte(i++);
        for (int bit = 0; bit < 8 && i < data.size() && out.size() < length; ++bit) {
            if (control & (1 << bit)) {
                const unsigned char c = byte(i++);
                out += static_cast<char>(c);
                window[pos] = c;
                pos = (pos + 1) & 0xFFF;
            } else {
                // A back reference cut off by the end of the data makes the whole result fail.
                if (i + 1 >= data.size()) return {};
                const unsigned a = byte(i), b = byte(i + 1);
                i += 2;
                // The offset takes 12 bits: the low 8 from a and the high 4 from b's top nibble.
                // The length is b's low nibble plus 3, so 3 to 18. With a = 0x10 and b = 0x25, the
                // offset is 0x210 (528) and the length is 8.
                const std::size_t offset = a | ((b & 0xF0u) << 4);
                const unsigned len = (b & 0x0Fu) + 3;
                for (unsigned k = 0; k < len && out.size() < length; ++k) {
                    const unsigned char c = window[(offset + k) & 0xFFF];
                    out += static_cast<char>(c);
                    window[pos] = c;
                    pos = (pos + 1) & 0xFFF;
                }
            }
        }
    }
    // The output must reach exactly the declared length; a shorter output counts as damaged.
    if (out.size() != length) return {};
    ok = true;
    return out;
}

bool ExpandInstallFile(Runtime& rt, std::string_view sourceFolder, std::string_view destFolder,
                       std::string_view sourceName, std::string_view destName) {
    const std::string sourcePath =
        withSeparator(std::string(sourceFolder)) + std::string(sourceName);
    const std::string destPath = withSeparator(std::string(destFolder)) + std::string(destName);
    // A missing source shows an information box and fails.
    if (!FileExists(sourcePath)) {
        MessageBoxRequest box;
        box.title = filetext::kCopyTitle.str();
        box.icon = DialogIcon::Information;
        box.text = filetext::kInstallSourceMissing.str() + "\"" + sourcePath + "\"";
        rt.dialogs.messageBox(box);
        return false;
    }
    const std::string src = nativePath(sourcePath);
    const std::string dst = nativePath(destPath);
    // Without version resources to compare, the newer write time decides: an existing
    // destination that is newer than the source stays, and that counts as success.
    struct stat s {
    }, d{};
    // When the destination's write time is strictly newer, nothing is copied and the result is
    // true. Equal times still copy.
    if (::stat(src.c_str(), &s) == 0 && ::stat(dst.c_str(), &d) == 0 &&
        (d.st_mtim.tv_sec > s.st_mtim.tv_sec ||
         (d.st_mtim.tv_sec == s.st_mtim.tv_sec && d.st_mtim.tv_nsec > s.st_mtim.tv_nsec)))
        return true;
    int err = 0;
    const auto data = readWholeFile(src);
    bool packed = false;
    // Data that is not in SZDD form, or fails to unpack, is copied unchanged as a plain file.
    std::string plain = data ? expandSzdd(*data, packed) : std::string();
    if (!data) {
        err = EIO;
    } else if (packed) {
        // Unpacked data is refused if source and destination are the same file (EBUSY) or the
        // destination is write-protected (EACCES). Otherwise it replaces the destination
        // atomically.
        if (sameFile(src, dst))
            err = EBUSY;
        else if (isWriteProtected(dst))
            err = EACCES;
        else
            err = replaceFileAtomically(dst, plain);
        if (!err) markChanged(dst);
    } else {
        err = copyFileSafe(src, dst);
    }
    // Every failure shows a box naming the destination and returns false.
    if (err) {
        MessageBoxRequest box;
        box.text = std::string(destName) + filetext::kInstallFailed.str();
        rt.dialogs.messageBox(box);
        return false;
    }
    return true;
}

// The parameter has the form sources|destination|options, split at the first and last '|'.
// "a.txt|R" has only one bar, which gives an empty destination with options "R". With no bar,
// everything is sources and there are no options.
void kopierenCommand(Runtime& rt, std::string& parameter) {
    const std::size_t first = parameter.find('|');
    const std::size_t last = parameter.rfind('|');
    std::string sources = DoSubst(rt, parameter.substr(0, first));
    std::string dest = first == std::string::npos || last == first
                           ? std::string()
                           : DoSubst(rt, parameter.substr(first + 1, last - first - 1));
    const std::string options =
        first == std::string::npos ? std::string() : parameter.substr(last + 1);

    std::string destFolder = dest, newName;
    // A destination containing a dot is split into a folder and a new name: "C:\X\b.txt" gives
    // "C:\X\" and "b.txt". A dot anywhere in the text triggers the split.
    if (dest.find('.') != std::string::npos) {
        const std::size_t sep = dest.find_last_of("\\/");
        destFolder = sep == std::string::npos ? std::string() : dest.substr(0, sep + 1);
        newName = sep == std::string::npos ? dest : dest.substr(sep + 1);
    }
    destFolder = withSeparator(destFolder);

    CopyOptions o;
    char letter = 0;
    std::string value;
    std::int32_t pos = 0;
    // Options are read in order. T and P update the status display at once, before any copying.
    while (GetNextOption(options, letter, value, pos)) {
        switch (letter) {
            case 'D':
                if (auto d = parseLocaleDate(DoSubst(rt, value))) o.notBefore = *d;
                break;
            case 'A':
                o.archiveOnly = true;
                break;
            case 'H':
                o.hidden = true;
                break;
            case 'S':
                o.skipExisting = true;
                break;
            case 'M':
                o.move = true;
                break;
            case 'R':
                o.recurse = true;
                break;
            case 'U':
                o.showStatus = true;
                break;
            case 'X': {
                const std::string list = DoSubst(rt, value);
                std::size_t b = 0;
                // The X list is split at ';', and each piece is trimmed, upper-cased and kept only
                // if not empty.
                while (b <= list.size()) {
                    std::size_t e = list.find(';', b);
                    if (e == std::string::npos) e = list.size();
                    const std::string_view piece =
                        trimView(std::string_view(list).substr(b, e - b));
                    if (!piece.empty()) o.excludes.push_back(upper(piece));
                    b = e + 1;
                }
                break;
            }
            case 'T':
                if (rt.fileOps.status.setText) rt.fileOps.status.setText(rt, DoSubst(rt, value));
                break;
            case 'P':
                if (rt.fileOps.status.setPercent)
                    rt.fileOps.status.setPercent(rt,
                                                 toInt32HalfEven(Rechne(rt, DoSubst(rt, value))));
                break;
            default:
                break;
        }
    }

    // The folder carries over between sources. A source without a folder part reuses the previous
    // folder; only the first such source takes the current folder.
    std::string folder;  // of the previous source
    bool firstSource = true;
    std::size_t b = 0;
    while (b <= sources.size()) {
        std::size_t e = sources.find(';', b);
        if (e == std::string::npos) e = sources.size();
        const std::string source = trim(std::string_view(sources).substr(b, e - b));
        b = e + 1;
        if (source.empty()) continue;
        std::string pattern;
        const std::size_t sep = source.find_last_of("\\/");
        if (sep != std::string::npos) {
            folder = source.substr(0, sep + 1);
            pattern = source.substr(sep + 1);
            // A last part without wildcards that names an existing directory becomes the folder
            // itself, with an empty pattern that copies all its files.
            if (!pattern.empty() && !hasWildcards(pattern)) {
                struct stat st {};
                if (::stat(nativePath(source).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                    folder = source;
                    pattern.clear();
                }
            }
        } else {
            pattern = source;
            if (firstSource) folder = currentFolder();
        }
        firstSource = false;
        // Processing stops at the first source that fails or is stopped.
        if (!CopyFiles(rt, folder, pattern, destFolder, newName, o) || rt.StopRequested) break;
    }
}

}  // namespace orbek
