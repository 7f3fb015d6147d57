// Drive, Folder, File and their collections.
#include "objects/fso_items.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "base/cp1252.h"
#include "base/ole_date.h"
#include "base/text.h"
#include "objects/fso_paths.h"
#include "objects/member_table.h"
#include "objects/text_stream.h"
#include "objects/value_convert.h"
#include "platform/drive_table.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/safe_file_ops.h"
#include "platform/short_names.h"
#include "platform/volume_info.h"

namespace orbek {

namespace {

// The German type text of every folder, held in cp1252 and read through str().
constexpr Cp1252Literal kFolderType{"Dateiordner"};
// Appended to the upper-cased extension, so "report.txt" has the type "TXT-Datei"; a name without
// an extension gets the plain word.
constexpr std::string_view kFileTypeSuffix = "-Datei";
constexpr std::string_view kPlainFileType = "Datei";

InvokeResult ok(Value v = {}) {
    InvokeResult r;
    r.value = std::move(v);
    return r;
}

// Follows symbolic links, unlike the lstat calls elsewhere.
bool statPath(const std::string& linux, struct stat& st) { return ::stat(linux.c_str(), &st) == 0; }

// A file time as a local date, the way the file system showed it on Windows.
Value localDate(const timespec& t) {
    std::tm tm{};
    const std::time_t secs = t.tv_sec;
    localtime_r(&secs, &tm);
    const auto d = civilToOleDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                  tm.tm_min, tm.tm_sec);
    return d ? Value(DateValue{*d}) : Value();
}

// The entry's own spelling on disk for the last component of `path`.
std::string storedName(const std::string& path) {
    // The name is taken from the resolved Linux path and converted back to cp1252, so the disk's
    // own spelling comes back. When the script path has no name, or the Linux path no slash, the
    // script's own spelling is returned.
    const std::string linux = linuxPathOf(path);
    const std::size_t slash = linux.find_last_of('/');
    const std::string name = fileNameOf(path);
    if (name.empty() || slash == std::string::npos) return name;
    return utf8ToCp1252(std::string_view(linux).substr(slash + 1));
}

// Only the last component is respelled; the parent keeps the script's spelling. A root path, which
// has no parent, is returned unchanged.
std::string storedPath(const std::string& path) {
    const std::string parent = parentNameOf(path);
    const std::string name = storedName(path);
    if (parent.empty() || name.empty()) return path;
    return buildPath(parent, name);
}

// lstat keeps symbolic links from being followed, and only regular files add their size.
// Unreadable folders and entries add nothing, and depth stops any runaway recursion.
std::uint64_t treeSize(const std::string& linux, int depth) {
    // Deep enough for any real tree, and a stop for a loop made of bind mounts.
    constexpr int kMaxDepth = 256;
    if (depth > kMaxDepth) return 0;
    std::uint64_t total = 0;
    DIR* d = ::opendir(linux.c_str());
    if (!d) return 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        const std::string child = linux + "/" + n;
        struct stat st {};
        if (::lstat(child.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            total += treeSize(child, depth + 1);
        else if (S_ISREG(st.st_mode))
            total += static_cast<std::uint64_t>(st.st_size);
    }
    ::closedir(d);
    return total;
}

// Members both files and folders have.
class Entry : public AutomationObject {
  public:
    explicit Entry(std::string p) : path(std::move(p)) {}
    std::string path;  // absolute script path
    std::string linux() const { return linuxPathOf(path); }
};

InvokeResult entryPath(Entry& e, Arguments&) { return ok(storedPath(e.path)); }
InvokeResult entryName(Entry& e, Arguments&) { return ok(storedName(e.path)); }

// An empty name, or one with a separator, gives InvalidCall. The new cp1252 name is converted to
// UTF-8 and appended to the Linux parent. For example, "C:\a\x.txt" with Name = "y.txt" becomes
// "C:\a\y.txt", but only when the rename succeeds.
InvokeResult letName(Entry& e, Arguments& a) {
    const std::string name = valueText(a[0]);
    if (name.empty() || name.find_first_of("\\/") != std::string::npos)
        return InvokeResult::fail(automation_error::InvalidCall);
    const std::string target = buildPath(parentNameOf(e.path), name);
    const std::string from = e.linux();
    const std::string to = linuxPathOf(parentNameOf(e.path)) + "/" + cp1252ToUtf8(name);
    if (const int err = renameNoReplace(from, to)) {
        return err == EEXIST ? InvokeResult::fail(automation_error::FileExists)
                             : failWithErrno(err);
    }
    e.path = target;
    return ok();
}

// A negative value from readAttributes means the entry could not be read, and gives FileNotFound.
InvokeResult entryAttributes(Entry& e, Arguments&) {
    const int a = readAttributes(e.linux());
    if (a < 0) return InvokeResult::fail(automation_error::FileNotFound);
    return ok(static_cast<std::int64_t>(a));
}

// Masking with Stored drops every bit the file system does not keep before anything is written.
InvokeResult letAttributes(Entry& e, Arguments& a) {
    std::int32_t bits = 0;
    if (const int err = toInt32(a[0], bits)) return InvokeResult::fail(err);
    if (const int err = writeAttributes(e.linux(), bits & winattr::Stored))
        return failWithErrno(err);
    return ok();
}

enum class TimeKind { Created, Written, Accessed };
// K picks one of the three recorded times when the template is instantiated; a missing entry gives
// FileNotFound.
template <TimeKind K>
InvokeResult entryTime(Entry& e, Arguments&) {
    const auto t = readFileTimes(e.linux());
    if (!t) return InvokeResult::fail(automation_error::FileNotFound);
    return ok(localDate(K == TimeKind::Created   ? t->created
                        : K == TimeKind::Written ? t->written
                                                 : t->accessed));
}

// A root has no parent, so ParentFolder gives an empty value there rather than an error.
InvokeResult entryParent(Entry& e, Arguments&) {
    const std::string parent = parentNameOf(e.path);
    if (parent.empty()) return ok();
    return folderObject(parent);
}

// A path without a drive gives an empty value; otherwise the drive must be in the drive table, or
// driveObject fails.
InvokeResult entryDrive(Entry& e, Arguments&) {
    const std::string drive = driveNameOf(e.path);
    if (drive.empty()) return ok();
    return driveObject(drive);
}

// LongShortPath fills both forms, and only the short path's last component is returned.
InvokeResult entryShortName(Entry& e, Arguments&) {
    std::string longPath, shortPath;
    LongShortPath(e.path, longPath, shortPath);
    return ok(fileNameOf(shortPath));
}

InvokeResult entryShortPath(Entry& e, Arguments&) {
    std::string longPath, shortPath;
    LongShortPath(e.path, longPath, shortPath);
    return ok(shortPath);
}

// Delete([force]): a read-only entry is refused unless force is true.
InvokeResult entryDelete(Entry& e, Arguments& a) {
    bool force = false;
    if (!a.empty())
        if (const int err = toBoolean(a[0], force)) return InvokeResult::fail(err);
    const std::string linux = e.linux();
    struct stat st {};
    if (::lstat(linux.c_str(), &st) != 0) return failWithErrno(errno);
    if (isWriteProtected(linux)) {
        if (!force) return InvokeResult::fail(automation_error::PermissionDenied);
        writeAttributes(linux, readAttributes(linux) & ~winattr::ReadOnly & winattr::Stored);
    }
    const int err = S_ISDIR(st.st_mode) ? removeTree(linux, !force) : removeEntry(linux);
    if (err) return failWithErrno(err);
    return ok();
}

// The destination of a copy or move: into a folder when it ends with a separator or is one.
std::string destinationOf(const Entry& e, const std::string& dest) {
    const std::string abs = absolutePath(dest);
    if (!dest.empty() && (dest.back() == '\\' || dest.back() == '/'))
        return buildPath(abs, storedName(e.path));
    return abs;
}

// The target is tested with stat, which follows links. The source's own kind then picks a tree
// copy or a file copy. overwrite defaults to true.
InvokeResult entryCopy(Entry& e, Arguments& a) {
    bool overwrite = true;
    if (a.size() > 1)
        if (const int err = toBoolean(a[1], overwrite)) return InvokeResult::fail(err);
    const std::string target = destinationOf(e, valueText(a[0]));
    const std::string to = newEntryPath(target);
    struct stat st {};
    const bool exists = statPath(to, st);
    if (exists && !overwrite) return InvokeResult::fail(automation_error::FileExists);
    const std::string from = e.linux();
    if (!statPath(from, st)) return InvokeResult::fail(automation_error::FileNotFound);
    const int err = S_ISDIR(st.st_mode) ? copyTree(from, to) : copyFileSafe(from, to);
    if (err) return failWithErrno(err);
    return ok();
}

// The rename never replaces an existing target. path changes only on success, so a failed Move
// leaves the object naming its old place.
InvokeResult entryMove(Entry& e, Arguments& a) {
    const std::string target = destinationOf(e, valueText(a[0]));
    const int err = renameNoReplace(e.linux(), newEntryPath(target));
    if (err) {
        return err == EEXIST ? InvokeResult::fail(automation_error::FileExists)
                             : failWithErrno(err);
    }
    e.path = target;
    return ok();
}

// File
class FileItem final : public Entry {
  public:
    using Entry::Entry;
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "File"; }
};

// st_size is the byte count of the entry stat reaches, following links.
InvokeResult fileSize(Entry& e, Arguments&) {
    struct stat st {};
    if (!statPath(e.linux(), st)) return InvokeResult::fail(automation_error::FileNotFound);
    return ok(static_cast<std::int64_t>(st.st_size));
}

InvokeResult fileType(Entry& e, Arguments&) {
    const std::string ext = extensionNameOf(e.path);
    if (ext.empty()) return ok(std::string(kPlainFileType));
    return ok(upper(ext) + std::string(kFileTypeSuffix));
}

// OpenAsTextStream([iomode [, format]])
InvokeResult openAsTextStream(Entry& e, Arguments& a) {
    std::int32_t mode = iomode::ForReading, format = tristate::False;
    if (!a.empty())
        if (const int err = toInt32(a[0], mode)) return InvokeResult::fail(err);
    if (a.size() > 1)
        if (const int err = toInt32(a[1], format)) return InvokeResult::fail(err);
    return openTextStream(e.linux(), mode, false, format);
}

using EntryTable = MemberTable<Entry>;
// File and Folder share every member written against Entry. Name is the only member that can be
// assigned, besides Attributes.
const EntryTable kFileMembers = {
    {"", entryPath, entryPath, nullptr, nullptr, 0, 0},
    {"Path", entryPath, entryPath, nullptr, nullptr, 0, 0},
    {"Name", entryName, entryName, letName, nullptr, 0, 0},
    {"Attributes", entryAttributes, entryAttributes, letAttributes, nullptr, 0, 0},
    {"DateCreated", entryTime<TimeKind::Created>, nullptr, nullptr, nullptr, 0, 0},
    {"DateLastModified", entryTime<TimeKind::Written>, nullptr, nullptr, nullptr, 0, 0},
    {"DateLastAccessed", entryTime<TimeKind::Accessed>, nullptr, nullptr, nullptr, 0, 0},
    {"Drive", entryDrive, nullptr, nullptr, nullptr, 0, 0},
    {"ParentFolder", entryParent, nullptr, nullptr, nullptr, 0, 0},
    {"ShortName", entryShortName, nullptr, nullptr, nullptr, 0, 0},
    {"ShortPath", entryShortPath, nullptr, nullptr, nullptr, 0, 0},
    {"Size", fileSize, nullptr, nullptr, nullptr, 0, 0},
    {"Type", fileType, nullptr, nullptr, nullptr, 0, 0},
    {"Copy", nullptr, entryCopy, nullptr, nullptr, 1, 2},
    {"Move", nullptr, entryMove, nullptr, nullptr, 1, 1},
    {"Delete", nullptr, entryDelete, nullptr, nullptr, 0, 1},
    {"OpenAsTextStream", nullptr, openAsTextStream, nullptr, nullptr, 0, 2},
};

InvokeResult FileItem::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kFileMembers.invoke(*this, member, kind, args);
}

