// Run state of control flow, errors and interrupt routines: the call stack, the last-error
// record, the error options, loop enumerations and the guards of nested routines.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orbek {

// The record the FEHLER special variables read. Handling: -1 handle silently, 0 ask,
// 2 cancelled by the script, 3 Abort, 4 Retry, 5 Ignore.
struct LastErrorInfo {
    std::int32_t Command = 0;
    std::string Description;
    std::string ErrorText;
    std::int32_t Number = 0;
    std::int32_t Line = 0;
    std::chrono::system_clock::time_point Time{};
    std::int16_t Handling = 0;
};

// The items of one file enumeration of `Schleife`, kept per loop line so that nested
// enumerations do not disturb each other.
struct LoopEnumeration {
    std::vector<std::string> items;
    std::size_t next = 0;
};

struct InterruptState {
    bool InterruptRunning = false;
    std::string RunningInterruptName;
    std::vector<std::string> InterruptQueue;  // newest last
    // The last interval call set up by `Aufruf` with option I, and its period.
    std::string IntervalCall;
    std::int32_t IntervalMs = 1000;
};

struct FlowState {
    // Lines of the pending calls, newest last.
    std::vector<std::int32_t> CallStack;
    LastErrorInfo LastError;
    InterruptState interrupts;
    std::unordered_map<std::int32_t, LoopEnumeration> enumerations;

    // What the start of the main run resets.
    void resetForRun() {
        CallStack.clear();
        LastError = {};
        interrupts.RunningInterruptName.clear();
        enumerations.clear();
    }
};

}  // namespace orbek
