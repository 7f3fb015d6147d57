// Shell.Application: ShellExecute through the runtime's program start, NameSpace and
// BrowseForFolder (on the runtime's folder dialog) with the shell's folder objects.
#include <sys/stat.h>

#include "base/text.h"
#include "objects/fso_items.h"
#include "objects/fso_paths.h"
#include "objects/member_table.h"
#include "objects/own_classes.h"
#include "objects/value_convert.h"
#include "platform/dialogs.h"
#include "platform/shell_folders.h"
#include "platform/system_error.h"

namespace orbek {

namespace {

// A default Value is the empty answer that members give for a missing folder, item or cancelled
// choice.
InvokeResult ok(Value v = {}) {
    InvokeResult r;
    r.value = std::move(v);
    return r;
}

// A missing argument reads as "", so unset optional arguments pass on as empty text.
std::string arg(const Arguments& a, std::size_t i) { return i < a.size() ? valueText(a[i]) : ""; }

// stat follows links, so a link to a folder counts as a folder. Any path stat cannot reach gives
// false.
bool isDirectory(const std::string& scriptPath) {
    struct stat st {};
    return ::stat(linuxPathOf(scriptPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Declared ahead because GetFolder and ParentFolder return folders before ShellFolder is defined.
InvokeResult shellFolder(const std::string& path);

// FolderItem: one entry of a shell folder.
class ShellItem final : public AutomationObject {
  public:
    explicit ShellItem(std::string p) : path(std::move(p)) {}
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "FolderItem2"; }
    // Always an absolute script path built from a ShellFolder's path. The disk is read again on
    // each member call.
    std::string path;
};

InvokeResult itemName(ShellItem& i, Arguments&) {
    // A root has no file name, so its path is returned: "C:\" is named "C:\".
    const std::string n = fileNameOf(i.path);
    return ok(n.empty() ? i.path : n);
}
InvokeResult itemPath(ShellItem& i, Arguments&) { return ok(i.path); }
InvokeResult itemIsFolder(ShellItem& i, Arguments&) { return ok(isDirectory(i.path)); }
InvokeResult itemFolder(ShellItem& i, Arguments&) {
    // A file, or a folder removed since the item was made, fails with the invalid-call error.
    if (!isDirectory(i.path)) return InvokeResult::fail(automation_error::InvalidCall);
    return shellFolder(i.path);
}

// No row has let or set, so assigning to any member fails with 438. IsFolder and GetFolder answer
// only property reads.
const MemberTable<ShellItem> kItemMembers = {
    {"", itemName, itemName, nullptr, nullptr, 0, 0},
    {"Name", itemName, itemName, nullptr, nullptr, 0, 0},
    {"Path", itemPath, itemPath, nullptr, nullptr, 0, 0},
    {"IsFolder", itemIsFolder, nullptr, nullptr, nullptr, 0, 0},
    {"GetFolder", itemFolder, nullptr, nullptr, nullptr, 0, 0},
};

InvokeResult ShellItem::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kItemMembers.invoke(*this, member, kind, args);
}

// FolderItems: the folders, then the files of a folder, each sorted.
class ShellItems final : public AutomationObject {
  public:
    explicit ShellItems(std::string p) : path(std::move(p)) {}
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "FolderItems3"; }
    // Read anew on each call, so Count and Item each see the folder as it is at that moment.
    std::vector<std::string> names() const {
        const std::string linux = linuxPathOf(path);
        std::vector<std::string> all = folderEntries(linux, true);
        for (std::string& f : folderEntries(linux, false)) all.push_back(std::move(f));
        return all;
    }
    std::string path;
};

InvokeResult itemsCount(ShellItems& s, Arguments&) {
    return ok(static_cast<std::int64_t>(s.names().size()));
}

// Item(index) counts from 0; Item(name) finds the entry by name.
InvokeResult itemsItem(ShellItems& s, Arguments& a) {
    const std::vector<std::string> names = s.names();
    const std::string key = arg(a, 0);
    // A key that parses as a number is always taken as an index, so an entry named "3" cannot be
    // found by name. An index of 1.7 is truncated to 1, and one outside 0 … Count-1 gives the
    // empty answer, not an error.
    if (const auto n = parseLocaleNumber(key)) {
        const double i = *n;
        if (i < 0 || i >= static_cast<double>(names.size())) return ok();
        return ok(Value(ObjectRef(
            std::make_shared<ShellItem>(buildPath(s.path, names[static_cast<std::size_t>(i)])))));
    }
    // Names compare without regard to case, and the first match wins.
    for (const std::string& n : names)
        if (equalsNoCase(n, key))
            return ok(Value(ObjectRef(std::make_shared<ShellItem>(buildPath(s.path, n)))));
    return ok();
}

const MemberTable<ShellItems> kItemsMembers = {
    {"Count", itemsCount, nullptr, nullptr, nullptr, 0, 0},
    {"Item", itemsItem, itemsItem, nullptr, nullptr, 1, 1},
};

InvokeResult ShellItems::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kItemsMembers.invoke(*this, member, kind, args);
}

// Folder: its default member is its title, the folder's own name.
class ShellFolder final : public AutomationObject {
  public:
    // Created only by shellFolder, so path is absolute and named a folder when the object was
    // made.
    explicit ShellFolder(std::string p) : path(std::move(p)) {}
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "Folder3"; }
    std::string path;
};

