// Path, file and registry built-ins: PFAD, AKTPFAD, APPPFAD, TEMPPFAD, TEMPDATEI,
// SPEZIALVERZEICHNIS, WINDIR, WINSYSDIR, PROGRAMMFÜR, the DISK names, ANZAHLDATEIEN, DATEIEN
// and the registry enumerations.
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/numbers.h"
#include "base/text.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/find_entries.h"
#include "platform/mime_associations.h"
#include "platform/registry_keys.h"
#include "platform/shell_folders.h"
#include "platform/temp_files.h"
#include "platform/win_path.h"
#include "vars/builtin_names.h"
#include "vars/environment.h"
#include "vars/evaluator.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kProgrammFuer{"PROGRAMMFÜR"};
constexpr Cp1252Literal kDiskGroesse{"DISKGRÖßE"};
constexpr Cp1252Literal kGroesseItem{"GRÖßE"};
constexpr Cp1252Literal kRegSchluessel{"REGSCHLÜSSEL"};
// The name REGWERT gives the unnamed default value of a key.

// Attributes DATEIEN and ANZAHLDATEIEN admit besides normal files when none are given:
// hidden and system.
constexpr int kDefaultFileAttributes = 6;

// A folder with its closing separator: "/" for a Linux path, "\" for a Windows path.
std::string withSeparator(const std::string& path) {
    std::string folder = uniformSeparators(path);
    if (!folder.empty() && folder.back() != separatorOf(folder)) folder += separatorOf(folder);
    return folder;
}

std::string pfad(Runtime& rt, const Bracket&) {
    std::string name = rt.header.FileName, folder;
    SplitPath(name, folder);
    if (folder.empty()) folder = rt.location.folder;
    return withSeparator(folder);
}

std::string aktPfad(Runtime&, const Bracket&) { return withSeparator(currentFolder()); }
std::string appPfad(Runtime& rt, const Bracket&) { return withSeparator(rt.location.folder); }

std::string tempPfad(Runtime&, const Bracket&) {
    std::string folder = environmentValue("TEMP");
    if (folder.empty()) folder = scriptPathFromNative(tempFolder());
    return withSeparator(folder);
}

// A new empty file; the one handed out last is deleted at the program end.
std::string tempDatei(Runtime& rt, const Bracket&) {
    const std::string path = createTempFile("tmp");
    if (path.empty()) return {};
    rt.builtins.lastTempFile = path;
    return scriptPathFromNative(path);
}

std::string spezialVerzeichnis(Runtime& rt, const Bracket& br) {
    std::int64_t n = 0;
    if (!builtin::wholeNumber(rt, br.parameter, n) || n < 0 || n > 0xFFFF) return {};
    return withSeparator(SpecialFolderPath(static_cast<int>(n)));
}

std::string winDir(Runtime&, const Bracket&) { return withSeparator(WindowsFolder()); }
std::string winSysDir(Runtime&, const Bracket&) { return withSeparator(SystemFolder()); }

std::string programmFuer(Runtime&, const Bracket& br) {
    if (br.parameter.empty()) return {};
    const std::string program =
        associatedProgram(cp1252ToUtf8(br.upperParameter()), XdgFolders::fromEnvironment());
    return CutAtNul(scriptPathFromNative(program));
}

// The DISK names read the items of the DISK group, once the drive layer registers it.
std::string diskItem(Runtime& rt, const Bracket& br, std::string_view item) {
    return builtin::readGroupItem(rt, br, "DISK", item);
}
std::string diskName(Runtime& rt, const Bracket& br) { return diskItem(rt, br, "NAME"); }
std::string diskTyp(Runtime& rt, const Bracket& br) { return diskItem(rt, br, "TYP"); }
std::string diskGroesse(Runtime& rt, const Bracket& br) { return diskItem(rt, br, kGroesseItem); }
std::string diskFrei(Runtime& rt, const Bracket& br) { return diskItem(rt, br, "FREI"); }
std::string diskSerie(Runtime& rt, const Bracket& br) { return diskItem(rt, br, "SERIENNUMMER"); }

