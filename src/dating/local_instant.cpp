/*
 * Moves between UT instants, local clock readings and whole seconds, keeping the day number apart
 * from the hours within it.
 */
#include <cmath>

#include "dating/local_zone.hpp"

namespace pe {

namespace {

constexpr long double HoursPerDay = 24.0L;
constexpr long double SecondsPerHour = 3600.0L;

}  // namespace

LocalInstant LocalInstantOf(UtInstant ut, int offsetSeconds)
{
    const long double legal = ut.hours + offsetSeconds / SecondsPerHour;
    // The quotient may round; the day is set right by the remainder's range.
    long k = static_cast<long>(floorl(legal / HoursPerDay));
    // With ut.hours 23.5 and an offset of 7200, legal is 25.5, k is 1 and the reading is 1.5 on
    // the next date.
    if (legal - HoursPerDay * k < 0.0L) --k;
    if (legal - HoursPerDay * k >= HoursPerDay) ++k;
    return {ut.day + k, legal - HoursPerDay * k};
}

long double HoursBetween(UtInstant a, UtInstant b)
{
    return static_cast<long double>(b.day - a.day) * HoursPerDay + (b.hours - a.hours);
}

UtInstant UtInstantOfSeconds(DayNumber day, long long seconds)
{
    long long days = seconds / SecondsPerDay;
    long long rest = seconds % SecondsPerDay;
    // Division truncates toward zero: -7200 gives days 0 and rest -7200, which becomes 79200, or
    // 22.0 hours, of the day before.
    if (rest < 0) {
        rest += SecondsPerDay;
        --days;
    }
    return {day + days, static_cast<long double>(rest) / SecondsPerHour};
}

}  // namespace pe
