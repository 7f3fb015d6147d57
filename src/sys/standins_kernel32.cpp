// Stand-ins for kernel32: ticks and sleeps, INI profiles, folders, files, disks, memory moves
// inside the call's own buffers, the last error and the version.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

#include "interp/host.h"
#include "interp/line_services.h"
#include "interp/runtime.h"
#include "platform/file_attributes.h"
#include "platform/ini_profile.h"
#include "platform/safe_file_ops.h"
#include "platform/temp_files.h"
#include "platform/win_path.h"
#include "sys/dll_state.h"
#include "sys/media_beep.h"
#include "sys/standin_tables.h"
#include "vars/environment.h"

namespace orbek {

namespace {

// The version an unmanifested program is told by current Windows: 6.2, build 9200, NT family.
constexpr std::uint32_t kVersionMajor = 6, kVersionMinor = 2, kVersionBuild = 9200, kPlatformNt = 2;
// OSVERSIONINFOA: five DWORDs and a 128-character service-pack text.
constexpr std::size_t kVersionInfoSize = 148;
// GetFileAttributes' answer for a file without any attribute bit, and for a missing one.
constexpr std::int64_t kAttributeNormal = 128, kInvalidAttributes = 0xFFFFFFFF;

// The sum is cut to 32 bits, so the tick count wraps to 0 after 2^32 ms (about 49.7 days), as
// GetTickCount does.
std::uint32_t monotonicMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

// The Windows convention of the folder queries: the text and its length when it fits the
// buffer of `size` characters, else the size needed (with the NUL) and nothing written.
std::int64_t answerFolder(StandInCall& c, std::size_t buffer, std::int64_t size, std::string s) {
    // The buffer must be a byte argument of this call; a number or missing argument gets
    // ERROR_NOACCESS and 0.
    if (!c.memory(buffer)) {
        c.setLastError(998);  // ERROR_NOACCESS: no buffer of this call to write into
        return 0;
    }
    // For example, with s = "C:\WINDOWS" (10 characters), a size of 10 returns 11 and writes
    // nothing, while a size of 11 writes the 10 characters and their NUL and returns 10. A
    // negative size always gets the needed size.
    if (size < 0 || static_cast<std::size_t>(size) <= s.size())
        return static_cast<std::int64_t>(s.size()) + 1;
    c.writeText(buffer, s);
    return static_cast<std::int64_t>(s.size());
}

// A missing or number argument reads as the empty text.
std::string optionalText(const StandInCall& c, std::size_t i) { return c.text(i).value_or(""); }

// A path argument as a Linux path; "" when the argument is no text.
std::string linuxPathArg(const StandInCall& c, std::size_t i) {
    // An empty text also gives "", so every caller treats both cases as having no path.
    const auto t = c.text(i);
    return t && !t->empty() ? nativePath(*t) : std::string();
}

// Sets the last error from an errno result and gives the Windows BOOL.
std::int64_t boolResult(StandInCall& c, int err) {
    // The last error is set on success too, from winErrorOf(0).
    c.setLastError(StandInCall::winErrorOf(err));
    return err == 0 ? 1 : 0;
}

std::int64_t getTickCount(StandInCall&) { return monotonicMs(); }

std::int64_t sleep(StandInCall& c) {
    // The value is read as an unsigned 32-bit number, so -1 becomes 4294967295 and is clamped to
    // INT_MAX milliseconds.
    const auto ms = static_cast<std::uint32_t>(c.number(0));
    c.rt.host.sleepMs(ms > INT_MAX ? INT_MAX : static_cast<int>(ms));
    return 0;
}

std::int64_t beep(StandInCall& c) {
    // Beep's first argument is not read. The beep sounds first, and then the call waits for the
    // duration given in the second argument.
    systemBeep(c.rt, BeepKind::Plain);
    const auto ms = static_cast<std::uint32_t>(c.number(1));
    c.rt.host.sleepMs(ms > INT_MAX ? INT_MAX : static_cast<int>(ms));
    return 1;
}

// A section or key argument: a text, or absent for the number 0.
std::optional<std::string> nameArg(const StandInCall& c, std::size_t i) {
    // A missing argument or the number 0 gives nullopt. A text gives itself, and a nonzero number
    // gives "" through optionalText.
    return c.isNull(i) ? std::nullopt : std::optional<std::string>(optionalText(c, i));
}

// The arguments from `first` on are section, key, default, buffer and size. The file is chosen by
// the caller.
std::int64_t readProfile(StandInCall& c, std::size_t first, const std::string& file) {
    const auto section = nameArg(c, first), key = nameArg(c, first + 1);
    const std::string deflt = optionalText(c, first + 2);
    const std::int64_t size = c.number(first + 4);
    std::string* out = c.memory(first + 3);
    if (!out || size <= 0) return 0;
    // The buffer size the script gives counts only as far as the buffer really reaches.
    const std::size_t room = std::min(static_cast<std::size_t>(size), out->size());
    if (room == 0) return 0;
    std::string s = profileString(section, key, deflt, room, file);
    c.writeBytes(first + 3, 0, s);
    // The terminating NUL is written only when the buffer has a byte left after the text.
    if (s.size() < out->size()) (*out)[s.size()] = '\0';
    return static_cast<std::int64_t>(s.size());
}

std::int64_t getPrivateProfileString(StandInCall& c) {
    // GetPrivateProfileStringA names its file in the sixth argument.
    return readProfile(c, 0, optionalText(c, 5));
}
// GetProfileStringA has no file argument and always reads win.ini.
std::int64_t getProfileString(StandInCall& c) { return readProfile(c, 0, "win.ini"); }

std::int64_t getPrivateProfileInt(StandInCall& c) {
    const auto section = nameArg(c, 0), key = nameArg(c, 1);
    // A missing section or key returns the default (third argument) without reading the file.
    if (!section || !key) return c.number(2);
    const std::string v = profileString(section, key, "", 4096, optionalText(c, 3));
    if (v.empty()) return c.number(2);
    // The leading decimal digits, as the profile API reads them.
    std::size_t i = 0;
    const bool neg = v[0] == '-';
    if (neg) ++i;
    std::int64_t n = 0;
    // The loop stops at the first non-digit or once n has reached 0x7FFFFFFF. For example, "42abc"
    // gives 42 and "-7" gives -7, while "abc" gives 0 and not the default.
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9' && n < 0x7FFFFFFF; ++i)
        n = n * 10 + (v[i] - '0');
    return neg ? -n : n;
}

std::int64_t writeProfile(StandInCall& c, const std::string& file) {
    const auto section = nameArg(c, 0);
    // Without a section nothing is written, 0 is returned and the last error is left as it was.
    if (!section) return 0;
    // A null key or value is passed on as absent rather than as an empty text.
    const auto key = nameArg(c, 1), value = nameArg(c, 2);
    const bool ok =
        writeProfileString(*section, key ? std::optional<std::string_view>(*key) : std::nullopt,
                           value ? std::optional<std::string_view>(*value) : std::nullopt, file);
    // Every failure of the INI write is reported as EACCES's Windows code.
    return boolResult(c, ok ? 0 : EACCES);
}
std::int64_t writePrivateProfileString(StandInCall& c) {
    return writeProfile(c, optionalText(c, 3));
}
std::int64_t writeProfileStringWin(StandInCall& c) { return writeProfile(c, "win.ini"); }

std::int64_t getWindowsDirectory(StandInCall& c) {
    // These two take the buffer first and the size second. GetTempPath and GetCurrentDirectory
    // take the size first.
    return answerFolder(c, 0, c.number(1), WindowsFolder());
}
std::int64_t getSystemDirectory(StandInCall& c) {
    return answerFolder(c, 0, c.number(1), SystemFolder());
}

std::int64_t getTempPath(StandInCall& c) {
    std::string folder = environmentValue("TEMP");
    // When TEMP is unset or empty, the native temporary folder is used, turned into the script's
    // path form.
    if (folder.empty()) folder = scriptPathFromNative(tempFolder());
    // The closing separator follows the path's style: a leading '/' gets '/', anything else a
    // backslash, so "C:\Temp" becomes "C:\Temp\".
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += folder.front() == '/' ? '/' : '\\';
    return answerFolder(c, 1, c.number(0), folder);
}

std::int64_t getCurrentDirectory(StandInCall& c) {
    return answerFolder(c, 1, c.number(0), currentFolder());
}

std::int64_t setCurrentDirectory(StandInCall& c) {
    const auto t = c.text(0);
    // A non-text argument and any failure of changeFolder both report ENOENT.
    return boolResult(c, t && changeFolder(*t) ? 0 : ENOENT);
}

// GetComputerNameA(buffer, size by address): the host name; the size cell gets its length.
std::int64_t getComputerName(StandInCall& c) {
    char host[256] = {};
    // Passing one byte less than the array keeps a NUL at its end even when the name is cut.
    if (::gethostname(host, sizeof host - 1) != 0) return boolResult(c, errno);
    std::string name(host);
    // Windows computer names are the first label, in capitals.
    name = name.substr(0, name.find('.'));
    for (char& ch : name)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    // The size cell's value must exceed the name's length. For example, "myhost.lan" becomes
    // "MYHOST", which needs a size of at least 7; a smaller size gets 7 written to the cell and
    // false is returned.
    if (static_cast<std::size_t>(c.number(1)) <= name.size()) {
        c.writeNumber(1, static_cast<std::int64_t>(name.size()) + 1);
        return boolResult(c, ENAMETOOLONG);
    }
    c.writeText(0, name);
    c.writeNumber(1, static_cast<std::int64_t>(name.size()));
    return boolResult(c, 0);
}

std::int64_t getFileAttributes(StandInCall& c) {
    const std::string p = linuxPathArg(c, 0);
    // A negative result from readAttributes means the entry is missing, and so does a non-text
    // path.
    const int bits = p.empty() ? -1 : readAttributes(p);
    if (bits < 0) {
        c.setLastError(2);
        return kInvalidAttributes;
    }
    c.setLastError(0);
    // A file with no attribute bits is reported as 128 (normal) rather than 0.
    return bits == 0 ? kAttributeNormal : bits;
}

std::int64_t setFileAttributes(StandInCall& c) {
    const std::string p = linuxPathArg(c, 0);
    if (p.empty() || readAttributes(p) < 0) return boolResult(c, ENOENT);
    // Only the bits within winattr::Stored are kept; any others the script passes are dropped.
    return boolResult(c, writeAttributes(p, static_cast<int>(c.number(1)) & winattr::Stored));
}

std::int64_t copyFile(StandInCall& c) {
    const std::string from = linuxPathArg(c, 0), to = linuxPathArg(c, 1);
    if (from.empty() || to.empty()) return boolResult(c, ENOENT);
    // A nonzero third argument means failing when the target exists. Existence is checked through
    // readAttributes before any copying.
    if (c.number(2) != 0 && readAttributes(to) >= 0) {
        c.setLastError(80);  // ERROR_FILE_EXISTS, as CopyFile reports it
        return 0;
    }
    return boolResult(c, copyFileSafe(from, to));
}

std::int64_t moveFile(StandInCall& c) {
    const std::string from = linuxPathArg(c, 0), to = linuxPathArg(c, 1);
    if (from.empty() || to.empty()) return boolResult(c, ENOENT);
    return boolResult(c, renameNoReplace(from, to));
}

std::int64_t deleteFile(StandInCall& c) {
    const std::string p = linuxPathArg(c, 0);
    struct stat st {};
    // lstat inspects a symbolic link itself, not its target. Folders are refused with EACCES,
    // since RemoveDirectory handles them.
    if (p.empty() || ::lstat(p.c_str(), &st) != 0) return boolResult(c, ENOENT);
    if (S_ISDIR(st.st_mode)) return boolResult(c, EACCES);
    return boolResult(c, removeEntry(p));
}

std::int64_t createDirectory(StandInCall& c) {
    const std::string p = linuxPathArg(c, 0);
    if (p.empty()) return boolResult(c, ENOENT);
    // The 0777 mode is reduced by the process umask, as with any mkdir.
    return boolResult(c, ::mkdir(p.c_str(), 0777) == 0 ? 0 : errno);
}

std::int64_t removeDirectory(StandInCall& c) {
    const std::string p = linuxPathArg(c, 0);
    struct stat st {};
    if (p.empty() || ::lstat(p.c_str(), &st) != 0) return boolResult(c, ENOENT);
    if (!S_ISDIR(st.st_mode)) return boolResult(c, ENOTDIR);
    return boolResult(c, removeEntry(p));
}

// GetDiskFreeSpaceExA(root, free to caller, total, total free): three 64-bit numbers written
// into the buffers given for them (8 bytes each; a null pointer skips one).
std::int64_t getDiskFreeSpaceEx(StandInCall& c) {
    std::string root = c.text(0).value_or("");
    if (root.empty()) root = currentFolder();
    struct statvfs vfs {};
    if (::statvfs(nativePath(root).c_str(), &vfs) != 0) return boolResult(c, errno);
    // The fragment size is the unit of the block counts; f_bsize is used only when it is 0.
    const std::uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    // The order matches the Windows out-parameters: the bytes free to an unprivileged caller, the
    // total bytes, then all free bytes.
    const std::uint64_t values[3] = {vfs.f_bavail * unit, vfs.f_blocks * unit, vfs.f_bfree * unit};
    for (std::size_t k = 0; k < 3; ++k)
        if (!c.isNull(k + 1)) c.writeNumber(k + 1, static_cast<std::int64_t>(values[k]), 8);
    return boolResult(c, 0);
}

std::int64_t lstrlen(StandInCall& c) {
    // The length counts only up to the first NUL, and it is 0 for a number or missing argument.
    return static_cast<std::int64_t>(optionalText(c, 0).size());
}

// RtlMoveMemory(destination, source, length): both must be texts or buffers of this call; the
// length is cut to what both of them hold. Anything else copies nothing.
std::int64_t moveMemory(StandInCall& c) {
    std::string* to = c.memory(0);
    const std::string* from = c.memory(1);
    const std::int64_t n = c.number(2);
    if (!to || !from || n <= 0) return 0;
    // For example, n = 100 with a 40-byte destination and a 64-byte source copies 40 bytes.
    // memmove keeps the result right when both arguments overlap.
    const std::size_t len = std::min({static_cast<std::size_t>(n), to->size(), from->size()});
    std::memmove(to->data(), from->data(), len);
    return 0;
}

// The value returned is the code kept in the runtime's DLL state by StandInCall::setLastError.
std::int64_t getLastError(StandInCall& c) { return c.rt.dll->lastError; }
std::int64_t setLastError(StandInCall& c) {
    c.setLastError(static_cast<std::uint32_t>(c.number(0)));
    return 0;
}

// GetVersionExA(OSVERSIONINFOA in a buffer or raw text of at least 148 bytes).
std::int64_t getVersionEx(StandInCall& c) {
    std::string* m = c.memory(0);
    // A buffer shorter than the 148-byte structure fails with EINVAL's Windows code, and nothing
    // is written.
    if (!m || m->size() < kVersionInfoSize) return boolResult(c, EINVAL);
    for (std::size_t k = 0; k < 5; ++k) {
        const std::uint32_t v[5] = {kVersionInfoSize, kVersionMajor, kVersionMinor, kVersionBuild,
                                    kPlatformNt};
        // Each DWORD is written as 4 bytes in the host's byte order at offset 4*k: the structure
        // size, major, minor, build and platform. The service-pack text is left untouched.
        c.writeBytes(0, k * 4, std::string_view(reinterpret_cast<const char*>(&v[k]), 4));
    }
    return boolResult(c, 0);
}

std::int64_t getCurrentProcessId(StandInCall&) { return ::getpid(); }

std::int64_t getEnvironmentVariable(StandInCall& c) {
    const auto name = c.text(0);
    if (!name) return 0;
    // The process environment is read directly here, while GetTempPath goes through
    // environmentValue.
    const char* v = std::getenv(name->c_str());
    if (!v) {
        // A name that is not a text returns 0 and leaves the last error as it was.
        c.setLastError(203);  // ERROR_ENVVAR_NOT_FOUND
        return 0;
    }
    // The buffer is the second argument and the size the third, under the same rule of fitting or
    // returning the needed size.
    return answerFolder(c, 1, c.number(2), v);
}

}  // namespace

const std::vector<StandIn>& kernel32StandIns() {
    // The table is built once, on the first call, and the same vector is returned by reference
    // each time.
    static const std::vector<StandIn> table = {
        {"GetTickCount", getTickCount,
         "milliseconds of the monotonic clock (time since boot), 32 bits"},
        {"Sleep", sleep, "blocks the runtime for that many milliseconds; no events run"},
        {"Beep", beep, "the desktop's plain beep, then waits the given duration"},
        {"GetPrivateProfileStringA", getPrivateProfileString,
         "reads an INI value or name list through our INI layer"},
        {"GetPrivateProfileIntA", getPrivateProfileInt,
         "reads an INI value's leading whole number"},
        {"WritePrivateProfileStringA", writePrivateProfileString,
         "writes or deletes an INI key or section, atomically"},
        {"GetProfileStringA", getProfileString, "reads win.ini in the Windows folder"},
        {"WriteProfileStringA", writeProfileStringWin, "writes win.ini in the Windows folder"},
        {"GetWindowsDirectoryA", getWindowsDirectory, "the Windows folder (ORBEK_WINDIR)"},
        {"GetSystemDirectoryA", getSystemDirectory, "the system folder (ORBEK_SYSDIR)"},
        {"GetTempPathA", getTempPath, "TEMP, else TMPDIR or /tmp, with a closing separator"},
        {"GetCurrentDirectoryA", getCurrentDirectory, "the process's current folder"},
        {"SetCurrentDirectoryA", setCurrentDirectory, "chdir to a Windows or Linux path"},
        {"GetComputerNameA", getComputerName, "the host name's first label in capitals"},
        {"GetFileAttributesA", getFileAttributes,
         "the Windows attribute bits our file layer keeps"},
        {"SetFileAttributesA", setFileAttributes,
         "stores read-only, hidden, system and archive bits"},
        {"CopyFileA", copyFile, "copies through a temporary file; never onto itself"},
        {"MoveFileA", moveFile, "renames without replacing an existing entry"},
        {"DeleteFileA", deleteFile, "unlinks a file (a link itself, never its target)"},
        {"CreateDirectoryA", createDirectory, "mkdir"},
        {"RemoveDirectoryA", removeDirectory, "rmdir of an empty folder"},
        {"GetDiskFreeSpaceExA", getDiskFreeSpaceEx, "statvfs: free, total and total free bytes"},
        {"lstrlenA", lstrlen, "length of a text argument up to its NUL"},
        {"RtlMoveMemory", moveMemory, "copies bytes between texts and buffers of the same call"},
        {"GetLastError", getLastError, "the error code the last stand-in set"},
        {"SetLastError", setLastError, "sets that error code"},
        {"GetVersionExA", getVersionEx, "fills OSVERSIONINFOA: 6.2 build 9200, NT family"},
        {"GetCurrentProcessId", getCurrentProcessId, "getpid"},
        {"GetEnvironmentVariableA", getEnvironmentVariable, "getenv"},
    };
    return table;
}

}  // namespace orbek