InvokeResult folderTitle(ShellFolder& f, Arguments&) {
    const std::string n = fileNameOf(f.path);
    return ok(n.empty() ? f.path : n);
}
InvokeResult folderSelf(ShellFolder& f, Arguments&) {
    return ok(Value(ObjectRef(std::make_shared<ShellItem>(f.path))));
}
// A root has no parent and gives the empty answer. The parent also goes through shellFolder, so a
// parent that no longer exists gives the empty answer too.
InvokeResult folderParent(ShellFolder& f, Arguments&) {
    const std::string parent = parentNameOf(f.path);
    if (parent.empty()) return ok();
    return shellFolder(parent);
}
InvokeResult folderItems(ShellFolder& f, Arguments&) {
    return ok(Value(ObjectRef(std::make_shared<ShellItems>(f.path))));
}
InvokeResult folderParseName(ShellFolder& f, Arguments& a) {
    // The name may hold separators, so "sub\x.txt" reaches into a subfolder. An entry stat cannot
    // find gives the empty answer.
    const std::string p = buildPath(f.path, arg(a, 0));
    struct stat st {};
    if (::stat(linuxPathOf(p).c_str(), &st) != 0) return ok();
    return ok(Value(ObjectRef(std::make_shared<ShellItem>(p))));
}

// Items and ParseName answer only method calls; Self and ParentFolder answer only property reads.
const MemberTable<ShellFolder> kFolderMembers = {
    {"", folderTitle, folderTitle, nullptr, nullptr, 0, 0},
    {"Title", folderTitle, folderTitle, nullptr, nullptr, 0, 0},
    {"Self", folderSelf, nullptr, nullptr, nullptr, 0, 0},
    {"ParentFolder", folderParent, nullptr, nullptr, nullptr, 0, 0},
    {"Items", nullptr, folderItems, nullptr, nullptr, 0, 0},
    {"ParseName", nullptr, folderParseName, nullptr, nullptr, 1, 1},
};

InvokeResult ShellFolder::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kFolderMembers.invoke(*this, member, kind, args);
}

InvokeResult shellFolder(const std::string& path) {
    const std::string abs = absolutePath(path);
    if (!isDirectory(abs)) return ok();  // the shell gives Nothing, not an error
    return ok(Value(ObjectRef(std::make_shared<ShellFolder>(abs))));
}

class ShellApplication final : public AutomationObject {
  public:
    explicit ShellApplication(ObjectServices& s) : services(s) {}
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "IShellDispatch6"; }
    // Held by reference, so the ObjectServices passed to createShellApplication must outlive this
    // object.
    ObjectServices& services;
};

// NameSpace(folder): a path, or the number of a special folder.
InvokeResult nameSpace(ShellApplication&, Arguments& a) {
    const std::string spec = arg(a, 0);
    // The table admits exactly one argument, so a[0] exists. Any non-text value, or text that
    // parses as a number, is a special-folder number: NameSpace(5) and NameSpace("5") both ask
    // SpecialFolderPath(5), while "C:\x" is treated as a path.
    if (a[0].kind() != ValueKind::Text || parseLocaleNumber(spec)) {
        std::int32_t n = 0;
        // A value toInt32 cannot convert fails with the error toInt32 gives.
        if (const int e = toInt32(a[0], n)) return InvokeResult::fail(e);
        const std::string folder = SpecialFolderPath(n);
        if (folder.empty()) return ok();
        return shellFolder(folder);
    }
    return shellFolder(spec);
}

// BrowseForFolder(window, title, options [, root]): the chosen folder, Nothing on cancel.
InvokeResult browseForFolder(ShellApplication& s, Arguments& a) {
    if (!s.services.dialogs) return InvokeResult::fail(automation_error::InvalidCall);
    // Only the title and the optional root are read; the window and options arguments are not.
    BrowseRequest request;
    request.title = arg(a, 1);
    if (a.size() > 3) {
        const std::string root = arg(a, 3);
        const auto n = parseLocaleNumber(root);
        // A numeric root, truncated to int, names a special folder; any other text is used as a
        // path.
        request.folder = n ? SpecialFolderPath(static_cast<int>(*n)) : root;
    }
    const InputResult chosen = s.services.dialogs->browseFolder(request);
    // A cancel or an empty choice gives the empty answer. The choice then passes through
    // shellFolder, so a non-folder gives the empty answer as well.
    if (chosen.answer != answer::Ok || chosen.text.empty()) return ok();
    return shellFolder(chosen.text);
}

// ShellExecute(file [, arguments [, folder [, verb [, show]]]]): every verb opens.
InvokeResult shellExecute(ShellApplication& s, Arguments& a) {
    if (!s.services.shellExecute) return InvokeResult::fail(automation_error::InvalidCall);
    // Verb and show are accepted to fit the 1 … 5 range but are not read. A non-zero errno from
    // the hook becomes the member's error.
    if (const int err = s.services.shellExecute(arg(a, 0), arg(a, 1), arg(a, 2)))
        return InvokeResult::fail(systemErrorNumber(err), systemErrorText(err));
    return ok();
}

const MemberTable<ShellApplication> kMembers = {
    {"NameSpace", nullptr, nameSpace, nullptr, nullptr, 1, 1},
    {"BrowseForFolder", nullptr, browseForFolder, nullptr, nullptr, 3, 4},
    {"ShellExecute", nullptr, shellExecute, nullptr, nullptr, 1, 5},
};

InvokeResult ShellApplication::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kMembers.invoke(*this, member, kind, args);
}

}  // namespace

ObjectRef createShellApplication(ObjectServices& services) {
    return std::make_shared<ShellApplication>(services);
}

}  // namespace orbek