// Collections of a folder's files or sub-folders.
class EntryCollection final : public AutomationObject {
  public:
    EntryCollection(std::string path, bool ofFolders)
        : folder(std::move(path)), folders(ofFolders) {}
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return folders ? "Folders" : "Files"; }
    std::string folder;  // absolute script path
    bool folders;
};

InvokeResult collectionCount(EntryCollection& c, Arguments&) {
    return ok(static_cast<std::int64_t>(folderEntries(linuxPathOf(c.folder), c.folders).size()));
}

// Names are compared without regard to letter case. The first match in folderEntries' sorted order
// wins, and no match gives PathNotFound or FileNotFound by kind.
InvokeResult collectionItem(EntryCollection& c, Arguments& a) {
    const std::string name = valueText(a[0]);
    for (const std::string& n : folderEntries(linuxPathOf(c.folder), c.folders))
        if (equalsNoCase(n, name)) {
            const std::string p = buildPath(c.folder, n);
            return c.folders ? folderObject(p) : fileObject(p);
        }
    return InvokeResult::fail(c.folders ? automation_error::PathNotFound
                                        : automation_error::FileNotFound);
}

// Folders.Add(name) makes a sub-folder.
InvokeResult collectionAdd(EntryCollection& c, Arguments& a) {
    // A Files collection shares the table, so Add is turned away here with NoSuchMember. The name
    // is appended as given, with no test for separators.
    if (!c.folders) return InvokeResult::fail(automation_error::NoSuchMember);
    const std::string name = valueText(a[0]);
    if (name.empty()) return InvokeResult::fail(automation_error::InvalidCall);
    const std::string p = buildPath(c.folder, name);
    const std::string linux = linuxPathOf(c.folder) + "/" + cp1252ToUtf8(name);
    struct stat st {};
    if (statPath(linux, st)) return InvokeResult::fail(automation_error::FileExists);
    if (::mkdir(linux.c_str(), 0777) != 0) return failWithErrno(errno);
    return folderObject(p);
}

