// The accurate search method.
#include "accurate/accurate_method.hpp"

#include <erfam.h>

#include <cmath>
#include <stdexcept>

#include "accurate/moon_phases.hpp"
#include "accurate/phenomena_list.hpp"
#include "accurate/refraction.hpp"
#include "accurate/time_search.hpp"
#include "common/event_names.hpp"

namespace pe {

namespace {

// Day counts named utDays start from noon of this day, so conversions to and from calendar days
// shift by half a day.
constexpr DayNumber J2000Day = 2451545;  // day number of 2000 January 1
// Slack that Search allows beyond each end of the covered range, so a span may reach a little past
// the first or last date.
constexpr double MarginDays = 3.0;

}  // namespace

// Hours count from 0h while the result counts from noon, hence the 0.5: J2000Day at 12 hours gives
// 0 - 0.5 + 0.5 = 0.
double UtDaysOf(UtInstant t)
{
    return static_cast<double>(t.day - J2000Day) - 0.5 + static_cast<double>(t.hours) / 24.0;
}

// The inverse of UtDaysOf. Because floor rounds downwards, the hours stay positive before 2000 as
// well: -0.75 gives jd0 = -0.25, whole = -1, so day 2451544 at 18 hours.
UtInstant UtInstantOf(double utDays)
{
    const double jd0 = utDays + 0.5;  // days from 2000 January 1, 0h
    const double whole = std::floor(jd0);
    UtInstant t;
    t.day = J2000Day + static_cast<DayNumber>(whole);
    t.hours = static_cast<long double>((jd0 - whole) * 24.0);
    // Should rounding lift the product to 24, the instant becomes 0h of the next day, which keeps
    // hours below 24.
    if (t.hours >= 24.0L) {
        t.hours -= 24.0L;
        ++t.day;
    }
    return t;
}

// Returns the message instead of throwing, and nothing when both days lie within the limits, which
// are themselves included. Search has its own check, wider by MarginDays, and that one throws.
std::optional<std::string> AccurateRangeProblem(DayNumber firstDay, DayNumber lastDay)
{
    if (firstDay >= AccurateFirstDay && lastDay <= AccurateLastDay) return std::nullopt;
    return std::string("the accurate method covers the years ") + std::to_string(AccurateFirstYear) +
           " to " + std::to_string(AccurateLastYear) +
           " (the span of its planetary theory); choose dates within them";
}

GeodeticSite GeodeticSiteOf(const GeoSite& site, double heightMetres)
{
    GeodeticSite g;
    g.latitudeDegrees = static_cast<double>(site.latitude);
    g.longitudeDegrees = static_cast<double>(site.longitude);
    g.heightMetres = heightMetres;
    return g;
}

// The observer's geometry and the rise and set depression do not depend on time, so they are
// worked out once here. The node store may be shared with other owners, but samples_ and last_ are
// written without a lock, so one object must not be used by two threads at once.
AccurateMethod::AccurateMethod(const GeodeticSite& site, const SkyOptions& sky, std::shared_ptr<NodeStore> nodes)
    : site_(ObserverGeometryOf(site.latitudeDegrees, site.longitudeDegrees, site.heightMetres)),
      riseSetDepression_(RiseSetDepression(sky)),
      cache_(sky.deltaTSeconds, std::move(nodes))
{
}

bool AccurateMethod::Supports(Body body, Phenomenon event) const
{
    const bool known = IsPlanet(body) || body == Body::Sun || body == Body::Moon;
    return known && BelongsTo(event, body);
}

// Both places are taken at the same UT, while the obliquity wants TT, hence the added Delta T.
MoonLight AccurateMethod::MoonLightAt(double utDays)
{
    const PlaceOfDate moon = cache_.PlaceAt(Body::Moon, utDays);
    const PlaceOfDate sun = cache_.PlaceAt(Body::Sun, utDays);
    const double obliquity = TrueObliquity(utDays + cache_.DeltaTDays(utDays));
    const MoonIllumination m = MoonIlluminationOf(moon.trueOfDate, sun.trueOfDate, obliquity);
    return MoonLight{m.fraction, m.waxing};
}

double AccurateMethod::RiseSetAltitude(Body body, double distance) const
{
    return TargetAltitude(HorizonCircleOf(body, Phenomenon::Rise, riseSetDepression_), body, distance);
}

// Instants on the sampling grid are remembered per body, so searches for different phenomena of
// one body reuse each other's places. Other instants, such as those met while refining a root, are
// computed directly and do not push samples out.
TopocentricPlace AccurateMethod::PlaceAt(Body body, double utDays, bool withHourAngle)
{
    const auto place = [&] {
        const PlaceOfDate p = cache_.PlaceAt(body, utDays);
        return TopocentricPlaceOf(p.trueOfDate, p.siderealTime, site_, withHourAngle);
    };
    // A sampling instant is the product the search forms, j * SearchStepDays.
    const double j = std::nearbyint(utDays / SearchStepDays);
    // The comparison is exact on purpose, as only the very product j * SearchStepDays counts as a
    // grid instant. The bound on j keeps the cast to an integer defined, and a NaN or an infinity
    // also takes the direct way.
    if (j * SearchStepDays != utDays || !(std::abs(j) < 1e15)) return place();
    // The low bits of j choose the slot, which needs MemoSamples to be a power of two and works
    // for negative j too: with 8 slots, j = 9 would take slot 1 and j = -1 slot 7.
    SampleMemo& memo = samples_[static_cast<std::size_t>(body)][static_cast<std::size_t>(
        static_cast<std::int64_t>(j) & static_cast<std::int64_t>(MemoSamples - 1))];
    // Different j can share a slot, so the instant is compared as well. A place stored with its
    // hour angle serves both kinds of caller; one stored without it is computed again when the
    // angle is needed.
    if (memo.utDays != utDays || (withHourAngle && !memo.hourAngle)) {
        memo.place = place();
        memo.utDays = utDays;
        memo.hourAngle = withHourAngle;
    }
    return memo.place;
}

// Only AngleZeros and Extrema ask for a step, so a quantity searched by either needs a case here
// and one in QuantityAt; the others end in the throw.
double AccurateMethod::StepOf(Quantity quantity)
{
    switch (quantity) {
    case Quantity::MoonElongation: return TransitStepDays;  // 4° of the Moon's elongation
    // The year's phenomena are found by their lists (Listed), on steps of their own.
    case Quantity::SunLongitude:
    case Quantity::EarthSunDistance:
    case Quantity::MoonDistance:
    case Quantity::HeliocentricDistance:
    case Quantity::LongitudeFromSun:
    case Quantity::ElongationFromSun:
    case Quantity::LongitudeRate:
    case Quantity::LongitudeFromBody:
    case Quantity::EarthShadow:
    case Quantity::MoonShadow:
    case Quantity::PlanetOnSun:
    case Quantity::None: break;
    }
    throw std::invalid_argument("AccurateMethod: a quantity without its step");
}

double AccurateMethod::QuantityAt(Quantity quantity, Body body, double utDays)
{
    switch (quantity) {
    case Quantity::MoonElongation: {
        const PlaceOfDate moon = cache_.PlaceAt(Body::Moon, utDays);
        const PlaceOfDate sun = cache_.PlaceAt(Body::Sun, utDays);
        // Measured from 0, because AngleZeros subtracts the angle it looks for.
        return PhaseAngleFrom(0.0, moon.trueOfDate, sun.trueOfDate, TrueObliquity(utDays + cache_.DeltaTDays(utDays)));
    }
    // The year's phenomena are found by their lists (Listed), not as a function of time here.
    case Quantity::SunLongitude:
    case Quantity::EarthSunDistance:
    case Quantity::MoonDistance:
    case Quantity::HeliocentricDistance:
    case Quantity::LongitudeFromSun:
    case Quantity::ElongationFromSun:
    case Quantity::LongitudeRate:
    case Quantity::LongitudeFromBody:
    case Quantity::EarthShadow:
    case Quantity::MoonShadow:
    case Quantity::PlanetOnSun:
    case Quantity::None: break;
    }
    throw std::invalid_argument("AccurateMethod: a quantity without its function (" + std::string(BodyName(body)) +
                                ")");
}

// Finds where the body's height above the circle's target altitude changes sign. Rise and set on
// one circle need the same samples, so the brackets are kept per circle and the second of the two
// calls reuses them.
SpanEvents AccurateMethod::HorizonCrossings(Body body, const PhenomenonRow& row, double t0, double t1)
{
    SpanEvents out;
    const HorizonCircle circle = HorizonCircleOf(body, row.event, riseSetDepression_);
    LastSpan& memo = last_[static_cast<std::size_t>(row.circle)];
    const auto height = [this, body, circle](double t) {
        const TopocentricPlace p = PlaceAt(body, t, false);
        // The target depends on the distance, so it is worked out anew at each instant.
        return p.altitude - TargetAltitude(circle, body, p.distance);
    };
    // The roots belong to the old brackets, so both directions are dropped together with them.
    if (!(memo.valid && memo.body == body && memo.t0 == t0 && memo.t1 == t1)) {
        memo.brackets = BracketCrossings(height, t0, t1);
        memo.upward.reset();
        memo.downward.reset();
        memo.valid = true;
        memo.body = body;
        memo.t0 = t0;
        memo.t1 = t1;
    }
    const bool upward = row.direction == Direction::Up;
    std::optional<std::vector<double>>& roots = upward ? memo.upward : memo.downward;
    // Each direction is refined on first demand: asking only for risings never pays for the
    // settings. An empty vector still counts as done.
    if (!roots) roots = RefineCrossings(height, upward ? memo.brackets.upward : memo.brackets.downward, t0, t1);
    for (double r : *roots) out.instants.push_back(UtInstantOf(r));
    if (out.instants.empty()) {
        // With no event in the direction asked, a crossing the other way gives None: a date with a
        // setting but no rising is neither up nor down throughout. With no crossing at all, the
        // sign at the start holds for the whole span.
        if (AnyCrossing(height, memo.brackets, t0, t1)) out.quiet = DayState::None;
        else out.quiet = memo.brackets.nonNegativeAtStart ? DayState::Up : DayState::Down;
    }
    return out;
}

SpanEvents AccurateMethod::Transits(Body body, double shift, double t0, double t1)
{
    // The lower transit is the upper one of the hour angle less half a turn.
    const auto hourAngle = [this, body, shift](double t) {
        const double h = PlaceAt(body, t).hourAngle - shift;
        // Brings the shifted angle back into the range above -π up to π. For the lower transit, h
        // = -3π/4 becomes -7π/4 and then π/4, while 3π/4 becomes -π/4.
        return h <= -ERFA_DPI ? h + ERFA_D2PI : h;
    };
    SpanEvents out;
    for (double r : FindUpperTransits(hourAngle, t0, t1)) out.instants.push_back(UtInstantOf(r));
    return out;
}

SpanEvents AccurateMethod::AngleZeros(Body body, const PhenomenonRow& row, double t0, double t1)
{
    // Either way through the angle: a planet's elongation passes 180° going
    // down (the planet retrograde), the Moon's always going up.
    const double angle = row.angleDegrees * ERFA_DD2R;
    const auto past = [this, body, &row, angle](double t) {
        return AngleDifference(QuantityAt(row.quantity, body, t), angle);
    };
    SpanEvents out;
    for (const TimeZero& z : FindZeros(past, t0, t1, StepOf(row.quantity), true))
        out.instants.push_back(UtInstantOf(z.t));
    return out;
}

SpanEvents AccurateMethod::Extrema(Body body, const PhenomenonRow& row, double t0, double t1)
{
    // The extremes of the quantity are the zeros of its slope: a maximum
    // where the slope goes down through zero, a minimum where it goes up.
    const auto slope = [this, body, &row](double t) {
        // The difference across two slope steps is not divided by the time, since only its zeros
        // and their direction matter.
        return AngleDifference(QuantityAt(row.quantity, body, t + SlopeStepDays),
                               QuantityAt(row.quantity, body, t - SlopeStepDays));
    };
    SpanEvents out;
    for (const TimeZero& z : FindZeros(slope, t0, t1, StepOf(row.quantity)))
        if (z.upward == (row.extreme == Extreme::Minimum)) out.instants.push_back(UtInstantOf(z.t));
    return out;
}

// The row of the event decides which kind of search runs; whichever it is, the instants are
// collected in out.
SpanEvents AccurateMethod::Search(Body body, Phenomenon event, UtInstant from, UtInstant to)
{
    if (!Supports(body, event)) throw std::invalid_argument("AccurateMethod: unsupported event");
    const double t0 = UtDaysOf(from), t1 = UtDaysOf(to);
    // The first limit is three days before 0h of the first day, the last one three days after the
    // end of the last day.
    constexpr double first = static_cast<double>(AccurateFirstDay - J2000Day) - 0.5 - MarginDays;
    constexpr double last = static_cast<double>(AccurateLastDay - J2000Day) + 0.5 + MarginDays;
    if (t0 < first || t1 > last)
        throw std::out_of_range("AccurateMethod: outside the years 1000 to 3000");
    // An empty or reversed span gives no instants and is no error, but it must still pass the
    // range check above.
    if (!(t0 < t1)) return {};

    const PhenomenonRow& row = RowOf(event);
    SpanEvents out;
    switch (row.search) {
    case SearchKind::HorizonCrossing: out = HorizonCrossings(body, row, t0, t1); break;
    case SearchKind::UpperTransit: out = Transits(body, 0.0, t0, t1); break;
    case SearchKind::LowerTransit: out = Transits(body, ERFA_DPI, t0, t1); break;
    case SearchKind::AngleZero: out = AngleZeros(body, row, t0, t1); break;
    case SearchKind::Extremum: out = Extrema(body, row, t0, t1); break;
    case SearchKind::Listed:
        // The list holds a whole family of phenomena, so only those of the event asked for are
        // kept.
        for (const ListedPhenomenon& p : Listed(row.quantity, body, t0, t1))
            if (p.event == event) out.instants.push_back(UtInstantOf(p.time.ut));
        break;
    }
    // Runs after the switch, when the instants are final: light[i] belongs to instants[i].
    if (body == Body::Moon)
        for (const UtInstant& t : out.instants) out.light.push_back(MoonLightAt(UtDaysOf(t)));
    return out;
}

}  // namespace pe

namespace pe {

// Uses the same cache and site as the other searches, so places computed for one can serve the
// next.
std::vector<ListedPhenomenon> AccurateMethod::Listed(Quantity quantity, Body body, double t0, double t1,
                                                     const ListOptions& options)
{
    return FindListedFamily(cache_, site_, quantity, body, t0, t1, options);
}

}  // namespace pe
