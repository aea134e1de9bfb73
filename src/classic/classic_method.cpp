/*
 * Finds the risings, settings and transits of the Sun and planets, and the Sun's dawn and dusk,
 * between two UT instants. Search walks the days of the span, takes each day's events from Found,
 * drops those the next day finds again and sorts the rest; if none is left, QuietState tells
 * whether the body stays above or below its circle. Found keeps its results, and the 0h places and
 * sidereal times behind them, in small rings indexed by day. Searching changes these stores, so
 * two threads must not search with one object at the same time.
 */
#include "classic/classic_method.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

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

// Dawn and dusk are a rising and a setting through a lower circle, so the same daily search serves
// them; Found chooses the twilight horizon to go with the kind.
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

// A day number is the Julian Day at 0h plus a half, so the half comes off again: day 2451545 at 12
// h gives 2451545.0.
JulianDay JulianDayOf(UtInstant at)
{
    return static_cast<double>(static_cast<long double>(at.day) - 0.5L + at.hours / HoursPerDay);
}

}  // namespace

void SunPlaceOf(const SunQuantities& s, Real48& rightAscension, Real48& declination)
{
    // Right ascension goes on in hours and declination in degrees: 90° of right ascension becomes
    // 6 h.
    rightAscension = Degrees(s.rightAscension) / DegreesPerHour;
    declination = Degrees(s.declination);
}

void SunPlace(JulianDay jd, Real48& rightAscension, Real48& declination)
{
    SunPlaceOf(SunPositionQuantities(jd), rightAscension, declination);
}

DailyEvents SearchDailySunEvent(const CivilDate& walkDate, const ObserverSite& site,
                                const HorizonFactors& horizon, EventKind kind)
{
    return SearchDailyEventOf(walkDate, site, horizon, kind, SunPlace);
}

// The horizon factors depend on the circle and the latitude alone, so they are prepared once for
// all dates.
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

ClassicMethod::ZeroHour& ClassicMethod::ZeroHourOf(DayNumber day, const CivilDate& walkDate)
{
    // The second remainder keeps the index in range for negative day numbers, whose first
    // remainder in C++ is negative or zero: -1 goes to the last slot.
    ZeroHour& z = zeroHour_[static_cast<std::size_t>(((day % RecentDates) + RecentDates) % RecentDates)];
    if (z.day != day) {
        // The whole slot is reset when it passes to another day; otherwise the Sun and planet
        // places taken for the old day would be used for the new one.
        z = ZeroHour{};
        z.day = day;
        z.jd = JulianDayOfDate(walkDate.day, walkDate.month, walkDate.year);
    }
    return z;
}

Real48 ClassicMethod::SiderealAtMidnight(JulianDay midnight)
{
    // Exact equality is enough: a midnight that differs in its last bit is merely computed again.
    // When nothing matches, the slots are overwritten in turn.
    for (int i = 0; i < RecentDates; ++i)
        if (siderealTaken_[i] && siderealMidnight_[i] == midnight) return siderealValue_[i];
    const int i = siderealNext_;
    siderealNext_ = (siderealNext_ + 1) % RecentDates;
    siderealMidnight_[i] = midnight;
    siderealValue_[i] = SiderealTime(midnight, Real48());
    siderealTaken_[i] = true;
    return siderealValue_[i];
}