const MemberTable<EntryCollection> kCollectionMembers = {
    {"Count", collectionCount, nullptr, nullptr, nullptr, 0, 0},
    {"Item", collectionItem, collectionItem, nullptr, nullptr, 1, 1},
    {"", collectionItem, collectionItem, nullptr, nullptr, 1, 1},
    {"Add", nullptr, collectionAdd, nullptr, nullptr, 1, 1},
};

InvokeResult EntryCollection::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kCollectionMembers.invoke(*this, member, kind, args);
}

// Folder
class FolderItem final : public Entry {
  public:
    using Entry::Entry;
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "Folder"; }
};

// The sum is returned as a double, as the drive sizes are.
InvokeResult folderSize(Entry& e, Arguments&) {
    return ok(static_cast<double>(treeSize(e.linux(), 0)));
}

InvokeResult folderType(Entry&, Arguments&) { return ok(kFolderType.str()); }

// The root is the folder whose path has no parent, such as "C:\".
InvokeResult isRootFolder(Entry& e, Arguments&) { return ok(parentNameOf(e.path).empty()); }

InvokeResult folderFiles(Entry& e, Arguments&) {
    return ok(Value(ObjectRef(std::make_shared<EntryCollection>(e.path, false))));
}

InvokeResult subFolders(Entry& e, Arguments&) {
    return ok(Value(ObjectRef(std::make_shared<EntryCollection>(e.path, true))));
}

