// The library table of DLL calls, held by the Runtime: every library loaded in this run, and
// the last error code of the Win32 stand-ins.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orbek {

struct StandInLibrary;

// One loaded library. A freed entry keeps its place with an empty path and no handle.
struct DllLibrary {
    std::string path;                         // as FindFile resolved the name
    void* handle = nullptr;                   // dlopen handle of a shared object
    const StandInLibrary* standIn = nullptr;  // or the table of native stand-ins
    bool plugin = false;                      // loaded for a DLL plugin
    bool loaded() const { return handle != nullptr || standIn != nullptr; }
};

struct DllState {
    DllState() = default;
    DllState(const DllState&) = delete;
    DllState& operator=(const DllState&) = delete;
    // A runtime that goes away without a program end still lets go of its libraries.
    ~DllState();
    std::vector<DllLibrary> libraries;
    // What GetLastError answers: set by the stand-ins that fail or succeed the Windows way.
    std::uint32_t lastError = 0;
    // Device contexts handed out by GetDC: the context's number to the window handle it
    // belongs to (0 for the screen).
    std::map<std::int64_t, std::int64_t> deviceContexts;
    std::int64_t nextDeviceContext = 0;
};

}  // namespace orbek
