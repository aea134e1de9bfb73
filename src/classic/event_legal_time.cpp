// The time of day at which a local sidereal time occurs.

#include <cmath>

#include "classic/timing.hpp"

namespace pe {

namespace {

constexpr long double HalfDay = 0.5L;

// One sidereal day, 23 h 56 min 4.09053 s, as the three summands it is added in.
constexpr long double SiderealDayWholeHours = 23.0L;
constexpr long double SiderealDayMinutesInHours = 0.9333333333333333L;    // 56 min
constexpr long double SiderealDaySecondsInHours = 0.0011362583333333334L;  // 4.09053 s

}  // namespace

JulianDay MidnightOfUtDay(JulianDay jd)
{
    const long double fraction = static_cast<long double>(jd) - truncl(jd);
    const double wholeDay = static_cast<double>(jd - fraction);
    return static_cast<double>(fraction >= HalfDay ? wholeDay + HalfDay : wholeDay - HalfDay);
}

void EventLegalTime(const JulianDay& jd, const Real48& longitude, const Real48& eventSidereal,
                    Real48& eventTime, Real48& secondTime, const Int16& clockZone,
                    Int16& secondFlag)
{
    EventLegalTime(jd, longitude, eventSidereal, eventTime, secondTime, clockZone, secondFlag,
                   SiderealTime(MidnightOfUtDay(jd), Real48()));
}

// jd is not read: its UT day is in siderealAtMidnight.
void EventLegalTime(const JulianDay& /*jd*/, const Real48& longitude, const Real48& eventSidereal,
                    Real48& eventTime, Real48& secondTime, const Int16& clockZone,
                    Int16& secondFlag, const Real48& siderealAtMidnight)
{
    secondTime = Real48();
    Real48 secondOccurrence;

    // The sidereal time at Greenwich at which the event happens.
    const Real48 greenwichSidereal = eventSidereal - longitude;

    const Real48 elapsedSidereal = ReduceElapsedHours(greenwichSidereal - siderealAtMidnight);
    const Real48 hoursAfterMidnight = elapsedSidereal / SiderealRate;

    // A sidereal day is shorter than a day: an event this soon after 0h comes
    // round again before the day ends.
    if (hoursAfterMidnight < SecondOccurrenceLimit) {
        secondFlag = 1;
        secondOccurrence = ((hoursAfterMidnight + SiderealDayWholeHours) + SiderealDayMinutesInHours) +
                           SiderealDaySecondsInHours;
    }

    eventTime = hoursAfterMidnight + clockZone;
    // The flag may have been raised by an earlier call; then the second time
    // is only the clock zone.
    if (secondFlag == 1) secondTime = secondOccurrence + clockZone;
}

}  // namespace pe
