// Deterministic 8.3 names for Linux folders and the long/short form of a path.
#include "platform/short_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/cp1252.h"
#include "base/text.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

bool shortNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20) return false;
    static constexpr std::string_view kExcluded = " \"*+,./:;<=>?[\\]|";
    return kExcluded.find(c) == std::string_view::npos;
}

// Upper-cased short-name characters of `s`; others dropped.
std::string cleanPart(std::string_view s) {
    std::string out;
    for (char c : s)
        if (shortNameChar(c)) out += upperChar(c);
    return out;
}

// Entries (cp1252) of a Linux folder in sorted order.
std::vector<std::string> sortedEntries(const std::string& linuxFolder) {
    std::vector<std::string> out;
    DIR* d = ::opendir(linuxFolder.empty() ? "." : linuxFolder.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") out.push_back(utf8ToCp1252(n));
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(),
              [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    return out;
}

// Short names of all entries, in the order of `entries`. Names that fit are taken first, so a
// generated name never collides with one that exists in its own right.
std::vector<std::string> shortNames(const std::vector<std::string>& entries) {
    std::set<std::string> taken;
    for (const std::string& e : entries)
        if (fitsShortName(e)) taken.insert(upper(e));
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const std::string& e : entries) {
        if (fitsShortName(e)) {
            out.push_back(e);
            continue;
        }
        std::string_view name = e;
        while (!name.empty() && name.front() == '.') name.remove_prefix(1);
        const std::size_t dot = name.rfind('.');
        std::string base = cleanPart(dot == std::string_view::npos ? name : name.substr(0, dot));
        std::string ext =
            dot == std::string_view::npos ? std::string() : cleanPart(name.substr(dot + 1));
        if (base.empty()) base = "_";
        if (ext.size() > 3) ext.resize(3);
        for (int n = 1;; ++n) {
            const std::string tail = "~" + std::to_string(n);
            std::string candidate = base.substr(0, 8 - tail.size()) + tail;
            if (!ext.empty()) candidate += "." + ext;
            if (taken.insert(candidate).second) {
                out.push_back(candidate);
                break;
            }
        }
    }
    return out;
}

}  // namespace

bool fitsShortName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return !name.empty();
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    for (char c : base)
        if (!shortNameChar(c)) return false;
    for (char c : ext)
        if (!shortNameChar(c)) return false;
    return true;
}

std::string shortNameOf(const std::string& linuxFolder, std::string_view name) {
    if (fitsShortName(name)) return std::string(name);
    const auto entries = sortedEntries(linuxFolder);
    const auto shorts = shortNames(entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == name) return shorts[i];
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (equalsNoCase(entries[i], name)) return shorts[i];
    return std::string(name);
}

std::string entryForShortName(const std::string& linuxFolder, std::string_view shortName) {
    if (shortName.find('~') == std::string_view::npos) return {};
    const auto entries = sortedEntries(linuxFolder);
    const auto shorts = shortNames(entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (equalsNoCase(shorts[i], shortName)) return cp1252ToUtf8(entries[i]);
    return {};
}

void LongShortPath(std::string_view path, std::string& longPath, std::string& shortPath) {
    longPath.clear();
    shortPath.clear();
    if (path.empty()) return;
    if (!FileExists(path)) {
        longPath = shortPath = std::string(path);
        return;
    }
    // Linux paths keep "/" in the results, Windows paths get "\".
    const char sep = path.front() == '/' ? '/' : '\\';
    std::string p(path);
    std::replace(p.begin(), p.end(), '/', '\\');
    std::size_t pos = 0;
    std::string folder;  // the script path walked so far, with "\" separators
    if (p.size() >= 2 && p[1] == ':') {
        folder = p.substr(0, 2);
        pos = 2;
    }
    longPath = shortPath = folder;
    if (pos < p.size() && p[pos] == '\\') {
        longPath += sep;
        shortPath += sep;
        folder += '\\';
        ++pos;
    }
    const auto appendPart = [&](std::string& out, const std::string& part) {
        if (!out.empty() && out.back() != sep && out.back() != ':') out += sep;
        out += part;
    };
    while (pos < p.size()) {
        std::size_t end = p.find('\\', pos);
        if (end == std::string::npos) end = p.size();
        const std::string comp = p.substr(pos, end - pos);
        const std::string here = folder.empty() ? std::string(".") : folder;
        std::string stored = comp;
        std::string shortForm = comp;
        if (!comp.empty() && comp != "." && comp != "..") {
            const std::string found = findEntry(here, comp);
            if (found.empty()) {
                std::string rest = p.substr(pos);
                std::replace(rest.begin(), rest.end(), '\\', sep);
                appendPart(longPath, rest);
                appendPart(shortPath, rest);
                return;
            }
            stored = found.substr(found.find_last_of("\\/") + 1);
            shortForm = shortNameOf(nativePath(here), stored);
        }
        if (!comp.empty()) {
            appendPart(longPath, stored);
            appendPart(shortPath, shortForm);
            if (!folder.empty() && folder.back() != '\\' && folder.back() != ':') folder += '\\';
            folder += stored;
        }
        pos = end + 1;
    }
    if (p.back() == '\\' && shortPath.back() != sep) shortPath += sep;
}

}  // namespace orbek
