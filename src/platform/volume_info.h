// Drives as Windows reports them, answered from the Linux mount that holds the drive's folder:
// kind, size and free space (statvfs), label and serial number (udev's /dev/disk links), file
// system name and flags.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orbek {

// Drive kinds as scripts know them.
namespace drivekind {
inline constexpr int Unknown = 0, NoRoot = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5,
                     RamDisk = 6;
}

struct VolumeDescription {
    std::string label;         // "" when the volume has none or it cannot be read
    std::string fileSystem;    // "EXT4", "FAT32", "NTFS" …
    std::uint32_t serial = 0;  // 0 when unknown
    std::uint32_t flags = 0;   // file-system flag bits
};

// The mount that holds a Linux path: its source device, its file-system type, its mount point.
struct MountEntry {
    std::string device;
    std::string type;
    std::string mountPoint;
};
std::optional<MountEntry> mountOf(const std::string& linuxPath);

// The kind of the volume whose root folder is `linuxRoot`; NoRoot when it does not exist.
int driveKind(const std::string& linuxRoot);
// Total and free bytes (all free space, not only the part granted to the user).
bool volumeSize(const std::string& linuxPath, std::uint64_t& total, std::uint64_t& free);
// Label, file system, serial and flags; nullopt when the folder does not exist.
std::optional<VolumeDescription> describeVolume(const std::string& linuxPath);

// The file-system name a Windows script expects for a Linux type ("vfat" → "FAT32").
std::string windowsFileSystemName(const std::string& linuxType);
// A volume serial from a udev id: "ABCD-1234" → 0xABCD1234, a UUID → its first 8 hex digits.
std::uint32_t serialFromUuid(const std::string& uuid);

}  // namespace orbek
