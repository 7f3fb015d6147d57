// Path texts of the file-system object.
#include "objects/fso_paths.h"

#include <sys/stat.h>

#include <vector>

#include "base/cp1252.h"
#include "platform/drive_table.h"
#include "platform/system_error.h"
#include "platform/win_path.h"

namespace orbek {

namespace {

// Both slash styles count as separators everywhere here, so "C:/a\b" splits into the same parts as
// "C:\a\b".
bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDriveLetter(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' &&
           ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

// The root part of an absolute path ("C:\", "\\server\share\", "/") and the rest.
std::size_t rootLength(std::string_view p) {
    // "C:\x" gives 3 but "C:x" gives 2, so the root of a drive-relative path is the bare "C:".
    if (hasDriveLetter(p)) return p.size() > 2 && isSeparator(p[2]) ? 3 : 2;
    // A UNC root runs past the server, the share and the separator after the share: "\\srv\sh\x"
    // gives 9, and "\\srv\sh" gives 8, the whole text.
    if (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1])) {
        std::size_t at = 2;
        for (int part = 0; part < 2 && at < p.size(); ++part) {
            while (at < p.size() && !isSeparator(p[at])) ++at;
            if (at < p.size()) ++at;
        }
        return at;
    }
    // A single leading slash or backslash is a one-character root, as in "/home".
    if (!p.empty() && isSeparator(p[0])) return 1;
    return 0;
}

// Only the root keeps its separator: "C:\a\\" gives "C:\a", but "C:\" stays as it is.
std::string stripTrailing(std::string_view p) {
    const std::size_t root = rootLength(p);
    while (p.size() > root && isSeparator(p.back())) p.remove_suffix(1);
    return std::string(p);
}

}  // namespace

std::string absolutePath(std::string_view path) {
    std::string full(path);
    if (hasDriveLetter(full) && (full.size() == 2 || !isSeparator(full[2]))) {
        full.insert(2, "\\");  // "C:x" counts from the drive's root
    } else if (rootLength(full) == 0) {
        const std::string here = drivePathFromNative(cp1252ToUtf8(currentFolder()));
        full = joinPath(here, full);
    } else if (full.size() >= 1 && isSeparator(full[0]) &&
               !(full.size() >= 2 && isSeparator(full[1])) && full[0] == '\\') {
        // "\x" is the root of the current drive.
        const std::string here = drivePathFromNative(cp1252ToUtf8(currentFolder()));
        if (hasDriveLetter(here)) full = here.substr(0, 2) + full;
    }
    const std::size_t rootLen = rootLength(full);
    // Separators inside the root are rewritten to the one separatorOf picks, so the result uses a
    // single style.
    const char sep = separatorOf(full);
    std::string root = full.substr(0, rootLen);
    for (char& c : root)
        if (isSeparator(c)) c = sep;
    if (hasDriveLetter(root) && root.size() == 2) root += sep;
    std::vector<std::string> parts;
    std::string part;
    // Empty parts from doubled separators and "." are dropped. ".." removes the previous part but
    // never climbs above the root, so "C:\..\x" gives "C:\x".
    const auto flush = [&] {
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    };
    for (std::size_t i = rootLen; i < full.size(); ++i) {
        if (isSeparator(full[i]))
            flush();
        else
            part += full[i];
    }
    flush();
    // Example: "C:\a\.\b\..\c\" gives root "C:\" and parts a and c, so the result is "C:\a\c". The
    // trailing separator only produced an empty part.
    std::string out = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += sep;
        out += parts[i];
    }
    return out;
}

// "\\srv\sh\x" gives "\\srv\sh", and relative or Linux paths give "".
std::string driveNameOf(std::string_view path) {
    if (hasDriveLetter(path)) return std::string(path.substr(0, 2));
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        std::string_view share = path.substr(0, rootLength(path));
        while (!share.empty() && isSeparator(share.back())) share.remove_suffix(1);
        return std::string(share);
    }
    return {};
}

// "C:\a\b.txt\" gives "b.txt", a bare "x" gives "x", and a root gives "".
std::string fileNameOf(std::string_view path) {
    const std::string p = stripTrailing(path);
    const std::size_t root = rootLength(p);
    if (p.size() <= root) return {};
    std::size_t at = p.size();
    while (at > root && !isSeparator(p[at - 1])) --at;
    if (at == 0 && hasDriveLetter(p)) at = 2;
    return p.substr(at);
}

// stripTrailing keeps only a root's separator: "C:\a\b" gives "C:\a", "C:\a" gives "C:\", "/a"
// gives "/", and a bare name gives "".
std::string parentNameOf(std::string_view path) {
    const std::string p = stripTrailing(path);
    const std::size_t root = rootLength(p);
    if (p.size() <= root) return {};
    std::size_t at = p.size();
    while (at > root && !isSeparator(p[at - 1])) --at;
    if (at == 0) return {};
    return stripTrailing(std::string_view(p).substr(0, at));
}

// The last dot decides: "a.tar.gz" gives "a.tar", and ".profile" gives "".
std::string baseNameOf(std::string_view path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// "a.tar.gz" gives "gz", and a name without a dot gives "".
std::string extensionNameOf(std::string_view path) {
    const std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string buildPath(std::string_view path, std::string_view name) {
    if (path.empty()) return std::string(name);
    // After a separator or a colon nothing is added, so "C:" and "x" give "C:x".
    if (isSeparator(path.back()) || path.back() == ':')
        return std::string(path) + std::string(name);
    return std::string(path) + separatorOf(path) + std::string(name);
}

std::string linuxPathOf(std::string_view scriptPath) { return nativePath(scriptPath); }

std::string scriptPathOfLinux(std::string_view linuxPath) { return drivePathFromNative(linuxPath); }

std::string newEntryPath(const std::string& scriptPath) {
    const std::string existing = linuxPathOf(scriptPath);
    struct stat st {};
    // lstat does not follow links, so an existing link, even a broken one, is used as it stands.
    if (::lstat(existing.c_str(), &st) == 0) return existing;
    // Otherwise only the folder is resolved, and the name is appended as written, converted to
    // UTF-8. A root or a bare name has no parent and keeps the plain conversion.
    const std::string parent = parentNameOf(scriptPath);
    if (parent.empty()) return existing;
    const std::string p = linuxPathOf(parent);
    // A parent of "/" is dropped so the result is "/name", not "//name".
    return (p == "/" ? std::string() : p) + "/" + cp1252ToUtf8(fileNameOf(scriptPath));
}

InvokeResult failWithErrno(int err) {
    return InvokeResult::fail(systemErrorNumber(err), systemErrorText(err));
}

}  // namespace orbek
