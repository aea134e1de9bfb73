#include <cmath>

#include "calendar/calendar.hpp"

namespace pe {

namespace {

// The uncorrected (Julian-calendar) day count from which the Gregorian
// correction applies: 1582 October 5 (2299160.5) is the last Julian reading.
constexpr long double GregorianStart = 2299161.0L;
constexpr long double DayCountOrigin = 1720994.5L;
constexpr long double DaysPerYear = 365.25L;
constexpr long double DaysPerMonthFactor = 30.6001L;  // not 30.6: it keeps month 14 at 459

}  // namespace

JulianDay JulianDayOfDate(Int16 day, Int16 month, Int16 year)
{
    // Computed in int: January of year -32768 reaches year -32769 here.
    int y = year;
    int m = month;
    if (m <= 2) {
        y = y - 1;
        m = m + 12;
    }
    const Real48 A = truncl(static_cast<long double>(y) / 100.0L);
    double J = static_cast<double>(truncl(DaysPerYear * y) + truncl(DaysPerMonthFactor * (m + 1)) + day +
                                   DayCountOrigin);
    if (J >= GregorianStart) J = static_cast<double>(((J + 2.0L) - A) + truncl(A / 4.0L));
    return J;
}

JulianDay JulianDayOfInstant(Int16 hours, Int16 minutes, Int16 clockZone, Int16 clockShift, Int16 day,
                             Int16 month, Int16 year, Real48 seconds)
{
    return JulianDayOfClock(JulianDayOfDate(day, month, year), hours, minutes, clockZone, clockShift,
                            seconds);
}

JulianDay JulianDayOfClock(JulianDay dateAt0h, Int16 hours, Int16 minutes, Int16 clockZone,
                           Int16 clockShift, Real48 seconds)
{
    const Real48 F =
        ((((hours + minutes / 60.0L) + seconds / 3600.0L) - clockZone) - clockShift) / 24.0L;
    // One rounding, of the extended sum, to double.
    return static_cast<double>(dateAt0h + static_cast<long double>(F));
}

}  // namespace pe