// "pattern;attributes": the pattern without surrounding quotes, the attributes by `Rechne`.
// The pattern keeps its letter case, so that Linux folders are found as written.
void filePattern(Runtime& rt, std::string_view param, std::string& pattern, int& attributes) {
    bool quoted = false;
    std::size_t semi = std::string_view::npos;
    for (std::size_t i = 0; i < param.size(); ++i) {
        if (param[i] == '"')
            quoted = !quoted;
        else if (param[i] == ';' && !quoted) {
            semi = i;
            break;
        }
    }
    std::string_view p = param.substr(0, semi);
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"') p = p.substr(1, p.size() - 2);
    pattern.assign(p);
    attributes = kDefaultFileAttributes;
    if (semi != std::string_view::npos)
        attributes = toInt32HalfEven(Rechne(rt, param.substr(semi + 1)));
}

// Names beginning or ending with "." ("." and "..", and Linux's hidden dot files) are left out
// of both the count and the enumeration, so that the two agree.
std::vector<std::string> matchingNames(std::string_view pattern, int attributes) {
    std::vector<std::string> names;
    if (pattern.empty()) return names;
    for (FoundEntry& e : findEntries(pattern, attributes)) {
        if (e.name.empty() || e.name.front() == '.' || e.name.back() == '.') continue;
        names.push_back(std::move(e.name));
    }
    return names;
}

std::string anzahlDateien(Runtime& rt, const Bracket& br) {
    std::string pattern;
    int attributes = 0;
    filePattern(rt, br.parameter, pattern, attributes);
    return std::to_string(matchingNames(pattern, attributes).size());
}

// With a parameter the search starts over; without, the next entry of the last search.
std::string dateien(Runtime& rt, const Bracket& br) {
    FileEnumeration& en = rt.builtins.files;
    if (!br.parameter.empty()) {
        filePattern(rt, br.parameter, en.pattern, en.attributes);
        en.names = matchingNames(en.pattern, en.attributes);
        en.counter = 0;
    } else {
        ++en.counter;
    }
    return en.counter < en.names.size() ? en.names[en.counter] : std::string();
}

std::string regSchluessel(Runtime& rt, const Bracket& br) {
    RegistryEnumeration& en = rt.builtins.registry;
    if (!br.parameter.empty()) {
        en.key.assign(br.parameter);
        en.root = static_cast<int>(RootKey("", en.key));
        en.position = 0;
    }
    return EnumSubKey(static_cast<RegRoot>(en.root), en.key, en.position);
}

std::string regWert(Runtime& rt, const Bracket& br) {
    RegistryEnumeration& en = rt.builtins.registry;
    if (!br.parameter.empty()) {
        en.valueKey.assign(br.parameter);
        en.valueRoot = static_cast<int>(RootKey("", en.valueKey));
        en.valuePosition = 0;
    }
    const std::int32_t before = en.valuePosition;
    std::string name = EnumValue(static_cast<RegRoot>(en.valueRoot), en.valueKey, en.valuePosition,
                                 en.lastData, en.lastType);
    // An unnamed value still moves the position on; the end of the list sets it back to 0.
    if (name.empty() && en.valuePosition == before + 1) return kDefaultValueName.str();
    return name;
}

std::string regWertInhalt(Runtime& rt, const Bracket&) { return rt.builtins.registry.lastData; }
std::string regWertTyp(Runtime& rt, const Bracket&) {
    return std::to_string(rt.builtins.registry.lastType);
}

}  // namespace

void registerBuiltinPathNames(SpecialRegistry& r) {
    r.addBuiltin("PFAD", pfad);
    r.addBuiltin("AKTPFAD", aktPfad);
    r.addBuiltin("APPPFAD", appPfad);
    r.addBuiltin("TEMPPFAD", tempPfad);
    r.addBuiltin("TEMPDATEI", tempDatei, false);
    r.addBuiltin("SPEZIALVERZEICHNIS", spezialVerzeichnis);
    r.addBuiltin("WINDIR", winDir);
    r.addBuiltin("WINSYSDIR", winSysDir);
    r.addBuiltin(kProgrammFuer, programmFuer);
    r.addBuiltin("DISKNAME", diskName);
    r.addBuiltin("DISKTYP", diskTyp);
    r.addBuiltin(kDiskGroesse, diskGroesse);
    r.addBuiltin("DISKFREI", diskFrei);
    r.addBuiltin("DISKSERIENNUMMER", diskSerie);
    r.addBuiltin("ANZAHLDATEIEN", anzahlDateien);
    r.addBuiltin("DATEIEN", dateien, false);
    r.addBuiltin(kRegSchluessel, regSchluessel, false);
    r.addBuiltin("REGWERT", regWert, false);
    r.addBuiltin("REGWERTINHALT", regWertInhalt);
    r.addBuiltin("REGWERTTYP", regWertTyp);
}

}  // namespace orbek
