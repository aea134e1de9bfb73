#include <cmath>

#include "driver/driver.hpp"
#include "calendar/calendar.hpp"
#include "ephemeris/ephemeris.hpp"
#include "timing/timing.hpp"

namespace pe {

int IterateTrialTime(Real48& trialTime, const std::function<Real48(Real48 trialTime)>& pass)
{
    trialTime = 0.0L;  // 0h UT of the walk date
    for (int passes = 1;; ++passes) {
        const Real48 previousTrialTime = trialTime;
        trialTime = pass(trialTime);
        // The difference is formed at full precision from the two stored
        // times; one equal to the limit does not end the iteration.
        if (ConvergenceLimit > fabsl(static_cast<long double>(trialTime) - previousTrialTime) ||
            passes == MaxPasses)
            return passes;
    }
}

SearchConstants PrepareSearch(const RunSettings& settings)
{
    return {PrepareHorizon(PlanetHorizon, settings.site.latitude)};
}

DailyEvents SearchDailyEvent(const CivilDate& walkDate, const RunSettings& settings,
                             ElementArrays& elements)
{
    return SearchDailyEvent(walkDate, settings, PrepareSearch(settings), elements);
}

DailyEvents SearchDailyEvent(const CivilDate& walkDate, const RunSettings& settings,
                             const SearchConstants& constants, ElementArrays& elements)
{
    const PlanetIndex p = settings.planet;
    const ObserverSite& site = settings.site;
    constexpr Int16 clockZone = 0;  // the chain works in UT; the zone is applied to the lines
    constexpr Int16 clockShift = 0;

    Real48 trialTime;
    Real48 secondTime = 0.0L;
    Real48 eventSidereal = 0.0L;
    Int16 secondFlag = 0;
    Real48 X, Y, Z, rightAscension, declination;

    // Exact reuse: the same arguments give the same bits.
    const JulianDay dateAt0h = JulianDayOfDate(walkDate.day, walkDate.month, walkDate.year);
    JulianDay midnightTaken = 0.0;
    Real48 siderealAtMidnight;
    bool siderealTaken = false;

    IterateTrialTime(trialTime, [&](Real48 trial) {
        // The clock reading of the trial time: hours + minutes/60 + seconds/3600 is the trial time.
        const long double t = trial;
        const auto hours = static_cast<Int16>(truncl(t));
        const long double minutesExact = (t - hours) * 60.0L;
        const auto minutes = static_cast<Int16>(truncl(minutesExact));
        const Real48 seconds = (minutesExact - minutes) * 60.0L;

        const JulianDay jd = JulianDayOfClock(dateAt0h, hours, minutes, clockZone, clockShift, seconds);
        SunPosition(jd, X, Y, Z);
        PlanetElements(jd, elements.NodeLongitude, elements.Inclination, elements.Eccentricity,
                       elements.SemiMajorAxis, elements.PerihelionArgument, elements.MeanAnomaly, p);
        PlanetPlace(elements.SemiMajorAxis[p], elements.Eccentricity[p], elements.PerihelionArgument[p],
                    elements.NodeLongitude[p], elements.Inclination[p], jd, X, Y, Z, rightAscension,
                    declination, elements.MeanAnomaly[p]);
        RiseSetFromTransit(constants.horizon, declination, rightAscension, eventSidereal, settings.eventKind);
        secondFlag = 0;  // the flag describes this pass only
        const JulianDay midnight = MidnightOfUtDay(jd);
        if (!siderealTaken || midnight != midnightTaken) {
            siderealAtMidnight = SiderealTime(midnight, Real48());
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

}  // namespace pe
