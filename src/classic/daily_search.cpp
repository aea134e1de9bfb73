/*
 * Searches one date for a planet's event by giving the template SearchDailyEventOf a callback for
 * the planet's place. The template drives the loop here: each pass turns the trial hour into a
 * Julian Day, computes the event hour there and feeds it back as the next trial. Horizon factors
 * depend only on latitude, so one preparation serves many dates.
 */
#include <cmath>

#include "classic/daily_search.hpp"
#include "calendar/calendar.hpp"
#include "classic/ephemeris.hpp"
#include "classic/timing.hpp"

namespace pe {

int IterateTrialTime(Real48& trialTime, const std::function<Real48(Real48 trialTime)>& pass)
{
    trialTime = 0.0L;  // 0h UT of the walk date
    for (int passes = 1;; ++passes) {
        const Real48 previousTrialTime = trialTime;
        // Stored before the test, so the time returned comes from the same pass that last set the
        // caller's captured sidereal time and flag.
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
    // Prepares the horizon again on every call; loops over dates can pass constants instead.
    return SearchDailyEvent(walkDate, settings, PrepareSearch(settings), elements);
}

JulianDay JulianDayOfTrialTime(JulianDay dateAt0h, Real48 trialTime)
{
    constexpr Int16 clockZone = 0;
    constexpr Int16 clockShift = 0;
    const long double t = trialTime;
    const auto hours = static_cast<Int16>(truncl(t));
    // For example, 6.51 h gives 6 h, then 30.6 min, hence 30 min and about 36 s.
    const long double minutesExact = (t - hours) * 60.0L;
    const auto minutes = static_cast<Int16>(truncl(minutesExact));
    const Real48 seconds = (minutesExact - minutes) * 60.0L;
    return JulianDayOfClock(dateAt0h, hours, minutes, clockZone, clockShift, seconds);
}

DailyEvents SearchDailyEvent(const CivilDate& walkDate, const RunSettings& settings,
                             const SearchConstants& constants, ElementArrays& elements)
{
    return SearchDailyEventOf(walkDate, settings.site, constants.horizon, settings.eventKind,
                              [&](JulianDay jd, Real48& rightAscension, Real48& declination) {
                                  // Each pass overwrites the planet's slot in elements, so
                                  // concurrent searches must not share it.
                                  PlanetPlaceAt(jd, settings.planet, elements, rightAscension, declination);
                              });
}

}  // namespace pe