// CreateTextFile(name [, overwrite [, unicode]]) inside this folder.
InvokeResult folderCreateTextFile(Entry& e, Arguments& a) {
    bool overwrite = true, unicode = false;
    if (a.size() > 1)
        if (const int err = toBoolean(a[1], overwrite)) return InvokeResult::fail(err);
    if (a.size() > 2)
        if (const int err = toBoolean(a[2], unicode)) return InvokeResult::fail(err);
    const std::string target = newEntryPath(absolutePath(buildPath(e.path, valueText(a[0]))));
    return openTextStream(target, iomode::ForWriting, true,
                          unicode ? tristate::True : tristate::False, overwrite);
}

const EntryTable kFolderMembers = {
    {"", entryPath, entryPath, nullptr, nullptr, 0, 0},
    {"Path", entryPath, entryPath, nullptr, nullptr, 0, 0},
    {"Name", entryName, entryName, letName, nullptr, 0, 0},
    {"Attributes", entryAttributes, entryAttributes, letAttributes, nullptr, 0, 0},
    {"DateCreated", entryTime<TimeKind::Created>, nullptr, nullptr, nullptr, 0, 0},
    {"DateLastModified", entryTime<TimeKind::Written>, nullptr, nullptr, nullptr, 0, 0},
    {"DateLastAccessed", entryTime<TimeKind::Accessed>, nullptr, nullptr, nullptr, 0, 0},
    {"Drive", entryDrive, nullptr, nullptr, nullptr, 0, 0},
    {"ParentFolder", entryParent, nullptr, nullptr, nullptr, 0, 0},
    {"ShortName", entryShortName, nullptr, nullptr, nullptr, 0, 0},
    {"ShortPath", entryShortPath, nullptr, nullptr, nullptr, 0, 0},
    {"Size", folderSize, nullptr, nullptr, nullptr, 0, 0},
    {"Type", folderType, nullptr, nullptr, nullptr, 0, 0},
    {"IsRootFolder", isRootFolder, nullptr, nullptr, nullptr, 0, 0},
    {"Files", folderFiles, nullptr, nullptr, nullptr, 0, 0},
    {"SubFolders", subFolders, nullptr, nullptr, nullptr, 0, 0},
    {"Copy", nullptr, entryCopy, nullptr, nullptr, 1, 2},
    {"Move", nullptr, entryMove, nullptr, nullptr, 1, 1},
    {"Delete", nullptr, entryDelete, nullptr, nullptr, 0, 1},
    {"CreateTextFile", nullptr, folderCreateTextFile, nullptr, nullptr, 1, 3},
};

