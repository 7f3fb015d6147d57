// WScript.Shell: programs through the runtime's process layer (Run and Exec, never a shell), the
// environment, the registry store, the special folders, Popup on the runtime's dialogs and
// SendKeys on its key input; and WScript.Network with the user's and the machine's names.
#include <cstdlib>

#include "base/cp1252.h"
#include "base/text.h"
#include "objects/member_table.h"
#include "objects/own_classes.h"
#include "objects/value_convert.h"
#include "objects/wscript_exec.h"
#include "platform/dialogs.h"
#include "platform/registry_store.h"
#include "platform/shell_folders.h"
#include "platform/system_error.h"
#include "platform/system_info.h"
#include "platform/win_path.h"

// The process environment as the C library keeps it; it is scanned directly because getenv only
// matches a name exactly, and to count the PROCESS variables.
extern char** environ;

namespace orbek {

namespace {

// Popup's title when the script gives none.
constexpr std::string_view kPopupTitle = "Windows Script Host";
// Popup's answer when nobody answered within the given seconds.
constexpr int kPopupTimedOut = -1;

// Where the Environment collections other than PROCESS keep their values.
constexpr std::string_view kSystemEnvironmentKey =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// USER and VOLATILE keys lie under the current user's root; only SYSTEM's key is read under the
// local machine root, as Environment::root chooses.
constexpr std::string_view kUserEnvironmentKey = "Environment";
constexpr std::string_view kVolatileEnvironmentKey = "Volatile Environment";

// Wraps a value into a successful InvokeResult; with no argument the value is default-constructed,
// as for members that return nothing.
InvokeResult ok(Value v = {}) {
    InvokeResult r;
    r.value = std::move(v);
    return r;
}

// A missing argument reads as "", so optional text arguments need no size check.
std::string arg(const Arguments& a, std::size_t i) { return i < a.size() ? valueText(a[i]) : ""; }

// The process environment, names compared without regard to letter case as Windows does.
std::string processVariable(std::string_view name) {
    // The exact name is tried first; only when it is absent is every entry's name compared
    // case-insensitively after conversion to cp1252. An absent variable and one set to "" both
    // give "".
    if (const char* v = std::getenv(cp1252ToUtf8(name).c_str())) return utf8ToCp1252(v);
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        const std::size_t eq = entry.find('=');
        if (eq != std::string_view::npos && equalsNoCase(utf8ToCp1252(entry.substr(0, eq)), name))
            return utf8ToCp1252(entry.substr(eq + 1));
    }
    return {};
}

// Replaces each %NAME% by its process variable; text after the last unpaired percent sign is
// copied unchanged.
std::string expandVariables(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('%', i);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos) break;
        out += text.substr(i, open - i);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const std::string value = name.empty() ? std::string() : processVariable(name);
        // An unknown name stays as written, percent signs included.
        if (name.empty() || (value.empty() && !std::getenv(cp1252ToUtf8(name).c_str()))) {
            out += text.substr(open, close - open);
            i = close;
            continue;
        }
        out += value;
        i = close + 1;
    }
    out += text.substr(i);
    return out;
}

// Environment(type): the PROCESS variables live in this process; SYSTEM, USER and VOLATILE in
// the registry store, where the process environment answers a name the store lacks.
class Environment final : public AutomationObject {
  public:
    // The type is stored upper-cased, so process(), root() and key() match whatever case the
    // script used.
    explicit Environment(std::string t) : type(upper(t)) {}
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "IWshEnvironment"; }

    bool process() const { return type == "PROCESS"; }
    // Only SYSTEM uses the local machine root; USER and VOLATILE share the current user's root
    // under different keys, and PROCESS never reaches the store.
    RegRoot root() const { return type == "SYSTEM" ? RegRoot::LocalMachine : RegRoot::CurrentUser; }
    std::string_view key() const {
        return type == "SYSTEM" ? kSystemEnvironmentKey
               : type == "USER" ? kUserEnvironmentKey
                                : kVolatileEnvironmentKey;
    }
    std::string type;
};

// Stored strings carry a terminating NUL, which letEnvItem and regWrite append; all trailing NULs
// are stripped so the script sees the bare text.
std::string registryText(const RegistryValue& v) {
    std::string t = v.data;
    while (!t.empty() && t.back() == '\0') t.pop_back();
    return t;
}

