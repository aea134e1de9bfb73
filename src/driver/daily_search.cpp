#include <cmath>

#include "driver/driver.hpp"
#include "calendar/calendar.hpp"
#include "ephemeris/ephemeris.hpp"
#include "timing/timing.hpp"

namespace pe {

DailyEvents SearchDailyEvent(const CivilDate& walkDate, const RunSettings& settings,
                             ElementArrays& elements)
{
    const PlanetIndex p = settings.planet;
    const ObserverSite& site = settings.site;
    constexpr Int16 clockZone = 0;  // the chain works in UT; the zone is applied to the lines
    constexpr Int16 clockShift = 0;

    Real48 trialTime = 0.0L;
    Real48 previousTrialTime = 0.0L;
    Real48 secondTime = 0.0L;
    Real48 eventSidereal = 0.0L;
    Int16 secondFlag = 0;
    Real48 X, Y, Z, rightAscension, declination;

    for (int pass = 1; pass <= MaxPasses; ++pass) {
        // The clock reading of the trial time: hours + minutes/60 + seconds/3600 is the trial time.
        const long double t = trialTime;
        const auto hours = static_cast<Int16>(truncl(t));
        const long double minutesExact = (t - hours) * 60.0L;
        const auto minutes = static_cast<Int16>(truncl(minutesExact));
        const Real48 seconds = (minutesExact - minutes) * 60.0L;

        const JulianDay jd = JulianDayOfInstant(hours, minutes, clockZone, clockShift, walkDate.day,
                                                walkDate.month, walkDate.year, seconds);
        SunPosition(jd, X, Y, Z);
        PlanetElements(jd, elements.NodeLongitude, elements.Inclination, elements.Eccentricity,
                       elements.SemiMajorAxis, elements.PerihelionArgument, elements.MeanAnomaly, p);
        PlanetPlace(elements.SemiMajorAxis[p], elements.Eccentricity[p], elements.PerihelionArgument[p],
                    elements.NodeLongitude[p], elements.Inclination[p], jd, X, Y, Z, rightAscension,
                    declination, elements.MeanAnomaly[p]);
        RiseSetFromTransit(PlanetHorizon, site.latitude, declination, rightAscension, eventSidereal,
                           settings.eventKind);
        previousTrialTime = trialTime;
        secondFlag = 0;  // the flag describes this pass only
        EventLegalTime(jd, site.longitude, eventSidereal, trialTime, secondTime, clockZone, secondFlag);

        // A difference equal to the limit does not end the iteration.
        if (ConvergenceLimit > fabsl(static_cast<long double>(trialTime) - previousTrialTime)) break;
    }

    DailyEvents found;
    if (static_cast<long double>(eventSidereal) == NoEventHours) return found;
    found.time[found.count++] = trialTime;
    if (secondFlag == 1) found.time[found.count++] = secondTime;
    return found;
}

}  // namespace pe
