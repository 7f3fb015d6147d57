// DLL calls: the library table (LoadDll, FreeDll, FreeAllDlls), the function look-up and the
// call of [SYSTEM.DLLAUFRUF]. A library name is first a Linux shared object (dlopen), then one
// of the Windows system libraries our native stand-ins cover.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/cp1252.h"
#include "sys/dll_state.h"

namespace orbek {

class Runtime;
struct StandIn;

// Report texts, pieced together exactly so: "Funktion Fooin bar.dll nicht gefunden".
inline constexpr std::string_view kFunctionNotFoundHead = "Funktion ";
inline constexpr std::string_view kFunctionNotFoundIn = "in ";
inline constexpr std::string_view kFunctionNotFoundTail = " nicht gefunden";
inline constexpr std::string_view kFunctionNotFoundTitle = "GetProcAddress";
inline constexpr std::string_view kLibraryNotLoadedHead = "Die Bibliothek";
inline constexpr std::string_view kLibraryNotLoadedTail = " konnte nicht geladen werden";
inline constexpr std::string_view kLibraryNotLoadedTitle = "LoadLibrary";
// A function that faults (a number handed where it wants an address, a buffer too small) is
// abandoned; the script learns of it through its error handling.
inline constexpr Cp1252Literal kCallFaultedHead{"Der Aufruf der Funktion "};
inline constexpr Cp1252Literal kCallFaultedTail{" ist mit einer Schutzverletzung abgebrochen"};
inline constexpr Cp1252Literal kCallFaultedTitle{"DLL-Aufruf"};

// A function found in a loaded library: an address in a shared object or a stand-in.
struct DllFunction {
    void* address = nullptr;
    const StandIn* standIn = nullptr;
    explicit operator bool() const { return address != nullptr || standIn != nullptr; }
};

// Resolves the name with FindFile; reuses an entry with the same path (letter case ignored),
// otherwise loads the library and appends an entry. Reports and returns nullptr on failure.
const DllLibrary* LoadDll(Runtime& rt, std::string_view library, bool plugin);
// LoadDll, then the export of that name (letter case counts). Reports when it is missing.
DllFunction GetDllFunction(Runtime& rt, std::string_view library, std::string_view function,
                           bool plugin);
// Frees the first loaded entry with exactly this resolved path and empties its path.
void FreeDll(Runtime& rt, std::string_view library);
// Frees every loaded entry (all) or those not loaded for plugins; with all the table is
// emptied afterwards.
void FreeAllDlls(Runtime& rt, bool all);

// The call of [SYSTEM.DLLAUFRUF text]: the return value as signed decimal text, or "" when the
// library or the function is missing, an argument does not fit its kind, or the text names
// no function.
std::string DllCallText(Runtime& rt, std::string_view callText);

// For DLL plugins: numbers are handed as 32-bit values, texts as the address of an ANSI copy;
// afterwards every text holds its copy read back whole. 0 when the function is missing.
using DllValue = std::variant<std::int32_t, std::string>;
std::int32_t CallDllExport(Runtime& rt, std::string_view library, std::string_view function,
                           std::vector<DllValue>& values);

// Wires the run-start and program-end steps and the SYSTEM.DLLAUFRUF item.
void installDllCalls(Runtime& rt);

}  // namespace orbek