InvokeResult FolderItem::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kFolderMembers.invoke(*this, member, kind, args);
}

// Drive
class DriveItem final : public AutomationObject {
  public:
    // letter is the bare upper-case letter, without a colon.
    explicit DriveItem(std::string l) : letter(std::move(l)) {}
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "Drive"; }
    std::string letter;  // "C"
    // root() is the Linux folder that the drive maps to; stat and the volume queries below take it
    // directly.
    std::string root() const { return driveFolder(letter + ":"); }
};

InvokeResult drivePath(DriveItem& d, Arguments&) { return ok(d.letter + ":"); }
InvokeResult driveLetter(DriveItem& d, Arguments&) { return ok(d.letter); }
InvokeResult rootFolder(DriveItem& d, Arguments&) { return folderObject(d.letter + ":\\"); }
InvokeResult driveType(DriveItem& d, Arguments&) {
    return ok(static_cast<std::int64_t>(driveKind(d.root())));
}
// A drive is ready when its Linux folder exists.
InvokeResult isReady(DriveItem& d, Arguments&) {
    struct stat st {};
    return ok(statPath(d.root(), st));
}

// AvailableSpace and FreeSpace both instantiate this with Free true, so they give the same number.
// Sizes come back as double.
template <bool Free>
InvokeResult driveSpace(DriveItem& d, Arguments&) {
    std::uint64_t total = 0, free = 0;
    if (!volumeSize(d.root(), total, free))
        return InvokeResult::fail(automation_error::DriveNotReady);
    return ok(static_cast<double>(Free ? free : total));
}

InvokeResult volumeName(DriveItem& d, Arguments&) {
    const auto v = describeVolume(d.root());
    if (!v) return InvokeResult::fail(automation_error::DriveNotReady);
    return ok(v->label);
}

InvokeResult fileSystem(DriveItem& d, Arguments&) {
    const auto v = describeVolume(d.root());
    if (!v) return InvokeResult::fail(automation_error::DriveNotReady);
    return ok(v->fileSystem);
}

// Narrowing to 32 bits before widening makes serials with the high bit set negative; 0x80000000
// gives -2147483648.
InvokeResult serialNumber(DriveItem& d, Arguments&) {
    const auto v = describeVolume(d.root());
    if (!v) return InvokeResult::fail(automation_error::DriveNotReady);
    return ok(static_cast<std::int64_t>(static_cast<std::int32_t>(v->serial)));
}

// ShareName is always the empty string.
InvokeResult shareName(DriveItem&, Arguments&) { return ok(std::string()); }

const MemberTable<DriveItem> kDriveMembers = {
    {"", drivePath, drivePath, nullptr, nullptr, 0, 0},
    {"Path", drivePath, drivePath, nullptr, nullptr, 0, 0},
    {"DriveLetter", driveLetter, nullptr, nullptr, nullptr, 0, 0},
    {"RootFolder", rootFolder, nullptr, nullptr, nullptr, 0, 0},
    {"DriveType", driveType, nullptr, nullptr, nullptr, 0, 0},
    {"IsReady", isReady, nullptr, nullptr, nullptr, 0, 0},
    {"AvailableSpace", driveSpace<true>, nullptr, nullptr, nullptr, 0, 0},
    {"FreeSpace", driveSpace<true>, nullptr, nullptr, nullptr, 0, 0},
    {"TotalSize", driveSpace<false>, nullptr, nullptr, nullptr, 0, 0},
    {"VolumeName", volumeName, nullptr, nullptr, nullptr, 0, 0},
    {"FileSystem", fileSystem, nullptr, nullptr, nullptr, 0, 0},
    {"SerialNumber", serialNumber, nullptr, nullptr, nullptr, 0, 0},
    {"ShareName", shareName, nullptr, nullptr, nullptr, 0, 0},
};

