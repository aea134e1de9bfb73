#include "classic/classic_method.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calendar/calendar.hpp"
#include "calendar/day_number.hpp"
#include "dating/local_zone.hpp"
#include "classic/ephemeris.hpp"
#include "classic/timing.hpp"

namespace pe {

namespace {

constexpr long double HoursPerDay = 24.0L;
constexpr long double SameEventHours = 1.0L;  // two finds closer than this are one event
constexpr long double DegreesPerHour = 15.0L;

// The depressions of the horizon circles, degrees: 50' and 18° for the Sun, 34' for a planet.
constexpr long double SunDepressionDegrees = 50.0L / 60.0L;
constexpr long double TwilightDepressionDegrees = 18.0L;
constexpr long double PlanetDepressionDegrees = 34.0L / 60.0L;

EventKind KindOf(Phenomenon event)
{
    switch (event) {
    case Phenomenon::Rise:
    case Phenomenon::Dawn: return Rising;
    case Phenomenon::Set:
    case Phenomenon::Dusk: return Setting;
    case Phenomenon::Transit: return MeridianTransit;
    default: return MeridianTransit;  // not asked: Supports refuses the others
    }
}

bool IsDawnOrDusk(Phenomenon event) { return event == Phenomenon::Dawn || event == Phenomenon::Dusk; }

// The classic method's own phenomena: rising, setting and transit, and the
// Sun's dawn and dusk at 18°.
bool IsClassicPhenomenon(Phenomenon event)
{
    return event == Phenomenon::Rise || event == Phenomenon::Set || event == Phenomenon::Transit ||
           IsDawnOrDusk(event);
}

JulianDay JulianDayOf(UtInstant at)
{
    return static_cast<double>(static_cast<long double>(at.day) - 0.5L + at.hours / HoursPerDay);
}

}  // namespace

void SunPlace(JulianDay jd, Real48& rightAscension, Real48& declination)
{
    const SunQuantities s = SunPositionQuantities(jd);
    rightAscension = Degrees(s.rightAscension) / DegreesPerHour;
    declination = Degrees(s.declination);
}

DailyEvents SearchDailySunEvent(const CivilDate& walkDate, const ObserverSite& site,
                                const HorizonFactors& horizon, EventKind kind)
{
    return SearchDailyEventOf(walkDate, site, horizon, kind, SunPlace);
}

ClassicMethod::ClassicMethod(const ObserverSite& site)
    : site_(site),
      sunHorizon_(PrepareHorizon(SunHorizon, site.latitude)),
      twilightHorizon_(PrepareHorizon(TwilightHorizon, site.latitude)),
      planetHorizon_(PrepareHorizon(PlanetHorizon, site.latitude))
{
}

bool ClassicMethod::Supports(Body body, Phenomenon event) const
{
    if (!IsClassicPhenomenon(event)) return false;
    if (body == Body::Sun) return true;
    return IsPlanet(body) && !IsDawnOrDusk(event);
}

const DailyEvents& ClassicMethod::Found(Body body, Phenomenon event, DayNumber day)
{
    const auto key = std::make_tuple(static_cast<int>(body), static_cast<int>(event), day);
    const auto at = found_.find(key);
    if (at != found_.end()) return at->second;
    const CivilDate walkDate = WalkDate(day);
    DailyEvents events;
    if (body == Body::Sun) {
        events = SearchDailySunEvent(walkDate, site_, IsDawnOrDusk(event) ? twilightHorizon_ : sunHorizon_,
                                     KindOf(event));
    } else {
        RunSettings settings;
        settings.site = site_;
        settings.planet = PlanetIndexOf(body);
        settings.eventKind = KindOf(event);
        events = SearchDailyEvent(walkDate, settings, SearchConstants{planetHorizon_}, elements_);
    }
    return found_.emplace(key, events).first->second;
}

CivilDate ClassicMethod::WalkDate(DayNumber day)
{
    const auto slot = static_cast<std::size_t>(((day % RecentDates) + RecentDates) % RecentDates);
    if (recentDay_[slot] != day) {
        recentDay_[slot] = day;
        recentDate_[slot] = CivilDateOfDayNumber(day);
    }
    return recentDate_[slot];
}

DayState ClassicMethod::QuietState(Body body, Phenomenon event, UtInstant at) const
{
    if (event == Phenomenon::Transit) return DayState::None;
    const JulianDay jd = JulianDayOf(at);
    Real48 rightAscension, declination;
    long double depression = PlanetDepressionDegrees;
    if (body == Body::Sun) {
        SunPlace(jd, rightAscension, declination);
        depression = IsDawnOrDusk(event) ? TwilightDepressionDegrees : SunDepressionDegrees;
    } else {
        ElementArrays elements;
        PlanetPlaceAt(jd, PlanetIndexOf(body), elements, rightAscension, declination);
    }
    // The altitudes of the lower and the upper culmination against the circle.
    const long double phi = site_.latitude, delta = declination;
    const long double lowest = fabsl(phi) + (phi < 0 ? -delta : delta) - 90.0L;
    const long double highest = 90.0L - fabsl(phi - delta);
    if (lowest > -depression) return DayState::Up;
    if (highest < -depression) return DayState::Down;
    return DayState::None;
}

SpanEvents ClassicMethod::Search(Body body, Phenomenon event, UtInstant from, UtInstant to)
{
    SpanEvents span;
    const DayNumber first = from.day - 1;  // a second occurrence of the day before may reach into from's day
    const DayNumber last = to.day;
    for (DayNumber day = first; day <= last; ++day) {
        const DailyEvents& here = Found(body, event, day);
        const DailyEvents& next = Found(body, event, day + 1);
        for (int i = 0; i < here.count; ++i) {
            const long double t = here.time[i];
            bool foundAgain = false;
            for (int j = 0; j < next.count; ++j)
                if (fabsl((HoursPerDay + static_cast<long double>(next.time[j])) - t) < SameEventHours)
                    foundAgain = true;
            if (foundAgain) continue;
            const UtInstant instant{day, t};
            if (HoursBetween(from, instant) >= 0 && HoursBetween(instant, to) > 0)
                span.instants.push_back(instant);
        }
    }
    std::sort(span.instants.begin(), span.instants.end(),
              [](const UtInstant& a, const UtInstant& b) { return HoursBetween(a, b) > 0; });
    // Dates before this search's first are not asked for again.
    const auto lo = found_.lower_bound(std::make_tuple(static_cast<int>(body), static_cast<int>(event),
                                                       std::numeric_limits<DayNumber>::min()));
    const auto hi = found_.lower_bound(std::make_tuple(static_cast<int>(body), static_cast<int>(event), first));
    found_.erase(lo, hi);
    if (span.instants.empty()) {
        const long double length = HoursBetween(from, to);
        span.quiet = length > 0 ? QuietState(body, event, UtInstantOfSeconds(from.day, llroundl((from.hours + length / 2) * 3600.0L)))
                                : DayState::None;
    }
    return span;
}

}  // namespace pe
