// Windows paths on Linux: drive table, separators, case-insensitive lookup of existing names.
#include "platform/win_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"
#include "base/wildcard.h"
#include "platform/held_output.h"
#include "platform/short_names.h"

namespace orbek {

namespace {

std::string envOr(const char* name, std::string_view fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::string(fallback);
}

// The Linux folder that stands for drive `letter` (upper case), without trailing "/".
std::string driveRoot(char letter) {
    const std::string var = std::string("ORBEK_DRIVE_") + letter;
    if (const char* v = std::getenv(var.c_str()); v && *v) {
        std::string r(v);
        while (r.size() > 1 && r.back() == '/') r.pop_back();
        return r == "/" ? std::string() : r;
    }
    if (letter == 'Z') return {};
    if (letter == 'C') {
        std::string data = envOr("XDG_DATA_HOME", "");
        if (data.empty()) data = envOr("HOME", "/tmp") + "/.local/share";
        const std::string root = data + "/orbek/c";
        std::string mk;
        for (std::size_t i = 1; i <= root.size(); ++i)
            if (i == root.size() || root[i] == '/') ::mkdir(root.substr(0, i).c_str(), 0755);
        return root;
    }
    return "/mnt/" + std::string(1, lowerChar(letter));
}

bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool existsNative(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Entries of a folder (UTF-8 names), without "." and "..".
std::vector<std::string> listFolder(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") out.push_back(std::move(n));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    return out;
}

// `component` (UTF-8) looked up in `dir`: the exact name when it exists, else the first entry
// equal to it under our case folding, else the component unchanged.
std::string lookupComponent(const std::string& dir, const std::string& component) {
    const std::string base =
        dir.empty() ? component : (dir == "/" ? "/" + component : dir + "/" + component);
    if (existsNative(base)) return component;
    const std::string wanted = utf8ToCp1252(component);
    for (const std::string& e : listFolder(dir.empty() ? "." : dir))
        if (equalsNoCase(utf8ToCp1252(e), wanted)) return e;
    // A short (8.3) name of a longer entry, as scripts get them from KURZERNAME.
    if (std::string e = entryForShortName(dir.empty() ? "." : dir, wanted); !e.empty()) return e;
    return component;
}

// A path that means the same on Linux as written: no drive, no "\\", ASCII only.
bool isPlainPath(std::string_view p) {
    if (p.empty() || (p.size() >= 2 && p[1] == ':')) return false;
    for (char c : p)
        if (c == '\\' || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string nativePath(std::string_view scriptPath) {
    beforeFileAccess();
    // The common case first: a plain Linux or relative path that exists as written needs no
    // drive mapping and no case-insensitive search (an exact match wins anyway).
    if (isPlainPath(scriptPath)) {
        std::string direct(scriptPath);
        if (existsNative(direct)) return direct;
    }
    std::string p(scriptPath);
    std::replace(p.begin(), p.end(), '\\', '/');
    std::string root;  // the Linux prefix the rest hangs from ("" = relative)
    bool absolute = false;
    if (p.size() >= 2 && p[1] == ':' &&
        ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) {
        root = driveRoot(upperChar(p[0]));
        p.erase(0, 2);
        absolute = true;
        if (!p.empty() && p[0] != '/') {
            // "C:name" is relative to the drive's root here: we keep no current folder per drive.
            p.insert(p.begin(), '/');
        }
    } else if (!p.empty() && p[0] == '/') {
        absolute = true;
    }
    // Split into components and look each one up case-insensitively.
    std::vector<std::string> comps;
    std::size_t b = 0;
    while (b <= p.size()) {
        std::size_t e = p.find('/', b);
        if (e == std::string::npos) e = p.size();
        if (e > b) comps.push_back(cp1252ToUtf8(std::string_view(p).substr(b, e - b)));
        b = e + 1;
    }
    std::string cur = absolute ? (root.empty() ? std::string("/") : root) : std::string();
    const bool trailingSlash = !p.empty() && p.back() == '/';
    for (const std::string& c : comps) {
        std::string found =
            (c == "." || c == ".." || hasWildcards(c)) ? c : lookupComponent(cur, c);
        if (cur.empty())
            cur = found;
        else if (cur == "/")
            cur += found;
        else
            cur += "/" + found;
    }
    if (cur.empty()) cur = absolute ? "/" : ".";
    if (trailingSlash && cur.back() != '/') cur += '/';
    return cur;
}

std::string scriptPathFromNative(std::string_view native) { return utf8ToCp1252(native); }

std::string findEntry(std::string_view folder, std::string_view name) {
    beforeFileAccess();
    if (name.empty()) return {};
    // Linux folders keep "/" so that results read naturally; Windows folders get "\\".
    std::string f = uniformSeparators(folder);
    if (!f.empty() && f.back() != '\\' && f.back() != '/') f += separatorOf(f);
    const std::string candidate = joinPath(f, name);
    std::string n(name);
    std::replace(n.begin(), n.end(), '/', '\\');
    if (n.find('\\') != std::string::npos) return FileExists(candidate) ? candidate : std::string();
    const std::string dir = nativePath(folder);
    if (!isDir(dir)) return {};
    for (const std::string& e : listFolder(dir)) {
        const std::string shown = utf8ToCp1252(e);
        if (hasWildcards(name) ? matchFileWildcard(name, shown) : equalsNoCase(shown, name))
            return f + shown;
    }
    if (!hasWildcards(name))
        if (std::string e = entryForShortName(dir, name); !e.empty()) return f + utf8ToCp1252(e);
    return {};
}

bool FileExists(std::string_view path, int) {
    if (path.empty()) return false;
    beforeFileAccess();
    try {
        if (isPlainPath(path)) {
            // Exists as written; otherwise the case-insensitive search below may still find it.
            if (existsNative(std::string(path))) return true;
        }
        std::string p(path);
        std::replace(p.begin(), p.end(), '/', '\\');
        // Trailing separators name the folder itself.
        while (p.size() > 1 && p.back() == '\\' && !(p.size() == 3 && p[1] == ':')) p.pop_back();
        const std::size_t sep = p.find_last_of('\\');
        const std::string leaf = sep == std::string::npos ? p : p.substr(sep + 1);
        if (hasWildcards(leaf)) {
            const std::string folder =
                sep == std::string::npos ? std::string() : p.substr(0, sep + 1);
            const std::string dir = folder.empty() ? std::string(".") : nativePath(folder);
            for (const std::string& e : listFolder(dir))
                if (matchFileWildcard(leaf, utf8ToCp1252(e))) return true;
            return false;
        }
        return existsNative(nativePath(path));
    } catch (...) {
        return false;
    }
}

char separatorOf(std::string_view path) { return !path.empty() && path[0] == '/' ? '/' : '\\'; }

std::string uniformSeparators(std::string_view path) {
    std::string out(path);
    const char sep = separatorOf(path);
    for (char& c : out)
        if (c == '\\' || c == '/') c = sep;
    return out;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string out(folder);
    if (out.back() != '\\' && out.back() != '/') out += separatorOf(folder);
    out += name;
    return uniformSeparators(out);
}

std::string WindowsFolder() {
    std::string w = uniformSeparators(envOr("ORBEK_WINDIR", "C:\\WINDOWS"));
    while (w.size() > 1 && (w.back() == '\\' || w.back() == '/')) w.pop_back();
    return w;
}

std::string SystemFolder() {
    std::string s = envOr("ORBEK_SYSDIR", "");
    s = s.empty() ? joinPath(WindowsFolder(), "SYSTEM32") : uniformSeparators(s);
    while (s.size() > 1 && (s.back() == '\\' || s.back() == '/')) s.pop_back();
    return s;
}

namespace {

// The current folder as the script named it, while the process is still in the folder that name
// led to: a script that entered "C:\\Daten" reads that back, not the Linux folder behind it.
struct NamedFolder {
    std::string native;  // getcwd() right after the change
    std::string shown;   // the script's name for it, without a trailing separator
};
NamedFolder& namedFolder() {
    static NamedFolder f;
    return f;
}

std::string workingFolder() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

std::vector<std::string_view> parts(std::string_view p) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t end = p.find('\\', start);
        out.push_back(p.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

bool isDrivePath(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

// The script's name of the folder it just entered with `given`, or "" when it is best shown as
// the Linux folder (a Linux path, or a relative step that leaves the named tree).
std::string shownName(std::string_view given, const std::string& before) {
    std::string g = uniformSeparators(given);
    if (isDrivePath(g) && (g.size() == 2 || g[2] != '\\')) g.insert(2, "\\");
    const bool unc = g.rfind("\\\\", 0) == 0;
    if (!isDrivePath(g) && !unc) {
        if (before.empty() || g.empty() || g[0] == '/' || g[0] == '\\') return {};
        g = before + "\\" + g;
    }
    // The drive (or the UNC server and share) stays; "." and ".." steps are resolved.
    const std::size_t keep = unc ? 2 : 1;
    std::vector<std::string_view> kept;
    for (std::string_view part : parts(g)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (kept.size() > keep) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string out = unc ? "\\\\" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) out += (i ? "\\" : "") + std::string(kept[i]);
    if (!unc && kept.size() == 1) out += '\\';  // "C:" is the drive's root
    return out;
}

}  // namespace

namespace {
std::uint64_t factsGeneration = 0;
}  // namespace

std::uint64_t pathFactsGeneration() { return factsGeneration; }
void pathFactsChanged() {
    ++factsGeneration;
    beforeFileAccess();
}

std::string currentFolder() {
    const std::string now = workingFolder();
    if (now.empty()) return {};
    const NamedFolder& named = namedFolder();
    if (!named.shown.empty() && now == named.native) return named.shown;
    return scriptPathFromNative(now);
}

bool changeFolder(std::string_view scriptPath) {
    const std::string n = nativePath(scriptPath);
    NamedFolder& named = namedFolder();
    const std::string before = workingFolder() == named.native ? named.shown : std::string();
    if (::chdir(n.c_str()) != 0) return false;
    pathFactsChanged();
    named.native = workingFolder();
    named.shown = shownName(scriptPath, before);
    return true;
}

bool isDriveRoot(const std::string& linuxPath) {
    char resolved[PATH_MAX];
    if (!::realpath(linuxPath.c_str(), resolved)) return linuxPath == "/";
    const std::string target = resolved;
    if (target == "/") return true;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string var = std::string("ORBEK_DRIVE_") + letter;
        if (letter != 'C' && !std::getenv(var.c_str())) continue;
        const std::string root = driveRoot(letter);
        char r[PATH_MAX];
        if (!root.empty() && ::realpath(root.c_str(), r) && target == r) return true;
    }
    return false;
}

std::string pathEnvironment() { return utf8ToCp1252(envOr("PATH", "")); }

}  // namespace orbek
