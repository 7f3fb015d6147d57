// The animation table: one record per moving element or window, kept in the Runtime.
#pragma once

#include <cstdint>
#include <vector>

namespace orbek {

// Flag bits of a motion.
namespace animflag {
inline constexpr int NoCollision = 1;      // never tested for collisions
inline constexpr int Unload = 2;           // the object is unloaded when it arrives
inline constexpr int EndOutside = 4;       // it also ends when it has left its container
inline constexpr int StopAtCollision = 8;  // it stops at its first collision
}  // namespace animflag

struct AnimationRecord {
    int object = 0;  // element or window number of the window system
    // Position and target in millimetres (elements: inside their container; windows: on the
    // screen). The table keeps its own position, so rounding to pixels never slows a motion.
    double posX = 0, posY = 0;
    double targetX = 0, targetY = 0;
    double speed = 0;         // mm per second; 0 finished (removed at the next tick), < 0 paused
    double acceleration = 0;  // mm per second per second
    std::int64_t lastMs = 0;  // host clock (monotonic) of the last step
    int flags = 0;
};

struct AnimationTable {
    std::vector<AnimationRecord> records;  // in the order the motions were first started
    bool ticking = false;                  // a tick is running (its events may run long)
};

}  // namespace orbek
