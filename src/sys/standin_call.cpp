// The argument access of the Win32 stand-ins and the table of stand-in libraries.
#include "sys/standin_call.h"

#include <cerrno>
#include <cstring>

#include "base/text.h"
#include "interp/runtime.h"
#include "sys/dll_state.h"
#include "sys/standin_tables.h"

namespace orbek {

// A missing index or a byte-buffer argument reads as 0. A by-address argument is read from its
// cell by kind: one byte, a sign-extended 16-bit value, or a sign-extended 32-bit value for every
// other kind. memcpy reads the cell whatever its alignment.
std::int64_t StandInCall::number(std::size_t i) const {
    if (i >= args_.size()) return 0;
    const DllCallArgument& a = args_[i];
    if (a.isBytes()) return 0;
    if (!a.byAddress) return a.value;
    switch (a.spec.kind) {
        case DllArgKind::Byte:
            return a.cell[0];
        case DllArgKind::Int16: {
            std::int16_t v;
            std::memcpy(&v, a.cell, sizeof v);
            return v;
        }
        default: {
            std::int32_t v;
            std::memcpy(&v, a.cell, sizeof v);
            return v;
        }
    }
}

// An index past the end counts as null. Byte buffers and by-address arguments are never null; only
// a by-value zero is.
bool StandInCall::isNull(std::size_t i) const {
    return i >= args_.size() || (!args_[i].isBytes() && !args_[i].byAddress && args_[i].value == 0);
}

// Only byte-buffer arguments have text. It ends at the first NUL; with no NUL, find gives npos and
// the whole buffer is returned.
std::optional<std::string> StandInCall::text(std::size_t i) const {
    if (i >= args_.size() || !args_[i].isBytes()) return std::nullopt;
    const std::string& b = args_[i].bytes;
    return b.substr(0, b.find('\0'));
}

std::string* StandInCall::memory(std::size_t i) {
    if (i >= args_.size() || !args_[i].isBytes()) return nullptr;
    return &args_[i].bytes;
}

// A non-buffer argument gives false. An empty buffer gives true without writing, since it has no
// room even for the NUL. Otherwise the text is cut to size − 1 bytes and terminated, so "hello" in
// a 4-byte buffer becomes "hel" and a NUL.
bool StandInCall::writeText(std::size_t i, std::string_view s) {
    std::string* m = memory(i);
    if (!m || m->empty()) return m != nullptr;
    const std::size_t n = std::min(s.size(), m->size() - 1);
    std::memcpy(m->data(), s.data(), n);
    (*m)[n] = '\0';
    return true;
}

bool StandInCall::writeBytes(std::size_t i, std::size_t offset, std::string_view bytes) {
    std::string* m = memory(i);
    if (!m) return false;
    // An offset at or past the end writes nothing and still succeeds; a write that runs past the
    // end is clipped to the buffer.
    if (offset >= m->size()) return true;
    std::memcpy(m->data() + offset, bytes.data(), std::min(bytes.size(), m->size() - offset));
    return true;
}

// v is spread into 8 little-endian bytes and the first `width` of them are stored, so -1 with
// width 2 writes FF FF. A buffer takes them at offset 0, clipped to its size; a by-value argument
// has no storage and gives false.
bool StandInCall::writeNumber(std::size_t i, std::int64_t v, std::size_t width) {
    if (i >= args_.size()) return false;
    DllCallArgument& a = args_[i];
    unsigned char le[8];
    for (int k = 0; k < 8; ++k)
        le[k] = static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * k));
    width = std::min<std::size_t>(width, 8);
    if (a.isBytes())
        return writeBytes(i, 0, std::string_view(reinterpret_cast<const char*>(le), width));
    if (!a.byAddress) return false;
    std::memcpy(a.cell, le, width);
    return true;
}

void StandInCall::setLastError(std::uint32_t code) { rt.dll->lastError = code; }

// errno values without a case here map to 31; 0 stays 0, so success passes through unchanged.
std::uint32_t StandInCall::winErrorOf(int err) {
    switch (err) {
        case 0:
            return 0;
        case ENOENT:
            return 2;  // ERROR_FILE_NOT_FOUND
        case ENOTDIR:
            return 3;  // ERROR_PATH_NOT_FOUND
        case EACCES:
        case EPERM:
        case EROFS:
            return 5;  // ERROR_ACCESS_DENIED
        case EBUSY:
            return 32;  // ERROR_SHARING_VIOLATION
        case EEXIST:
            return 183;  // ERROR_ALREADY_EXISTS
        case ENOTEMPTY:
            return 145;  // ERROR_DIR_NOT_EMPTY
        case ENOSPC:
            return 112;  // ERROR_DISK_FULL
        case EINVAL:
            return 87;  // ERROR_INVALID_PARAMETER
        case ENAMETOOLONG:
            return 206;  // ERROR_FILENAME_EXCED_RANGE
        default:
            return 31;  // ERROR_GEN_FAILURE
    }
}

const std::vector<StandInLibrary>& standInLibraries() {
    // A function-local static, so the table is built once, on the first call.
    static const std::vector<StandInLibrary> libraries = {
        {"kernel32", &kernel32StandIns()}, {"user32", &user32StandIns()},
        {"gdi32", &gdi32StandIns()},       {"shell32", &shell32StandIns()},
        {"advapi32", &advapi32StandIns()}, {"winmm", &winmmStandIns()},
        {"shlwapi", &shlwapiStandIns()},   {"version", &versionStandIns()},
    };
    return libraries;
}

// "  User32.DLL" is trimmed to "User32.DLL", loses ".dll" in any case and matches "user32" without
// regard to case. An unknown name gives nullptr.
const StandInLibrary* findStandInLibrary(std::string_view name) {
    // Only the base name counts: "C:\WINDOWS\system32\KERNEL32.DLL" is kernel32.
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    name = trimView(name);
    if (endsWithNoCase(name, ".dll")) name.remove_suffix(4);
    for (const StandInLibrary& lib : standInLibraries())
        if (equalsNoCase(lib.name, name)) return &lib;
    return nullptr;
}

// Function names must match exactly, case included; the first entry with that name wins, and none
// gives nullptr.
const StandIn* findStandIn(const StandInLibrary& library, std::string_view function) {
    for (const StandIn& f : *library.functions)
        if (function == f.name) return &f;
    return nullptr;
}

}  // namespace orbek
