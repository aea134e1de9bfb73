/*
 * Finds risings, settings and upper transits of the Sun and planets in a span of UT, and dawn and
 * dusk for the Sun. Search walks the UT dates and asks Found for each date's events; Found runs
 * the daily iteration only when its slot holds another date. The 0h values, walk dates and
 * sidereal times are kept in members shared by all columns, so Search changes the object even when
 * its answer repeats, and concurrent calls on one object would race. When no event falls in the
 * span, QuietState judges from the body's declination instead.
 */
#include "classic/classic_method.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "calendar/calendar.hpp"
#include "calendar/day_number.hpp"
#include "common/event_names.hpp"
#include "dating/local_zone.hpp"
#include "classic/ephemeris.hpp"
#include "classic/timing.hpp"

namespace pe {

ObserverSite ClassicSiteOf(const GeoSite& site)
{
    constexpr long double HoursPerDegree = 1.0L / 15.0L;
    ObserverSite classic;
    classic.latitude = site.latitude;
    // The sign is kept: 30 degrees gives 2 hours, -75 gives -5.
    classic.longitude = site.longitude * HoursPerDegree;
    classic.timeZone = site.timeZone;
    return classic;
}

namespace {

constexpr long double HoursPerDay = 24.0L;
constexpr long double SameEventHours = 1.0L;  // two finds closer than this are one event
constexpr long double DegreesPerHour = 15.0L;

// The depressions of the horizon circles, degrees: 50' and 18° for the Sun, 34' for a planet.
constexpr long double SunDepressionDegrees = 50.0L / 60.0L;
constexpr long double TwilightDepressionDegrees = 18.0L;
constexpr long double PlanetDepressionDegrees = 34.0L / 60.0L;

// The classic search of a phenomenon: the kind of the daily search
// (Rising, Setting, MeridianTransit) and whether it meets the twilight's
// circle; nothing for the phenomena the classic method does not have.
struct ClassicSearch {
    EventKind kind = 0;
    bool twilight = false;
};

// The crossing kind is worked out first but used only for the two horizon circles; a transit
// ignores the row's direction.
std::optional<ClassicSearch> ClassicSearchOf(Phenomenon event)
{
    const PhenomenonRow& row = RowOf(event);
    const EventKind crossing = row.direction == Direction::Up ? Rising : Setting;
    switch (row.search) {
    case SearchKind::HorizonCrossing:
        switch (row.circle) {
        case Circle::Horizon: return ClassicSearch{crossing, false};
        case Circle::Astronomical: return ClassicSearch{crossing, true};
        case Circle::Civil:
        case Circle::Nautical:
        case Circle::None: return std::nullopt;
        }
        return std::nullopt;
    case SearchKind::UpperTransit: return ClassicSearch{MeridianTransit, false};
    case SearchKind::LowerTransit:
    case SearchKind::AngleZero:
    case SearchKind::Extremum:
    case SearchKind::Listed: return std::nullopt;
    }
    return std::nullopt;
}

// Checks the phenomenon alone, not the body, so Search tests Supports before it relies on this.
ClassicSearch Supported(Phenomenon event)
{
    const std::optional<ClassicSearch> search = ClassicSearchOf(event);
    if (!search) throw std::invalid_argument("ClassicMethod: unsupported event");
    return *search;
}

JulianDay JulianDayOf(UtInstant at)
{
    // A day number is the Julian Day at noon of its date, so 0h lies half a day earlier: day
    // 2451545 at 6 h gives 2451544.75. The sum is formed in extended precision and rounded once.
    return static_cast<double>(static_cast<long double>(at.day) - 0.5L + at.hours / HoursPerDay);
}

}  // namespace

void SunPlaceOf(const SunQuantities& s, Real48& rightAscension, Real48& declination)
{
    // Radians go to degrees, then hours: pi/2 gives 90 degrees, then 6 h.
    rightAscension = Degrees(s.rightAscension) / DegreesPerHour;
    declination = Degrees(s.declination);
}

void SunPlace(JulianDay jd, Real48& rightAscension, Real48& declination)
{
    SunPlaceOf(SunPositionQuantities(jd), rightAscension, declination);
}

// Works without a ClassicMethod and keeps nothing between calls, so every pass computes the Sun
// afresh.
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
    const std::optional<ClassicSearch> search = ClassicSearchOf(event);
    if (!search || !BelongsTo(event, body)) return false;
    // The planets and the Sun; the twilight is the Sun's.
    return body == Body::Sun || (IsPlanet(body) && !search->twilight);
}

