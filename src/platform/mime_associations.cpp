// Document associations from the shared MIME database and the desktop files.
#include "platform/mime_associations.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "base/text.h"
#include "base/wildcard.h"

namespace orbek {

namespace {

std::vector<std::string> splitList(std::string_view text, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t at = text.find(sep, from);
        if (at == std::string_view::npos) at = text.size();
        if (at > from) out.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return (v && v[0]) ? std::string(v) : fallback;
}

// Calls `entry(key, value)` for every "key=value" line of `section` in an ini-style file.
template <typename F>
void forEachEntry(const std::string& file, std::string_view section, F entry) {
    std::ifstream in(file);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inSection = line == "[" + std::string(section) + "]";
            continue;
        }
        if (!inSection) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (!entry(trim(std::string_view(line).substr(0, eq)),
                   trim(std::string_view(line).substr(eq + 1))))
            return;
    }
}

bool isFile(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// The desktop file of an application id, searched in the data folders.
std::string findDesktopFile(const std::string& id, const XdgFolders& folders) {
    if (id.empty() || id.find('/') != std::string::npos) return {};
    for (const std::string& dir : folders.data) {
        const std::string path = dir + "/applications/" + id;
        if (isFile(path)) return path;
    }
    return {};
}

// The first installed application listed for `mimeType` in `section` of the given files.
std::string firstListed(const std::vector<std::string>& files, std::string_view section,
                        std::string_view mimeType, const XdgFolders& folders) {
    for (const std::string& file : files) {
        std::string found;
        forEachEntry(file, section, [&](const std::string& key, const std::string& value) {
            if (key != mimeType) return true;
            for (const std::string& id : splitList(value, ';')) {
                found = findDesktopFile(id, folders);
                if (!found.empty()) return false;
            }
            return true;
        });
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace

XdgFolders XdgFolders::fromEnvironment() {
    XdgFolders f;
    const std::string home = envOr("HOME", "");
    f.config.push_back(envOr("XDG_CONFIG_HOME", home + "/.config"));
    for (auto& d : splitList(envOr("XDG_CONFIG_DIRS", "/etc/xdg"), ':')) f.config.push_back(d);
    f.data.push_back(envOr("XDG_DATA_HOME", home + "/.local/share"));
    for (auto& d : splitList(envOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
        f.data.push_back(d);
    f.path = splitList(envOr("PATH", "/usr/bin:/bin"), ':');
    return f;
}

std::string mimeTypeForFileName(std::string_view fileName, const XdgFolders& folders) {
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string_view base =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    std::string best;
    int bestWeight = -1;
    std::size_t bestLength = 0;
    for (const std::string& dir : folders.data) {
        std::ifstream in(dir + "/mime/globs2");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            // weight:type:glob[:flags]
            const std::vector<std::string> f = splitList(line, ':');
            if (f.size() < 3) continue;
            const int weight = std::atoi(f[0].c_str());
            const std::string& glob = f[2];
            if (!matchFileWildcard(glob, base)) continue;
            if (weight > bestWeight || (weight == bestWeight && glob.size() > bestLength)) {
                best = f[1];
                bestWeight = weight;
                bestLength = glob.size();
            }
        }
    }
    return best;
}

std::string defaultApplicationFor(std::string_view mimeType, const XdgFolders& folders) {
    if (mimeType.empty()) return {};
    std::vector<std::string> lists;
    for (const std::string& dir : folders.config) lists.push_back(dir + "/mimeapps.list");
    for (const std::string& dir : folders.data)
        lists.push_back(dir + "/applications/mimeapps.list");
    std::string found = firstListed(lists, "Default Applications", mimeType, folders);
    if (found.empty()) found = firstListed(lists, "Added Associations", mimeType, folders);
    if (found.empty()) {
        std::vector<std::string> caches;
        for (const std::string& dir : folders.data)
            caches.push_back(dir + "/applications/mimeinfo.cache");
        found = firstListed(caches, "MIME Cache", mimeType, folders);
    }
    return found;
}

std::vector<std::string> desktopExecWords(const std::string& desktopFile) {
    std::string exec;
    forEachEntry(desktopFile, "Desktop Entry", [&](const std::string& key, const std::string& v) {
        if (key != "Exec") return true;
        exec = v;
        return false;
    });
    // The words of the Exec line; a double-quoted word keeps its blanks.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size())
                word += exec[++i];
            else if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    std::size_t i = 0;
    if (i < words.size() && words[i] == "env") {
        ++i;
        while (i < words.size() && words[i].find('=') != std::string::npos) ++i;
    }
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(i));
    return words;
}

std::string findOnPath(const std::string& program, const XdgFolders& folders) {
    if (program.empty() || program.find('/') != std::string::npos) return program;
    for (const std::string& dir : folders.path) {
        const std::string path = dir + "/" + program;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

std::string programOfDesktopFile(const std::string& desktopFile, const XdgFolders& folders) {
    const std::vector<std::string> words = desktopExecWords(desktopFile);
    if (words.empty()) return {};
    const std::string found = findOnPath(words[0], folders);
    return found.empty() ? words[0] : found;
}

std::vector<std::string> launchArguments(const std::string& desktopFile,
                                         const std::string& document, const XdgFolders& folders) {
    std::vector<std::string> words = desktopExecWords(desktopFile);
    if (words.empty()) return {};
    std::vector<std::string> out;
    const std::string program = findOnPath(words[0], folders);
    if (program.empty()) return {};
    out.push_back(program);
    bool placed = false;
    for (std::size_t w = 1; w < words.size(); ++w) {
        const std::string& word = words[w];
        if (word == "%F" || word == "%U") {
            out.push_back(document);
            placed = true;
            continue;
        }
        std::string arg;
        bool drop = false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] != '%' || i + 1 >= word.size()) {
                arg += word[i];
                continue;
            }
            const char code = word[++i];
            if (code == '%')
                arg += '%';
            else if (code == 'f' || code == 'u') {
                arg += document;
                placed = true;
            } else if (code == 'k')
                arg += desktopFile;
            else if (word.size() == 2)
                drop = true;  // %i, %c and the old codes stand alone
        }
        if (!drop) out.push_back(std::move(arg));
    }
    // Programs whose Exec line names no file still get the document, as launchers do.
    if (!placed) out.push_back(document);
    return out;
}

std::string associatedProgram(std::string_view fileName, const XdgFolders& folders) {
    const std::string desktop =
        defaultApplicationFor(mimeTypeForFileName(fileName, folders), folders);
    return desktop.empty() ? std::string() : programOfDesktopFile(desktop, folders);
}

}  // namespace orbek
