// Scripting.FileSystemObject: files, folders and drives through the runtime's Windows path
// layer, so "C:\…" means here what it means to every other command.
#include <sys/stat.h>

#include <cerrno>
#include <random>

#include "base/cp1252.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "objects/fso_items.h"
#include "objects/fso_paths.h"
#include "objects/member_table.h"
#include "objects/own_classes.h"
#include "objects/text_stream.h"
#include "objects/value_convert.h"
#include "platform/file_attributes.h"
#include "platform/safe_file_ops.h"
#include "platform/temp_files.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

// GetSpecialFolder numbers.
constexpr int kWindowsFolder = 0, kSystemFolder = 1, kTemporaryFolder = 2;

// Each instance seeds its own generator from std::random_device, and only GetTempName draws from
// it.
class FileSystemObject final : public AutomationObject {
  public:
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "FileSystemObject"; }
    std::mt19937 random{std::random_device{}()};
};

InvokeResult ok(Value v = {}) {
    InvokeResult r;
    r.value = std::move(v);
    return r;
}

// A missing argument reads as "", so the optional path arguments of the members below behave like
// an empty path.
std::string arg(const Arguments& a, std::size_t i) { return i < a.size() ? valueText(a[i]) : ""; }

// stat follows symbolic links, so a link to a folder counts as a folder.
bool isDirectory(const std::string& linux) {
    struct stat st {};
    return ::stat(linux.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Any entry that stat finds and that is not a folder counts as a file, not only regular files.
bool isFile(const std::string& linux) {
    struct stat st {};
    return ::stat(linux.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

InvokeResult buildPathMember(FileSystemObject&, Arguments& a) {
    return ok(buildPath(arg(a, 0), arg(a, 1)));
}
InvokeResult getAbsolutePathName(FileSystemObject&, Arguments& a) {
    return ok(absolutePath(arg(a, 0)));
}
InvokeResult getBaseName(FileSystemObject&, Arguments& a) { return ok(baseNameOf(arg(a, 0))); }
InvokeResult getExtensionName(FileSystemObject&, Arguments& a) {
    return ok(extensionNameOf(arg(a, 0)));
}
InvokeResult getFileName(FileSystemObject&, Arguments& a) { return ok(fileNameOf(arg(a, 0))); }
InvokeResult getParentFolderName(FileSystemObject&, Arguments& a) {
    return ok(parentNameOf(arg(a, 0)));
}
InvokeResult getDriveName(FileSystemObject&, Arguments& a) { return ok(driveNameOf(arg(a, 0))); }

// An empty path answers false without touching the disk. Any other path is made absolute in script
// form, then mapped to its Linux path.
InvokeResult fileExists(FileSystemObject&, Arguments& a) {
    const std::string p = arg(a, 0);
    return ok(!p.empty() && isFile(linuxPathOf(absolutePath(p))));
}
// Same steps as FileExists, but only folders count.
InvokeResult folderExists(FileSystemObject&, Arguments& a) {
    const std::string p = arg(a, 0);
    return ok(!p.empty() && isDirectory(linuxPathOf(absolutePath(p))));
}
InvokeResult driveExistsMember(FileSystemObject&, Arguments& a) {
    return ok(driveExists(arg(a, 0)));
}

InvokeResult getFile(FileSystemObject&, Arguments& a) { return fileObject(arg(a, 0)); }
InvokeResult getFolder(FileSystemObject&, Arguments& a) { return folderObject(arg(a, 0)); }
// Specs of up to three characters ("C", "C:", "C:\") pass as written. A longer spec, such as a
// full path, is cut to its drive name first.
InvokeResult getDrive(FileSystemObject&, Arguments& a) {
    std::string spec = arg(a, 0);
    if (spec.size() > 3) spec = driveNameOf(spec);
    return driveObject(spec);
}
InvokeResult drives(FileSystemObject&, Arguments&) { return ok(Value(drivesCollection())); }

// The special folders are built with mustExist false, so they are returned even when absent on
// disk. The temporary folder is a Linux path and is turned back into a script path first.
InvokeResult getSpecialFolder(FileSystemObject&, Arguments& a) {
    std::int32_t n = 0;
    if (const int e = toInt32(a[0], n)) return InvokeResult::fail(e);
    switch (n) {
        case kWindowsFolder:
            return folderObject(WindowsFolder(), false);
        case kSystemFolder:
            return folderObject(SystemFolder(), false);
        case kTemporaryFolder:
            return folderObject(scriptPathOfLinux(tempFolder()), false);
        default:
            return InvokeResult::fail(automation_error::InvalidCall);
    }
}

// "radXXXXX.tmp", five hex digits, as the system's generator names them; nothing is created.
InvokeResult getTempName(FileSystemObject& fso, Arguments&) {
    // Five independent draws, each reduced modulo 16, pick the hex digits. Nothing checks that the
    // name is unused.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name = "rad";
    for (int i = 0; i < 5; ++i) name += kHex[fso.random() % 16];
    return ok(name + ".tmp");
}

// lstat makes any existing entry, even a dangling link, give FileExists. mkdir creates one level
// only, so a missing parent shows as ENOENT and becomes PathNotFound. Other errno values go
// through failWithErrno.
InvokeResult createFolder(FileSystemObject&, Arguments& a) {
    const std::string p = absolutePath(arg(a, 0));
    const std::string linux = newEntryPath(p);
    struct stat st {};
    if (::lstat(linux.c_str(), &st) == 0) return InvokeResult::fail(automation_error::FileExists);
    if (::mkdir(linux.c_str(), 0777) != 0)
        return errno == ENOENT ? InvokeResult::fail(automation_error::PathNotFound)
                               : failWithErrno(errno);
    return folderObject(p);
}

// CreateTextFile(file [, overwrite [, unicode]])
InvokeResult createTextFile(FileSystemObject&, Arguments& a) {
    // overwrite defaults to true and unicode to false. A missing or non-folder parent gives
    // PathNotFound before any stream is opened.
    bool overwrite = true, unicode = false;
    if (a.size() > 1)
        if (const int e = toBoolean(a[1], overwrite)) return InvokeResult::fail(e);
    if (a.size() > 2)
        if (const int e = toBoolean(a[2], unicode)) return InvokeResult::fail(e);
    const std::string p = absolutePath(arg(a, 0));
    if (!isDirectory(linuxPathOf(parentNameOf(p))))
        return InvokeResult::fail(automation_error::PathNotFound);
    return openTextStream(newEntryPath(p), iomode::ForWriting, true,
                          unicode ? tristate::True : tristate::False, overwrite);
}

// OpenTextFile(file [, iomode [, create [, format]]])
InvokeResult openTextFile(FileSystemObject&, Arguments& a) {
    // The defaults are reading, no create, and the tristate False format. The parent is checked
    // only when create is set; otherwise openTextStream reports a missing file itself.
    std::int32_t mode = iomode::ForReading, format = tristate::False;
    bool create = false;
    if (a.size() > 1)
        if (const int e = toInt32(a[1], mode)) return InvokeResult::fail(e);
    if (a.size() > 2)
        if (const int e = toBoolean(a[2], create)) return InvokeResult::fail(e);
    if (a.size() > 3)
        if (const int e = toInt32(a[3], format)) return InvokeResult::fail(e);
    const std::string p = absolutePath(arg(a, 0));
    if (create && !isDirectory(linuxPathOf(parentNameOf(p))))
        return InvokeResult::fail(automation_error::PathNotFound);
    return openTextStream(newEntryPath(p), mode, create, format);
}

// The entries a source names: itself, or every match of wildcards in its last component.
// Folders or files only, as the member works on one kind.
std::vector<std::string> sourcesOf(const std::string& source, bool folders) {
    // Without wildcards the result is the path itself, or nothing when it is missing or of the
    // other kind. With wildcards every entry of the parent folder whose name matches is returned,
    // in folderEntries' case-insensitive order.
    const std::string p = absolutePath(source);
    std::vector<std::string> out;
    const std::string name = fileNameOf(p);
    if (!hasWildcards(name)) {
        const std::string linux = linuxPathOf(p);
        if (folders ? isDirectory(linux) : isFile(linux)) out.push_back(p);
        return out;
    }
    const std::string parent = parentNameOf(p);
    for (const std::string& n : folderEntries(linuxPathOf(parent), folders))
        if (matchFileWildcard(name, n)) out.push_back(buildPath(parent, n));
    return out;
}

// Both separators count, because the script may use either.
bool endsWithSeparator(const std::string& p) {
    return !p.empty() && (p.back() == '\\' || p.back() == '/');
}

// Copy or move of files or folders; the destination is a folder when it ends with a separator
// or the source has wildcards.
InvokeResult transfer(Arguments& a, bool folders, bool move) {
    // overwrite is read only for copies; the move rows take two arguments, so a[2] never exists
    // for them. Example: CopyFile "C:\a\*.txt", "C:\b" sets intoFolder from the wildcard, so
    // "C:\a\x.txt" goes to "C:\b\x.txt". Without a separator, wildcard or existing target folder
    // for a move, the destination names the target itself.
    bool overwrite = true;
    if (!move && a.size() > 2)
        if (const int e = toBoolean(a[2], overwrite)) return InvokeResult::fail(e);
    const std::string source = arg(a, 0), dest = arg(a, 1);
    const std::vector<std::string> sources = sourcesOf(source, folders);
    if (sources.empty())
        return InvokeResult::fail(folders ? automation_error::PathNotFound
                                          : automation_error::FileNotFound);
    const bool intoFolder = endsWithSeparator(dest) || hasWildcards(fileNameOf(source)) ||
                            (move && isDirectory(linuxPathOf(absolutePath(dest))));
    for (const std::string& s : sources) {
        const std::string target =
            intoFolder ? buildPath(absolutePath(dest), fileNameOf(s)) : absolutePath(dest);
        const std::string from = linuxPathOf(s), to = newEntryPath(target);
        struct stat st {};
        // lstat sees a dangling link at the target as an existing entry.
        const bool exists = ::lstat(to.c_str(), &st) == 0;
        int err = 0;
        if (move) {
            // Moves never replace. An occupied target comes back as EEXIST and gives FileExists
            // below.
            err = renameNoReplace(from, to);
        } else {
            // The loop stops at the first failure, and sources handled before it stay copied or
            // moved.
            if (exists && !overwrite) return InvokeResult::fail(automation_error::FileExists);
            // A folder copy onto an existing folder skips the write-protection test and goes
            // straight to copyTree.
            if (exists && !folders && isWriteProtected(to))
                return InvokeResult::fail(automation_error::PermissionDenied);
            err = folders ? copyTree(from, to) : copyFileSafe(from, to);
        }
        // The two errno values the script checks for get their own numbers; anything else goes
        // through failWithErrno.
        if (err == EEXIST) return InvokeResult::fail(automation_error::FileExists);
        if (err == ENOENT) return InvokeResult::fail(automation_error::PathNotFound);
        if (err) return failWithErrno(err);
    }
    return ok();
}

InvokeResult copyFile(FileSystemObject&, Arguments& a) { return transfer(a, false, false); }
InvokeResult copyFolder(FileSystemObject&, Arguments& a) { return transfer(a, true, false); }
InvokeResult moveFile(FileSystemObject&, Arguments& a) { return transfer(a, false, true); }
InvokeResult moveFolder(FileSystemObject&, Arguments& a) { return transfer(a, true, true); }

// DeleteFile / DeleteFolder (spec [, force]): read-only entries only with force.
InvokeResult remove(Arguments& a, bool folders) {
    // force defaults to false. Sources are chosen like those of CopyFile, so wildcards in the last
    // component delete every match.
    bool force = false;
    if (a.size() > 1)
        if (const int e = toBoolean(a[1], force)) return InvokeResult::fail(e);
    const std::vector<std::string> sources = sourcesOf(arg(a, 0), folders);
    if (sources.empty())
        return InvokeResult::fail(folders ? automation_error::PathNotFound
                                          : automation_error::FileNotFound);
    for (const std::string& s : sources) {
        const std::string linux = linuxPathOf(s);
        // With force the ReadOnly bit is cleared, the other stored bits are kept, and then the
        // entry is removed. Without force the first read-only entry stops the loop, and earlier
        // matches stay deleted.
        if (isWriteProtected(linux)) {
            if (!force) return InvokeResult::fail(automation_error::PermissionDenied);
            writeAttributes(linux, readAttributes(linux) & ~winattr::ReadOnly & winattr::Stored);
        }
        const int err = folders ? removeTree(linux, !force) : removeEntry(linux);
        if (err) return failWithErrno(err);
    }
    return ok();
}

InvokeResult deleteFile(FileSystemObject&, Arguments& a) { return remove(a, false); }
InvokeResult deleteFolder(FileSystemObject&, Arguments& a) { return remove(a, true); }

using M = MemberTable<FileSystemObject>;
// Drives is the only property here and has no call form. Every other member is a call with its own
// argument range.
const M kMembers = {
    {"BuildPath", nullptr, buildPathMember, nullptr, nullptr, 2, 2},
    {"GetAbsolutePathName", nullptr, getAbsolutePathName, nullptr, nullptr, 1, 1},
    {"GetBaseName", nullptr, getBaseName, nullptr, nullptr, 1, 1},
    {"GetExtensionName", nullptr, getExtensionName, nullptr, nullptr, 1, 1},
    {"GetFileName", nullptr, getFileName, nullptr, nullptr, 1, 1},
    {"GetParentFolderName", nullptr, getParentFolderName, nullptr, nullptr, 1, 1},
    {"GetDriveName", nullptr, getDriveName, nullptr, nullptr, 1, 1},
    {"FileExists", nullptr, fileExists, nullptr, nullptr, 1, 1},
    {"FolderExists", nullptr, folderExists, nullptr, nullptr, 1, 1},
    {"DriveExists", nullptr, driveExistsMember, nullptr, nullptr, 1, 1},
    {"GetFile", nullptr, getFile, nullptr, nullptr, 1, 1},
    {"GetFolder", nullptr, getFolder, nullptr, nullptr, 1, 1},
    {"GetDrive", nullptr, getDrive, nullptr, nullptr, 1, 1},
    {"GetSpecialFolder", nullptr, getSpecialFolder, nullptr, nullptr, 1, 1},
    {"GetTempName", nullptr, getTempName, nullptr, nullptr, 0, 0},
    {"Drives", drives, nullptr, nullptr, nullptr, 0, 0},
    {"CreateFolder", nullptr, createFolder, nullptr, nullptr, 1, 1},
    {"CreateTextFile", nullptr, createTextFile, nullptr, nullptr, 1, 3},
    {"OpenTextFile", nullptr, openTextFile, nullptr, nullptr, 1, 4},
    {"CopyFile", nullptr, copyFile, nullptr, nullptr, 2, 3},
    {"CopyFolder", nullptr, copyFolder, nullptr, nullptr, 2, 3},
    {"MoveFile", nullptr, moveFile, nullptr, nullptr, 2, 2},
    {"MoveFolder", nullptr, moveFolder, nullptr, nullptr, 2, 2},
    {"DeleteFile", nullptr, deleteFile, nullptr, nullptr, 1, 2},
    {"DeleteFolder", nullptr, deleteFolder, nullptr, nullptr, 1, 2},
};

InvokeResult FileSystemObject::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kMembers.invoke(*this, member, kind, args);
}

}  // namespace

// Each call gives a new, independent object with its own random generator.
ObjectRef createFileSystemObject(ObjectServices&) { return std::make_shared<FileSystemObject>(); }

}  // namespace orbek
