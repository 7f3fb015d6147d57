// Shared objects opened with dlopen and their functions called through libffi with the C
// calling convention of the machine: every argument one pointer-sized integer cell, the result
// an integer. A fault inside the called function ends the call, not the process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbek {

// Opens a shared object (a path, or a name the dynamic linker searches); nullptr when it cannot
// be loaded.
void* openSharedObject(const std::string& linuxPathOrName);
void closeSharedObject(void* handle);
// The exported function of that name; nullptr when there is none.
void* sharedObjectSymbol(void* handle, const std::string& name);

struct ForeignCallResult {
    bool completed = false;  // false: the function faulted (the signal is in `signal`)
    int signal = 0;
    std::int64_t value = 0;  // the integer result register
};

// Calls `function` with one pointer-sized integer per cell. A function that reads an int or a
// narrower type takes the low bits of its cell, so numbers are handed sign-extended.
// SIGSEGV, SIGBUS, SIGILL and SIGFPE raised by the function are caught for the time of the
// call: the call is abandoned and reported as not completed.
ForeignCallResult callForeign(void* function, const std::vector<std::uint64_t>& cells);

}  // namespace orbek
