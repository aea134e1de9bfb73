// The accurate search method.
#include "accurate/accurate_method.hpp"

#include <cmath>
#include <stdexcept>

namespace pe {

namespace {

constexpr DayNumber J2000Day = 2451545;  // day number of 2000 January 1
constexpr double MarginDays = 3.0;

}  // namespace

double UtDaysOf(UtInstant t)
{
    return static_cast<double>(t.day - J2000Day) - 0.5 + static_cast<double>(t.hours) / 24.0;
}

UtInstant UtInstantOf(double utDays)
{
    const double jd0 = utDays + 0.5;  // days from 2000 January 1, 0h
    const double whole = std::floor(jd0);
    UtInstant t;
    t.day = J2000Day + static_cast<DayNumber>(whole);
    t.hours = static_cast<long double>((jd0 - whole) * 24.0);
    if (t.hours >= 24.0L) {
        t.hours -= 24.0L;
        ++t.day;
    }
    return t;
}

std::optional<std::string> AccurateRangeProblem(DayNumber firstDay, DayNumber lastDay)
{
    if (firstDay >= AccurateFirstDay && lastDay <= AccurateLastDay) return std::nullopt;
    return std::string("the accurate method covers the years ") + std::to_string(AccurateFirstYear) +
           " to " + std::to_string(AccurateLastYear) +
           " (the span of its planetary theory); choose dates within them";
}

GeodeticSite GeodeticSiteOf(const ObserverSite& site)
{
    GeodeticSite g;
    g.latitudeDegrees = static_cast<double>(static_cast<long double>(site.latitude));
    g.longitudeDegrees = static_cast<double>(static_cast<long double>(site.longitude) * 15.0L);
    return g;
}

AccurateMethod::AccurateMethod(const GeodeticSite& site, std::optional<double> deltaTSeconds)
    : site_(ObserverGeometryOf(site.latitudeDegrees, site.longitudeDegrees, site.heightMetres)),
      cache_(deltaTSeconds)
{
}

bool AccurateMethod::Supports(Body body, Phenomenon event) const
{
    const bool known = IsPlanet(body) || body == Body::Sun || body == Body::Moon;
    if (!known) return false;
    if (event == Phenomenon::Dawn || event == Phenomenon::Dusk) return body == Body::Sun;
    return event == Phenomenon::Rise || event == Phenomenon::Set || event == Phenomenon::Transit;
}

TopocentricPlace AccurateMethod::PlaceAt(Body body, double utDays)
{
    const PlaceOfDate p = cache_.PlaceAt(body, utDays);
    return TopocentricPlaceOf(p.trueOfDate, p.siderealTime, site_);
}

SpanEvents AccurateMethod::Search(Body body, Phenomenon event, UtInstant from, UtInstant to)
{
    if (!Supports(body, event)) throw std::invalid_argument("AccurateMethod: unsupported event");
    const double t0 = UtDaysOf(from), t1 = UtDaysOf(to);
    constexpr double first = static_cast<double>(AccurateFirstDay - J2000Day) - 0.5 - MarginDays;
    constexpr double last = static_cast<double>(AccurateLastDay - J2000Day) + 0.5 + MarginDays;
    if (t0 < first || t1 > last)
        throw std::out_of_range("AccurateMethod: outside the years 1000 to 3000");

    SpanEvents out;
    if (!(t0 < t1)) return out;

    if (event == Phenomenon::Transit) {
        const auto hourAngle = [this, body](double t) { return PlaceAt(body, t).hourAngle; };
        for (double r : FindUpperTransits(hourAngle, t0, t1)) out.instants.push_back(UtInstantOf(r));
        return out;
    }

    const HorizonCircle circle = HorizonCircleOf(body, event);
    const bool twilight = event == Phenomenon::Dawn || event == Phenomenon::Dusk;
    LastSpan& memo = last_[twilight ? 1 : 0];
    if (!(memo.valid && memo.body == body && memo.t0 == t0 && memo.t1 == t1)) {
        const auto height = [this, body, circle](double t) {
            const TopocentricPlace p = PlaceAt(body, t);
            return p.altitude - TargetAltitude(circle, body, p.distance);
        };
        memo.crossings = FindCrossings(height, t0, t1);
        memo.valid = true;
        memo.body = body;
        memo.twilight = twilight;
        memo.t0 = t0;
        memo.t1 = t1;
    }
    const Crossings& c = memo.crossings;
    const bool upward = event == Phenomenon::Rise || event == Phenomenon::Dawn;
    for (double r : upward ? c.upward : c.downward) out.instants.push_back(UtInstantOf(r));
    if (out.instants.empty()) {
        if (!c.upward.empty() || !c.downward.empty()) out.quiet = DayState::None;
        else out.quiet = c.nonNegativeAtStart ? DayState::Up : DayState::Down;
    }
    return out;
}

}  // namespace pe