// For a registry-backed collection a name missing from the store falls back to the process
// variable, so reading never fails; an unknown name gives "".
InvokeResult envItem(Environment& e, Arguments& a) {
    const std::string name = arg(a, 0);
    if (!e.process()) {
        if (const auto v = RegistryStore().readValue(e.root(), e.key(), name))
            return ok(registryText(*v));
    }
    return ok(processVariable(name));
}

InvokeResult letEnvItem(Environment& e, Arguments& a) {
    const std::string name = arg(a, 0), value = arg(a, 1);
    // setenv refuses an empty name or one containing '=', so both are turned away with InvalidCall
    // before anything is written.
    if (name.empty() || name.find('=') != std::string::npos)
        return InvokeResult::fail(automation_error::InvalidCall);
    if (e.process()) {
        ::setenv(cp1252ToUtf8(name).c_str(), cp1252ToUtf8(value).c_str(), 1);
        return ok();
    }
    // Stored as a string with one terminating NUL, which registryText strips again on reading.
    RegistryValue v{name, regtype::String, value + std::string(1, '\0')};
    if (!RegistryStore().writeValue(e.root(), e.key(), v))
        return InvokeResult::fail(automation_error::PermissionDenied);
    return ok();
}

InvokeResult envRemove(Environment& e, Arguments& a) {
    const std::string name = arg(a, 0);
    if (e.process()) {
        ::unsetenv(cp1252ToUtf8(name).c_str());
        return ok();
    }
    // The store's result is ignored, so removing a name that is not there still succeeds.
    RegistryStore().deleteValue(e.root(), e.key(), name);
    return ok();
}

// PROCESS counts every environ entry; the other types count only the values under their key, not
// the process variables Item falls back to.
InvokeResult envCount(Environment& e, Arguments&) {
    std::int64_t n = 0;
    if (e.process()) {
        for (char** p = environ; p && *p; ++p) ++n;
    } else {
        n = static_cast<std::int64_t>(RegistryStore().values(e.root(), e.key()).size());
    }
    return ok(n);
}

// The row with the empty name repeats Item's handlers, so using the collection without a member
// name reads or assigns an item.
const MemberTable<Environment> kEnvironmentMembers = {
    {"", envItem, envItem, letEnvItem, nullptr, 1, 1},
    {"Item", envItem, envItem, letEnvItem, nullptr, 1, 1},
    {"Count", envCount, envCount, nullptr, nullptr, 0, 0},
    {"Length", envCount, envCount, nullptr, nullptr, 0, 0},
    {"Remove", nullptr, envRemove, nullptr, nullptr, 1, 1},
};

InvokeResult Environment::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kEnvironmentMembers.invoke(*this, member, kind, args);
}

// Holds a reference to the services it was created with, so they must outlive it; Run, Exec, Popup
// and SendKeys reach the runtime only through them.
class Shell final : public AutomationObject {
  public:
    explicit Shell(ObjectServices& s) : services(s) {}
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "IWshShell3"; }
    ObjectServices& services;
};

// Run(command [, windowStyle [, waitOnReturn]]): 0, or the exit code when waiting.
InvokeResult run(Shell& s, Arguments& a) {
    // waitOnReturn is converted before windowStyle, so a bad third argument is reported before a
    // bad second one, each with the conversion's own error number.
    bool wait = false;
    if (a.size() > 2)
        if (const int e = toBoolean(a[2], wait)) return InvokeResult::fail(e);
    if (a.size() > 1) {
        std::int32_t style = 0;
        if (const int e = toInt32(a[1], style)) return InvokeResult::fail(e);
    }
    // Without a run service nothing is started and the call fails with InvalidCall.
    if (!s.services.run) return InvokeResult::fail(automation_error::InvalidCall);
    int exitCode = 0;
    // A non-zero result is a system error code, mapped to the script's error number and its text.
    if (const int err = s.services.run(arg(a, 0), wait, exitCode))
        return InvokeResult::fail(systemErrorNumber(err), systemErrorText(err));
    // Without waiting no exit code is known, so the result is 0.
    return ok(static_cast<std::int64_t>(wait ? exitCode : 0));
}

// Exec(command): the running program with its pipes (WshScriptExec).
InvokeResult exec(Shell& s, Arguments& a) { return execCommand(s.services, arg(a, 0)); }

InvokeResult environment(Shell&, Arguments& a) {
    // No argument selects SYSTEM; the case is kept here and Environment upper-cases it.
    std::string type = a.empty() ? std::string("SYSTEM") : arg(a, 0);
    const std::string t = upper(type);
    // Only the four type names pass, in any case: "user" is accepted, "machine" fails with
    // InvalidCall.
    if (t != "SYSTEM" && t != "USER" && t != "VOLATILE" && t != "PROCESS")
        return InvokeResult::fail(automation_error::InvalidCall);
    return ok(Value(ObjectRef(std::make_shared<Environment>(type))));
}