ClassicMethod::ZeroHour& ClassicMethod::ZeroHourOf(DayNumber day, const CivilDate& walkDate)
{
    // The second remainder keeps the index in 0 to 3 for negative days: -3 gives -3, then 1, then
    // 1.
    ZeroHour& z = zeroHour_[static_cast<std::size_t>(((day % RecentDates) + RecentDates) % RecentDates)];
    if (z.day != day) {
        // The whole slot is reset so that the taken flags fall with the old date; otherwise its
        // Sun and planet places would be served for the new one.
        z = ZeroHour{};
        z.day = day;
        z.jd = JulianDayOfDate(walkDate.day, walkDate.month, walkDate.year);
    }
    return z;
}

// Looks the instant up by exact equality, which suits keys built as whole days plus or minus a
// half. On a miss the oldest entry is replaced, the index running 0, 1, 2, 3, 0. The taken flag
// keeps an unused entry from matching by its initial zero.
Real48 ClassicMethod::SiderealAtMidnight(JulianDay midnight)
{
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
    const ClassicSearch search = Supported(event);
    // Six columns per body: for body value 2, kind 3 and no twilight, 2 * 6 + 4 + 0 = 16. The at()
    // below throws if the column lies outside the table.
    const auto column = static_cast<std::size_t>(static_cast<int>(body) * ClassicKinds * 2 + (search.kind - 1) * 2 +
                                                 (search.twilight ? 1 : 0));
    FoundDate& slot = found_.at(column)
                            [static_cast<std::size_t>(((day % FoundDates) + FoundDates) % FoundDates)];
    // The filled flag is needed because an unused slot carries day 0, which is also a day number.
    if (slot.filled && slot.day == day) return slot.events;
    const CivilDate walkDate = WalkDate(day);
    ZeroHour& zero = ZeroHourOf(day, walkDate);
    const auto sidereal = [this](JulianDay midnight) { return SiderealAtMidnight(midnight); };
    // Taken on first need, so whichever column comes first, the Sun's or a planet's, pays for the
    // others of that date.
    const auto sunAtZero = [&zero]() -> const SunQuantities& {
        if (!zero.sunTaken) {
            zero.sun = SunPositionQuantities(zero.jd);
            zero.sunTaken = true;
        }
        return zero.sun;
    };
    DailyEvents events;
    if (body == Body::Sun) {
        const HorizonFactors& horizon = search.twilight ? twilightHorizon_ : sunHorizon_;
        events = SearchDailyEventOf(
            walkDate, site_, horizon, search.kind,
            [&](JulianDay jd, Real48& rightAscension, Real48& declination) {
                // Exact comparison is enough: a trial instant that differs in the last bit is
                // simply computed in full, with the same meaning.
                if (jd == zero.jd) SunPlaceOf(sunAtZero(), rightAscension, declination);
                else SunPlace(jd, rightAscension, declination);
            },
            sidereal);
    } else {
        const PlanetIndex planet = PlanetIndexOf(body);
        events = SearchDailyEventOf(
            walkDate, site_, planetHorizon_, search.kind,
            [&](JulianDay jd, Real48& rightAscension, Real48& declination) {
                if (jd != zero.jd) {
                    PlanetPlaceAt(jd, planet, elements_, rightAscension, declination);
                    return;
                }
                if (!zero.placeTaken[planet]) {
                    const SunQuantities& sun = sunAtZero();
                    // The results go straight into the date's slot, and the flag is set only after
                    // they are complete.
                    PlanetPlaceFromSun(jd, planet, sun.X, sun.Y, sun.Z, elements_, zero.rightAscension[planet],
                                       zero.declination[planet]);
                    zero.placeTaken[planet] = true;
                }
                rightAscension = zero.rightAscension[planet];
                declination = zero.declination[planet];
            },
            sidereal);
    }
    // The slot is written only after the search has returned, so an exception leaves its former
    // date intact.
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

// Being const, it uses local element arrays and none of the kept values.
DayState ClassicMethod::QuietState(Body body, Phenomenon event, UtInstant at) const
{
    const ClassicSearch search = Supported(event);
    if (search.kind == MeridianTransit) return DayState::None;
    const JulianDay jd = JulianDayOf(at);
    Real48 rightAscension, declination;
    long double depression = PlanetDepressionDegrees;
    if (body == Body::Sun) {
        SunPlace(jd, rightAscension, declination);
        depression = search.twilight ? TwilightDepressionDegrees : SunDepressionDegrees;
    } else {
        ElementArrays elements;
        PlanetPlaceAt(jd, PlanetIndexOf(body), elements, rightAscension, declination);
    }
    // The altitudes of the lower and the upper culmination against the circle.
    const long double phi = site_.latitude, delta = declination;
    // Altitudes in degrees. Latitude 60, declination 40: lowest 10, highest 70, so Up. Latitude
    // 70, declination -23: lowest -43, highest -3, which is Down for the Sun's 50' circle but None
    // for the 18° one. The sign flip mirrors the south: -60 with -40 again gives 10.
    const long double lowest = fabsl(phi) + (phi < 0 ? -delta : delta) - 90.0L;
    const long double highest = 90.0L - fabsl(phi - delta);
    if (lowest > -depression) return DayState::Up;
    if (highest < -depression) return DayState::Down;
    return DayState::None;
}

SpanEvents ClassicMethod::Search(Body body, Phenomenon event, UtInstant from, UtInstant to)
{
    // The Moon has no elements here, nor a planet a twilight.
    if (!Supports(body, event)) throw std::invalid_argument("ClassicMethod: unsupported event");
    SpanEvents span;
    const DayNumber first = from.day - 1;  // a second occurrence of the day before may reach into from's day
    const DayNumber last = to.day;
    for (DayNumber day = first; day <= last; ++day) {
        const DailyEvents& here = Found(body, event, day);
        // Both references stay valid together because consecutive days fall in different slots. On
        // the last turn this reads the date after to's day, needed only for the comparison.
        const DailyEvents& next = Found(body, event, day + 1);
        for (int i = 0; i < here.count; ++i) {
            const long double t = here.time[i];
            bool foundAgain = false;
            // The next date's times are moved onto this date's clock: 23.9 h here and 0.1 h there
            // give 24.1 - 23.9 = 0.2 h, so this one is dropped and the other is taken on the next
            // turn.
            for (int j = 0; j < next.count; ++j)
                if (fabsl((HoursPerDay + static_cast<long double>(next.time[j])) - t) < SameEventHours)
                    foundAgain = true;
            if (foundAgain) continue;
            const UtInstant instant{day, t};
            // The span includes from and excludes to, so adjoining spans do not both report an
            // event at their common instant.
            if (HoursBetween(from, instant) >= 0 && HoursBetween(instant, to) > 0)
                span.instants.push_back(instant);
        }
    }
    std::sort(span.instants.begin(), span.instants.end(),
              [](const UtInstant& a, const UtInstant& b) { return HoursBetween(a, b) > 0; });
    if (span.instants.empty()) {
        const long double length = HoursBetween(from, to);
        // The middle is counted in whole seconds from 0h of from's day and may pass 24 h: from 22
        // h with a length of 24 h gives 34 h, 122400 s. An empty or reversed span gives None.
        span.quiet = length > 0 ? QuietState(body, event, UtInstantOfSeconds(from.day, llroundl((from.hours + length / 2) * 3600.0L)))
                                : DayState::None;
    }
    return span;
}

}  // namespace pe