const DailyEvents& ClassicMethod::Found(Body body, Phenomenon event, DayNumber day)
{
    if (static_cast<int>(event) >= Phenomena) throw std::invalid_argument("ClassicMethod: unsupported event");
    // One row for each pair of body and event, and in it a ring of days. The returned reference
    // holds until a day a multiple of FoundDates away takes the slot; Search uses day and day + 1
    // together, so FoundDates must be at least 2.
    FoundDate& slot = found_[static_cast<std::size_t>(static_cast<int>(body) * Phenomena + static_cast<int>(event))]
                            [static_cast<std::size_t>(((day % FoundDates) + FoundDates) % FoundDates)];
    if (slot.filled && slot.day == day) return slot.events;
    const CivilDate walkDate = WalkDate(day);
    ZeroHour& zero = ZeroHourOf(day, walkDate);
    const auto sidereal = [this](JulianDay midnight) { return SiderealAtMidnight(midnight); };
    // The Sun at 0h is computed when first asked for and then shared by the Sun's own events and
    // by the planets of that date.
    const auto sunAtZero = [&zero]() -> const SunQuantities& {
        if (!zero.sunTaken) {
            zero.sun = SunPositionQuantities(zero.jd);
            zero.sunTaken = true;
        }
        return zero.sun;
    };
    DailyEvents events;
    if (body == Body::Sun) {
        const HorizonFactors& horizon = IsDawnOrDusk(event) ? twilightHorizon_ : sunHorizon_;
        events = SearchDailyEventOf(
            walkDate, site_, horizon, KindOf(event),
            [&](JulianDay jd, Real48& rightAscension, Real48& declination) {
                // Only the place at exactly 0h is kept; the other instants the search asks for are
                // computed afresh.
                if (jd == zero.jd) SunPlaceOf(sunAtZero(), rightAscension, declination);
                else SunPlace(jd, rightAscension, declination);
            },
            sidereal);
    } else {
        const PlanetIndex planet = PlanetIndexOf(body);
        events = SearchDailyEventOf(
            walkDate, site_, planetHorizon_, KindOf(event),
            [&](JulianDay jd, Real48& rightAscension, Real48& declination) {
                if (jd != zero.jd) {
                    PlanetPlaceAt(jd, planet, elements_, rightAscension, declination);
                    return;
                }
                if (!zero.placeTaken[planet]) {
                    const SunQuantities& sun = sunAtZero();
                    // The planet's place is formed from the Sun's X, Y and Z, so planets searched
                    // on one date share a single solar computation. The result also serves this
                    // planet's other events of the date.
                    PlanetPlaceFromSun(jd, planet, sun.X, sun.Y, sun.Z, elements_, zero.rightAscension[planet],
                                       zero.declination[planet]);
                    zero.placeTaken[planet] = true;
                }
                rightAscension = zero.rightAscension[planet];
                declination = zero.declination[planet];
            },
            sidereal);
    }
    // The slot is written only after the search has returned, so an exception leaves its earlier
    // entry intact.
    slot.day = day;
    slot.filled = true;
    slot.events = events;
    return slot.events;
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
    // A transit crosses no horizon circle, so its absence says nothing about up or down.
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
    // With latitude 60° and declination 23.4° the Sun culminates at -6.6° and 53.4°. The lower one
    // is above -18°, so for dawn or dusk the state is Up; it is below -50', so for rising or
    // setting the state is None. The sign of the declination is turned for southern latitudes.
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
        // The next day is looked up even for the last day of the span, since only it can show that
        // an event was found twice.
        const DailyEvents& next = Found(body, event, day + 1);
        for (int i = 0; i < here.count; ++i) {
            const long double t = here.time[i];
            bool foundAgain = false;
            for (int j = 0; j < next.count; ++j)
                if (fabsl((HoursPerDay + static_cast<long double>(next.time[j])) - t) < SameEventHours)
                    foundAgain = true;
            if (foundAgain) continue;
            const UtInstant instant{day, t};
            // The start belongs to the span and the end does not, so spans laid end to end neither
            // repeat nor lose an event.
            if (HoursBetween(from, instant) >= 0 && HoursBetween(instant, to) > 0)
                span.instants.push_back(instant);
        }
    }
    // Needed because a day's second occurrence may lie past 24 h, so the order of the walk need
    // not be that of time.
    std::sort(span.instants.begin(), span.instants.end(),
              [](const UtInstant& a, const UtInstant& b) { return HoursBetween(a, b) > 0; });
    if (span.instants.empty()) {
        const long double length = HoursBetween(from, to);
        // The state is taken at the middle of the span: 24 hours from 6 h give 18 h, or 64800 s. A
        // span of no or negative length has no state.
        span.quiet = length > 0 ? QuietState(body, event, UtInstantOfSeconds(from.day, llroundl((from.hours + length / 2) * 3600.0L)))
                                : DayState::None;
    }
    return span;
}

}  // namespace pe
