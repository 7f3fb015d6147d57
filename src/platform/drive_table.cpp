// The drives of the drive table and drive paths from Linux paths.
#include "platform/drive_table.h"

#include <cstdlib>

#include "base/cp1252.h"
#include "platform/win_path.h"

namespace orbek {

namespace {
constexpr std::string_view kDriveVariable = "ORBEK_DRIVE_";

bool setDrive(char letter) {
    const std::string var = std::string(kDriveVariable) + letter;
    const char* v = std::getenv(var.c_str());
    return v && *v;
}
}  // namespace

std::vector<std::string> mappedDrives() {
    std::vector<std::string> out;
    for (char l = 'A'; l <= 'Z'; ++l)
        if (l == 'C' || l == 'Z' || setDrive(l)) out.push_back(std::string(1, l) + ":");
    return out;
}

std::string driveFolder(std::string_view drive) {
    if (drive.empty()) return {};
    std::string p = nativePath(std::string(1, drive[0]) + ":\\");
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string drivePathFromNative(std::string_view linuxPath) {
    std::string best;
    std::string bestRoot;
    for (const std::string& d : mappedDrives()) {
        if (d[0] == 'Z') continue;  // the Linux root: Linux paths are shown as they are
        const std::string root = driveFolder(d);
        if (root.empty() || root == "/" || root.size() <= bestRoot.size()) continue;
        if (linuxPath == root ||
            (linuxPath.size() > root.size() && linuxPath.substr(0, root.size()) == root &&
             linuxPath[root.size()] == '/')) {
            bestRoot = root;
            best = d;
        }
    }
    if (best.empty()) return utf8ToCp1252(linuxPath);
    std::string rest = utf8ToCp1252(linuxPath.substr(bestRoot.size()));
    for (char& c : rest)
        if (c == '/') c = '\\';
    if (rest.empty()) rest = "\\";
    return best + rest;
}

}  // namespace orbek
