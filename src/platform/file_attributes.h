// Windows file attributes on Linux: read-only, hidden, system and archive kept in an extended
// attribute (or a fallback store where the file system has none); read-only is enforced here.
#pragma once

#include <string>

namespace orbek {

// Attribute bits as the Windows file system reports them.
namespace winattr {
inline constexpr int Normal = 0, ReadOnly = 1, Hidden = 2, System = 4, Folder = 16, Archive = 32;
// The bits this layer stores; Folder comes from the file system.
inline constexpr int Stored = ReadOnly | Hidden | System | Archive;
}  // namespace winattr

// The attribute bits of an entry (Linux path), Folder included; -1 when it does not exist.
// An entry without stored bits is read-only when its owner may not write it; a file counts as
// changed (archive) until the bit is cleared, as new files on Windows do.
int readAttributes(const std::string& linuxPath);

// Stores the bits of winattr::Stored (others are ignored). Read-only also clears the owner's
// write permission, so other programs see it; clearing it gives the permission back.
// Returns 0 or an errno value.
int writeAttributes(const std::string& linuxPath, int bits);

// True when the entry exists and is read-only for our layer (also when running as root).
bool isWriteProtected(const std::string& linuxPath);

// Sets the archive bit again after the file changed; every write path of ours calls it.
void markChanged(const std::string& linuxPath);

// Drops the stored bits of an entry that is about to be removed, so that a new entry that
// reuses the inode does not inherit them from the fallback store.
void forgetAttributes(const std::string& linuxPath);

namespace detail {
// Tests switch the extended attribute off to exercise the fallback store.
void useAttributeFallbackOnly(bool on);
}  // namespace detail

}  // namespace orbek
