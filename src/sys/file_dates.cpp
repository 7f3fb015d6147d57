// Conversion between file times and date values.
#include "sys/file_dates.h"

#include "base/ole_date.h"

namespace orbek {

double dateValueOf(const timespec& t) {
    std::tm tm{};
    const std::time_t s = t.tv_sec;
    localtime_r(&s, &tm);
    return civilToOleDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec)
        .value_or(0.0);
}

std::optional<timespec> timeOfDateValue(double value) {
    const auto c = oleDateToCivil(value);
    if (!c) return std::nullopt;
    std::tm tm{};
    tm.tm_year = c->year - 1900;
    tm.tm_mon = c->month - 1;
    tm.tm_mday = c->day;
    tm.tm_hour = c->hour;
    tm.tm_min = c->minute;
    tm.tm_sec = c->second;
    tm.tm_isdst = -1;
    const std::time_t s = std::mktime(&tm);
    if (s == static_cast<std::time_t>(-1) && !(c->year == 1969 || c->year == 1970))
        return std::nullopt;
    timespec r{};
    r.tv_sec = s;
    return r;
}

double fileTimeZeroDate() { return civilToOleDate(1601, 1, 1).value_or(0.0); }

}  // namespace orbek