InvokeResult expandEnvironmentStrings(Shell&, Arguments& a) {
    return ok(expandVariables(arg(a, 0)));
}

// "HKCU\Software\Firma\Wert" → root, key, value name; a trailing "\" names the key's default.
bool splitRegistryName(std::string_view full, RegRoot& root, std::string& key, std::string& name) {
    const std::size_t first = full.find('\\');
    // The part before the first backslash names the root; rootFromName decides which spellings
    // count.
    const auto r = rootFromName(full.substr(0, first));
    if (!r) return false;
    root = *r;
    // A bare root such as "HKCU" leaves key and name empty.
    if (first == std::string_view::npos) return true;
    std::string_view rest = full.substr(first + 1);
    // The last backslash splits key from value name: "HKCU\Software\A\B" gives key "Software\A"
    // and name "B"; "HKCU\Software\A\" gives key "Software\A" and an empty name, the default
    // value; "HKCU\B" gives an empty key and name "B".
    const std::size_t last = rest.rfind('\\');
    if (last == std::string_view::npos) {
        name = std::string(rest);
        return true;
    }
    key = std::string(rest.substr(0, last));
    name = std::string(rest.substr(last + 1));
    return true;
}

InvokeResult regRead(Shell&, Arguments& a) {
    RegRoot root{};
    std::string key, name;
    if (!splitRegistryName(arg(a, 0), root, key, name))
        return InvokeResult::fail(automation_error::InvalidCall);
    const auto v = RegistryStore().readValue(root, key, name);
    // A missing value is reported as FileNotFound.
    if (!v) return InvokeResult::fail(automation_error::FileNotFound);
    const std::string& d = v->data;
    switch (v->type) {
        case regtype::Dword: {
            std::uint32_t n = 0;
            // Up to four bytes are read low byte first and reinterpreted as signed 32-bit: 2A 00
            // 00 00 reads as 42, FF FF FF FF as -1; shorter data leaves the missing high bytes 0.
            for (std::size_t i = 0; i < 4 && i < d.size(); ++i)
                n |= static_cast<std::uint32_t>(static_cast<unsigned char>(d[i])) << (8 * i);
            return ok(static_cast<std::int64_t>(static_cast<std::int32_t>(n)));
        }
        case regtype::Binary: {
            ValueArray bytes;
            // Each byte becomes an integer from 0 to 255.
            for (char c : d)
                bytes.emplace_back(static_cast<std::int64_t>(static_cast<unsigned char>(c)));
            return ok(Value(std::move(bytes)));
        }
        case regtype::MultiString: {
            ValueArray texts;
            std::size_t start = 0;
            // Strings are cut at each NUL until an empty one or the end: "a\0b\0\0" gives ["a",
            // "b"], and data without a final NUL still yields its last string.
            while (start < d.size() && d[start] != '\0') {
                const std::size_t end = d.find('\0', start);
                texts.emplace_back(d.substr(start, end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            return ok(Value(std::move(texts)));
        }
        default:
            // String, expand-string and every other type come back as text with trailing NULs
            // stripped.
            return ok(registryText(*v));
    }
}

// RegWrite(name, value [, type]): REG_SZ (the default), REG_EXPAND_SZ, REG_DWORD, REG_BINARY.
InvokeResult regWrite(Shell&, Arguments& a) {
    RegRoot root{};
    std::string key, name;
    if (!splitRegistryName(arg(a, 0), root, key, name))
        return InvokeResult::fail(automation_error::InvalidCall);
    // Upper-casing lets "reg_dword" work; without a third argument REG_SZ is used.
    const std::string type = upper(a.size() > 2 ? arg(a, 2) : std::string("REG_SZ"));
    RegistryValue v;
    v.name = name;
    if (type == "REG_SZ" || type == "REG_EXPAND_SZ") {
        v.type = type == "REG_SZ" ? regtype::String : regtype::ExpandString;
        // One terminating NUL is appended, which registryText strips again on reading.
        v.data = arg(a, 1) + std::string(1, '\0');
    } else if (type == "REG_DWORD" || type == "REG_BINARY") {
        std::int32_t n = 0;
        if (const int e = toInt32(a[1], n)) return InvokeResult::fail(e);
        const auto u = static_cast<std::uint32_t>(n);
        v.type = type == "REG_DWORD" ? regtype::Dword : regtype::Binary;
        // Both types store the 32-bit integer as four bytes, low byte first, so REG_BINARY takes a
        // number: 258 becomes 02 01 00 00, -1 becomes FF FF FF FF.
        for (int i = 0; i < 4; ++i) v.data += static_cast<char>((u >> (8 * i)) & 0xFF);
    } else {
        // Any other type name fails before the store is touched.
        return InvokeResult::fail(automation_error::TypeMismatch);
    }
    RegistryStore store;
    // The key is created first so a write under a new path succeeds; failure of either step is
    // reported as PermissionDenied.
    if (!store.createKey(root, key) || !store.writeValue(root, key, v))
        return InvokeResult::fail(automation_error::PermissionDenied);
    return ok();
}

// RegDelete(name): a value, or a key when the name ends with "\".
InvokeResult regDelete(Shell&, Arguments& a) {
    RegRoot root{};
    std::string key, name;
    const std::string full = arg(a, 0);
    if (!splitRegistryName(full, root, key, name))
        return InvokeResult::fail(automation_error::InvalidCall);
    RegistryStore store;
    // An empty name means the path ended with a backslash, so the key itself is deleted; with an
    // empty key too (a bare root or "HKCU\") nothing is deleted and the call fails.
    const bool done = name.empty() ? !key.empty() && store.deleteKey(root, key)
                                   : store.deleteValue(root, key, name);
    // Any failure, a missing key or value included, is reported as FileNotFound.
    if (!done) return InvokeResult::fail(automation_error::FileNotFound);
    return ok();
}

// Pairs a script-visible folder name with the csidl number SpecialFolderPath takes.
struct SpecialFolderName {
    std::string_view name;
    int csidl;
};
constexpr SpecialFolderName kSpecialFolders[] = {
    {"AllUsersDesktop", csidl::CommonDesktop},
    {"AllUsersStartMenu", csidl::CommonStartMenu},
    {"AllUsersPrograms", csidl::CommonPrograms},
    {"AllUsersStartup", csidl::CommonStartup},
    {"Desktop", csidl::DesktopDirectory},
    {"Favorites", csidl::Favorites},
    {"Fonts", csidl::Fonts},
    {"MyDocuments", csidl::Personal},
    {"Programs", csidl::Programs},
    {"Recent", csidl::Recent},
    {"SendTo", csidl::SendTo},
    {"StartMenu", csidl::StartMenu},
    {"Startup", csidl::Startup},
    {"Templates", csidl::Templates},
    {"AppData", csidl::AppData},
};

// SpecialFolders(name): the folder's path; "" for a name the shell does not know.
InvokeResult specialFolders(Shell&, Arguments& a) {
    const std::string name = arg(a, 0);
    // Names are matched case-insensitively in table order; an unknown name gives "" rather than an
    // error.
    for (const SpecialFolderName& f : kSpecialFolders)
        if (equalsNoCase(f.name, name)) return ok(SpecialFolderPath(f.csidl));
    return ok(std::string());
}

// Popup(text [, seconds [, title [, type]]]): type as a message box's (buttons + icon).
InvokeResult popup(Shell& s, Arguments& a) {
    if (!s.services.dialogs) return InvokeResult::fail(automation_error::InvalidCall);
    // Missing numeric arguments stay 0, and type 0 means a single OK button with no icon.
    std::int32_t seconds = 0, type = 0;
    if (a.size() > 1)
        if (const int e = toInt32(a[1], seconds)) return InvokeResult::fail(e);
    if (a.size() > 3)
        if (const int e = toInt32(a[3], type)) return InvokeResult::fail(e);
    MessageBoxRequest box;
    box.text = arg(a, 0);
    // An empty title counts as none and gets kPopupTitle.
    box.title = a.size() > 2 && !arg(a, 2).empty() ? arg(a, 2) : std::string(kPopupTitle);
    // The low three bits choose the buttons; 0, 6 and 7 give OK alone. Type 36 (0x24) gives YesNo
    // here and, from bits 0x20 below, the Question icon.
    switch (type & 0x7) {
        case 1:
            box.buttons = DialogButtons::OkCancel;
            break;
        case 2:
            box.buttons = DialogButtons::AbortRetryIgnore;
            break;
        case 3:
            box.buttons = DialogButtons::YesNoCancel;
            break;
        case 4:
            box.buttons = DialogButtons::YesNo;
            break;
        case 5:
            box.buttons = DialogButtons::RetryCancel;
            break;
        default:
            box.buttons = DialogButtons::Ok;
            break;
    }
    // Values 0x50, 0x60 and 0x70 give no icon; bits above 0x70 are ignored.
    switch (type & 0x70) {
        case 0x10:
            box.icon = DialogIcon::Error;
            break;
        case 0x20:
            box.icon = DialogIcon::Question;
            break;
        case 0x30:
            box.icon = DialogIcon::Warning;
            break;
        case 0x40:
            box.icon = DialogIcon::Information;
            break;
        default:
            box.icon = DialogIcon::None;
            break;
    }
    const int answer = s.services.dialogs->messageBox(box);
    // Any answer of 0 or below becomes kPopupTimedOut; positive answers pass through as the dialog
    // gave them.
    return ok(static_cast<std::int64_t>(answer <= 0 ? kPopupTimedOut : answer));
}

// SendKeys(keys [, wait]): the runtime's own key input; a malformed string types nothing.
InvokeResult sendKeys(Shell& s, Arguments& a) {
    // Fails with InvalidCall both when no key service exists and when the service rejects the
    // string.
    if (!s.services.sendKeys || !s.services.sendKeys(arg(a, 0)))
        return InvokeResult::fail(automation_error::InvalidCall);
    return ok();
}

InvokeResult currentDirectory(Shell&, Arguments&) { return ok(currentFolder()); }

InvokeResult letCurrentDirectory(Shell&, Arguments& a) {
    // Any failure to change folder is reported as PathNotFound.
    if (!changeFolder(arg(a, 0))) return InvokeResult::fail(automation_error::PathNotFound);
    return ok();
}

// Each row's last two numbers match the fewest and most arguments given in the handlers' comments,
// e.g. Run 1 to 3 and Popup 1 to 4.
const MemberTable<Shell> kShellMembers = {
    {"Run", nullptr, run, nullptr, nullptr, 1, 3},
    {"Exec", nullptr, exec, nullptr, nullptr, 1, 1},
    {"Environment", environment, environment, nullptr, nullptr, 0, 1},
    {"ExpandEnvironmentStrings", nullptr, expandEnvironmentStrings, nullptr, nullptr, 1, 1},
    {"RegRead", nullptr, regRead, nullptr, nullptr, 1, 1},
    {"RegWrite", nullptr, regWrite, nullptr, nullptr, 2, 3},
    {"RegDelete", nullptr, regDelete, nullptr, nullptr, 1, 1},
    {"SpecialFolders", specialFolders, specialFolders, nullptr, nullptr, 1, 1},
    {"Popup", nullptr, popup, nullptr, nullptr, 1, 4},
    {"CurrentDirectory", currentDirectory, nullptr, letCurrentDirectory, nullptr, 0, 0},
    {"SendKeys", nullptr, sendKeys, nullptr, nullptr, 1, 2},
};

InvokeResult Shell::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kShellMembers.invoke(*this, member, kind, args);
}

class Network final : public AutomationObject {
  public:
    InvokeResult invoke(std::string_view member, InvokeKind kind, Arguments& args) override;
    std::string typeName() const override { return "IWshNetwork2"; }
};

// Windows machine names are upper case; a machine outside a domain is its own domain.
InvokeResult computer(Network&, Arguments&) { return ok(upper(utf8ToCp1252(computerName()))); }
// The logged-on user's name, converted from UTF-8 to cp1252 and, unlike the machine name, left in
// its own case.
InvokeResult user(Network&, Arguments&) { return ok(utf8ToCp1252(loggedOnUserName())); }

// UserDomain shares ComputerName's handler, so both give the upper-cased machine name.
const MemberTable<Network> kNetworkMembers = {
    {"ComputerName", computer, nullptr, nullptr, nullptr, 0, 0},
    {"UserDomain", computer, nullptr, nullptr, nullptr, 0, 0},
    {"UserName", user, nullptr, nullptr, nullptr, 0, 0},
};

InvokeResult Network::invoke(std::string_view member, InvokeKind kind, Arguments& args) {
    return kNetworkMembers.invoke(*this, member, kind, args);
}

}  // namespace

// The shell keeps a reference to services, which must outlive it; the network object keeps none.
ObjectRef createWScriptShell(ObjectServices& services) { return std::make_shared<Shell>(services); }
ObjectRef createWScriptNetwork(ObjectServices&) { return std::make_shared<Network>(); }

}  // namespace orbek