InvokeResult DriveItem::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kDriveMembers.invoke(*this, member, kind, args);
}

// Drives: the drives of the drive table.
class DriveCollection final : public AutomationObject {
  public:
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "Drives"; }
};

// Count is the number of entries mappedDrives lists at the moment of the call.
InvokeResult drivesCount(DriveCollection&, Arguments&) {
    return ok(static_cast<std::int64_t>(mappedDrives().size()));
}

// Item takes a drive spec as text, in the forms driveLetterOf accepts.
InvokeResult drivesItem(DriveCollection&, Arguments& a) { return driveObject(valueText(a[0])); }

const MemberTable<DriveCollection> kDrivesMembers = {
    {"Count", drivesCount, nullptr, nullptr, nullptr, 0, 0},
    {"Item", drivesItem, drivesItem, nullptr, nullptr, 1, 1},
    {"", drivesItem, drivesItem, nullptr, nullptr, 1, 1},
};

InvokeResult DriveCollection::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kDrivesMembers.invoke(*this, member, kind, args);
}

// "C", "c:", "C:\" → "C"; "" for anything else.
std::string driveLetterOf(const std::string& spec) {
    const std::string_view s = trimView(spec);
    if (s.empty()) return {};
    const char c = upperChar(s[0]);
    if (c < 'A' || c > 'Z') return {};
    if (s.size() == 1 ||
        (s[1] == ':' && (s.size() == 2 || (s.size() == 3 && (s[2] == '\\' || s[2] == '/')))))
        return std::string(1, c);
    return {};
}

}  // namespace

// stat follows links, so a link to a folder is listed among the folders; entries stat cannot reach
// are skipped. Names are converted to cp1252 and sorted by their upper-cased form. A folder that
// cannot be opened gives an empty list.
std::vector<std::string> folderEntries(const std::string& linuxFolder, bool folders) {
    std::vector<std::string> names;
    DIR* d = ::opendir(linuxFolder.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat st {};
        if (::stat((linuxFolder + "/" + n).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode) == folders) names.push_back(utf8ToCp1252(n));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
    return names;
}

// The path is made absolute first. Anything missing, or a folder, gives FileNotFound.
InvokeResult fileObject(const std::string& path) {
    const std::string abs = absolutePath(path);
    struct stat st {};
    if (!statPath(linuxPathOf(abs), st) || S_ISDIR(st.st_mode))
        return InvokeResult::fail(automation_error::FileNotFound);
    return ok(Value(ObjectRef(std::make_shared<FileItem>(abs))));
}

// With mustExist false the object is made without touching the disk.
InvokeResult folderObject(const std::string& path, bool mustExist) {
    const std::string abs = absolutePath(path);
    struct stat st {};
    if (mustExist && (!statPath(linuxPathOf(abs), st) || !S_ISDIR(st.st_mode)))
        return InvokeResult::fail(automation_error::PathNotFound);
    return ok(Value(ObjectRef(std::make_shared<FolderItem>(abs))));
}

// mappedDrives lists the drives with a colon, so the bare letter from driveLetterOf gets one added
// before the search.
bool driveExists(const std::string& spec) {
    const std::string letter = driveLetterOf(spec);
    if (letter.empty()) return false;
    const std::vector<std::string> drives = mappedDrives();
    return std::find(drives.begin(), drives.end(), letter + ":") != drives.end();
}

// A spec that is not in the drive table gives DeviceUnavailable; otherwise the item keeps only the
// upper-case letter.
InvokeResult driveObject(const std::string& spec) {
    if (!driveExists(spec)) return InvokeResult::fail(automation_error::DeviceUnavailable);
    return ok(Value(ObjectRef(std::make_shared<DriveItem>(driveLetterOf(spec)))));
}

// Holds no state; every member asks the drive table afresh.
ObjectRef drivesCollection() { return std::make_shared<DriveCollection>(); }

}  // namespace orbek
