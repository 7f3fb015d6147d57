// The DISK group: kind, size, free space, label, serial number and file system of a drive,
// answered from the Linux folder that stands for it.
#include <string>

#include "base/cp1252.h"
#include "base/text.h"
#include "interp/runtime.h"
#include "platform/volume_info.h"
#include "platform/win_path.h"
#include "sys/sys_names.h"
#include "vars/name_registry.h"

namespace orbek {

namespace {

constexpr Cp1252Literal kGroesse{"GRÖßE"};

// An empty drive means the drive of the current folder. On Linux that folder has no drive
// letter, so its own volume answers.
std::string currentVolume() { return nativePath(currentFolder()); }

bool isDriveRootText(std::string_view t) {
    return t.size() == 3 && t[1] == ':' && t[2] == '\\' &&
           ((t[0] >= 'A' && t[0] <= 'Z') || (t[0] >= 'a' && t[0] <= 'z'));
}

// `VolumeInfo`'s completion: "C" → "C:\", "C:" → "C:\".
std::string volumeRoot(std::string drive) {
    if (drive.empty()) return currentVolume();
    if (drive.size() == 1) drive += ':';
    if (drive.back() != '\\') drive += '\\';
    return nativePath(drive);
}

// The kind needs a root folder: "C:\" or a Linux folder. "C\" (no colon) is no root.
int kindOf(std::string drive) {
    if (drive.empty()) return driveKind(currentVolume());
    if (drive.back() != '\\' && drive.front() != '/') drive += '\\';
    if (isDriveRootText(drive)) return driveKind(nativePath(drive));
    if (drive.front() == '/') return driveKind(drive);
    return drivekind::NoRoot;
}

// Size and free space: "C" → "C:\", other texts as written.
std::string sizePath(std::string drive) {
    if (drive.empty()) return currentVolume();
    if (drive.size() == 1) drive += ":\\";
    return nativePath(drive);
}

std::string signed32(std::uint32_t v) { return std::to_string(static_cast<std::int32_t>(v)); }

std::string readDisk(Runtime&, const Bracket& br) {
    const std::string_view item = br.item;
    const std::string drive = trim(br.upperParameter());
    if (item == "TYP") return std::to_string(kindOf(drive));
    if (item == kGroesse.view() || item == "FREI") {
        std::uint64_t total = 0, free = 0;
        const bool ok = volumeSize(sizePath(drive), total, free);
        if (item == "FREI") return ok ? std::to_string(free) : "0";
        return ok ? std::to_string(total) : std::string();
    }
    if (item == "NAME" || item == "SERIENNUMMER" || item == "DATEISYSTEM" ||
        item == "DATEISYSTEMFLAGS") {
        const auto v = describeVolume(volumeRoot(drive));
        if (item == "NAME") return v ? trim(utf8ToCp1252(v->label).substr(0, 200)) : "";
        if (item == "SERIENNUMMER") return signed32(v ? v->serial : 0);
        if (item == "DATEISYSTEM") return v ? trim(utf8ToCp1252(v->fileSystem).substr(0, 50)) : "";
        return signed32(v ? v->flags : 0);
    }
    return {};
}

}  // namespace

void registerDiskGroup(SpecialRegistry& r) { r.addGroup("DISK", readDisk); }

}  // namespace orbek
