// The classic daily search: the event of one walk date, found by iterating
// the trial time through the whole chain, in UT hours after the date's 0h.
#pragma once

#include <functional>
#include <utility>

#include "calendar/calendar.hpp"
#include "common/types.hpp"
#include "classic/timing.hpp"

namespace pe {

// The iteration stops when two successive trial times differ by less than this (30 s).
inline constexpr long double ConvergenceLimit = 1.0L / 120.0L;
inline constexpr int MaxPasses = 9;

// The events found for one walk date, in UT hours after its 0h, in the order
// found: the converged time, then its second occurrence when there is one.
struct DailyEvents {
    int count = 0;
    Real48 time[2];
};

// SearchDailyEvent
//
// Finds the chosen event of the chosen planet on one walk date.
//
// Given:
//   walkDate    the date (day 0 of a month is the last day of the month before)
//   settings    site, planet (1..7) and event kind (1..3)
// Given and returned:
//   elements    the element arrays; slot [planet] is overwritten
// Returned:
//   the events of the walk date, in UT
//
// Notes:
//  1. The trial time starts at 0h UT; each pass evaluates the whole chain at
//     the trial time and takes the event time as the next trial time, until
//     two successive times differ by less than ConvergenceLimit or after the
//     ninth pass.
//  2. The second-occurrence flag is cleared before every pass, so the result
//     describes the last pass alone.
//  3. A last pass whose local sidereal time is NoEventHours (the planet does
//     not cross the horizon circle) gives no event.
DailyEvents SearchDailyEvent(const CivilDate& walkDate, const RunSettings& settings,
                             ElementArrays& elements);

// The values of the daily search that are the same for every walk date of a
// run: the sines of the horizon's depression and of the latitude and the
// cosine of the latitude.
struct SearchConstants {
    HorizonFactors horizon;
};

// PrepareSearch
//
// Given:
//   settings    the run's settings
// Returned:
//   the constants of SearchDailyEvent for the run
SearchConstants PrepareSearch(const RunSettings& settings);

// SearchDailyEvent with the run's constants taken once: the same result.
//
// Notes:
//  1. Within the date, the Julian Day of 0h of the walk date and the sidereal
//     time at 0h of the UT day of the trial instant are taken once; the
//     latter is taken again only if a trial instant falls on another UT day.
//  2. Reads only its arguments, so dates may be searched on several threads,
//     each with its own element arrays.
DailyEvents SearchDailyEvent(const CivilDate& walkDate, const RunSettings& settings,
                             const SearchConstants& constants, ElementArrays& elements);

// IterateTrialTime
//
// Given:
//   pass        one pass of the chain: the event time found at a trial time
// Returned:
//   trialTime   the last time found
//   the number of passes made
//
// Notes:
//  1. The first trial time is 0h; the iteration ends when two successive
//     times differ by less than ConvergenceLimit, or after MaxPasses passes.
int IterateTrialTime(Real48& trialTime, const std::function<Real48(Real48 trialTime)>& pass);

// JulianDayOfTrialTime
//
// Given:
//   dateAt0h    JulianDayOfDate of the walk date
//   trialTime   hours after its 0h UT
// Returned:
//   the instant of the trial time, UT
//
// Notes:
//  1. The trial time is read as the clock reading hours, minutes and seconds
//     (hours + minutes/60 + seconds/3600 is the trial time) and dated by
//     JulianDayOfClock with no zone and no shift.
JulianDay JulianDayOfTrialTime(JulianDay dateAt0h, Real48 trialTime);

// SearchDailyEventOf
//
// The daily search of one walk date for a body whose place at an instant is
// given: SearchDailyEvent is it for a planet, with the planet's chain.
//
// Given:
//   walkDate    the date (day 0 of a month is the last day of the month before)
//   site        latitude and longitude
//   horizon     PrepareHorizon of the body's horizon circle and the site's
//               latitude, taken once for the run
//   kind        Rising, Setting or MeridianTransit
//   placeAt     called as placeAt(jd, rightAscension, declination) at each
//               trial instant jd (UT); returns the body's right ascension
//               (hours) and declination (degrees)
//   siderealAtMidnightOf   (overload) the sidereal time at 0h of a UT day,
//               given its instant; see note 4
// Returned:
//   the events of the walk date, in UT
//
// Notes:
//  1. The iteration, the second-occurrence flag and a last pass without an
//     event are as the notes of SearchDailyEvent say.
//  2. Within the date, the Julian Day of 0h of the walk date and the sidereal
//     time at 0h of the UT day of the trial instant are taken once; the
//     latter is taken again only if a trial instant falls on another UT day.
//     Both are the values each pass would compute, bit for bit.
//  3. A template so that the place is called directly on every pass.
//  4. siderealAtMidnightOf(midnight) must return SiderealTime(midnight, 0)
//     bit for bit; a run of many columns takes it once per UT day.
template <typename PlaceAt, typename SiderealAt>
DailyEvents SearchDailyEventOf(const CivilDate& walkDate, const ObserverSite& site,
                               const HorizonFactors& horizon, EventKind kind, PlaceAt&& placeAt,
                               SiderealAt&& siderealAtMidnightOf)
{
    constexpr Int16 clockZone = 0;  // the search works in UT; the zone is applied to the lines

    Real48 trialTime;
    Real48 secondTime = 0.0L;
    Real48 eventSidereal = 0.0L;
    Int16 secondFlag = 0;

    const JulianDay dateAt0h = JulianDayOfDate(walkDate.day, walkDate.month, walkDate.year);
    JulianDay midnightTaken = 0.0;
    Real48 siderealAtMidnight;
    bool siderealTaken = false;

    IterateTrialTime(trialTime, [&](Real48 trial) {
        const JulianDay jd = JulianDayOfTrialTime(dateAt0h, trial);
        Real48 rightAscension, declination;
        placeAt(jd, rightAscension, declination);
        RiseSetFromTransit(horizon, declination, rightAscension, eventSidereal, kind);
        secondFlag = 0;  // the flag describes this pass only
        const JulianDay midnight = MidnightOfUtDay(jd);
        if (!siderealTaken || midnight != midnightTaken) {
            siderealAtMidnight = siderealAtMidnightOf(midnight);
            midnightTaken = midnight;
            siderealTaken = true;
        }
        Real48 eventTime;
        EventLegalTime(jd, site.longitude, eventSidereal, eventTime, secondTime, clockZone, secondFlag,
                       siderealAtMidnight);
        return eventTime;
    });

    DailyEvents found;
    if (static_cast<long double>(eventSidereal) == NoEventHours) return found;
    found.time[found.count++] = trialTime;
    if (secondFlag == 1) found.time[found.count++] = secondTime;
    return found;
}

// SearchDailyEventOf with each sidereal time at 0h taken by SiderealTime.
template <typename PlaceAt>
DailyEvents SearchDailyEventOf(const CivilDate& walkDate, const ObserverSite& site,
                               const HorizonFactors& horizon, EventKind kind, PlaceAt&& placeAt)
{
    return SearchDailyEventOf(walkDate, site, horizon, kind, std::forward<PlaceAt>(placeAt),
                              [](JulianDay midnight) { return SiderealTime(midnight, Real48()); });
}

}  // namespace pe
