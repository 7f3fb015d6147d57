// Stand-ins for winmm: the multimedia clock (the sound functions join with the media layer).
#include <ctime>

#include "sys/standin_tables.h"

namespace orbek {

namespace {

std::int64_t timeGetTime(StandInCall&) {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

}  // namespace

const std::vector<StandIn>& winmmStandIns() {
    static const std::vector<StandIn> table = {
        {"timeGetTime", timeGetTime, "milliseconds of the monotonic clock, 32 bits"},
    };
    return table;
}

}  // namespace orbek
