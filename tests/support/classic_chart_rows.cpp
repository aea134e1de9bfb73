/*
 * Finds events day by day with the classic search, dates them on the site's local clock and gives
 * back chart rows that cover the whole span. For each curve the search over UT dates comes first,
 * then the merging of near duplicates, then the move to local dates. Local dates left without an
 * event are filled from a test of the body's daily arc against its horizon circle. The curves are
 * worked one after another, so a final sort puts the rows in date order.
 */
#include "support/classic_chart_rows.hpp"

#include <algorithm>
#include <cmath>

#include "calendar/calendar.hpp"
#include "calendar/day_number.hpp"
#include "classic/bookkeeping.hpp"
#include "classic/classic_method.hpp"
#include "classic/daily_search.hpp"
#include "cli/batch.hpp"
#include "cli/dialog.hpp"
#include "cli/numbers.hpp"
#include "run/walk.hpp"
#include "classic/ephemeris.hpp"
#include "classic/timing.hpp"

namespace pe {

namespace {

constexpr long double HorizonDepressionSun = 50.0L / 60.0L;  // degrees
constexpr long double HorizonDepressionPlanet = 34.0L / 60.0L;
constexpr long double HorizonDepressionTwilight = 18.0L;
// Two finds of one curve closer than this are taken as the same crossing met from neighbouring UT
// dates.
constexpr long double SameEventHours = 1.0L;

// Dawn and dusk are searched as a rising and a setting; what sets them apart is the circle chosen
// by HorizonOf.
EventKind KindOf(Phenomenon e)
{
    if (e == Phenomenon::Rise || e == Phenomenon::Dawn) return Rising;
    if (e == Phenomenon::Set || e == Phenomenon::Dusk) return Setting;
    return MeridianTransit;
}

HorizonKind HorizonOf(Body body, Phenomenon e)
{
    if (e == Phenomenon::Dawn || e == Phenomenon::Dusk) return TwilightHorizon;
    return body == Body::Sun ? SunHorizon : PlanetHorizon;
}

long double DepressionOf(HorizonKind h)
{
    return h == SunHorizon ? HorizonDepressionSun : h == TwilightHorizon ? HorizonDepressionTwilight
                                                                          : HorizonDepressionPlanet;
}

// Has the form SearchDailyEventOf calls for a position: right ascension in hours, declination in
// degrees. atan2l gives -12 to 12 hours, so a negative value is moved up by a day: -6 becomes 18.
void SunEquatorial(JulianDay jd, Real48& rightAscension, Real48& declination)
{
    Real48 X, Y, Z;
    SunPosition(jd, X, Y, Z);
    long double ra = atan2l(Y, X) * 12.0L / Pi;
    if (ra < 0) ra += 24.0L;
    rightAscension = ra;
    declination = Degrees(atan2l(Z, sqrtl(static_cast<long double>(X) * X + static_cast<long double>(Y) * Y)));
}

long double PlanetDeclination(JulianDay jd, PlanetIndex p)
{
    ElementArrays el;
    Real48 ra, dec;
    PlanetPlaceAt(jd, p, el, ra, dec);
    return dec;
}

// Up or Down when the body does not cross its circle at the instant, else None.
DayState QuietState(Body body, Phenomenon e, double latitude, JulianDay jd)
{
    if (e == Phenomenon::Transit) return DayState::None;
    long double dec;
    if (body == Body::Sun) {
        Real48 ra, d;
        SunEquatorial(jd, ra, d);
        dec = d;
    } else {
        dec = PlanetDeclination(jd, PlanetIndexOf(body));
    }
    // The altitudes at upper and lower culmination, in degrees, are compared with the circle,
    // which lies below the horizon and so is negative. At latitude 70 the Sun at declination 23
    // has upper 43 and lower 3, above -0.83: Up. At declination -23 upper is -3: Down.
    const long double h0 = -DepressionOf(HorizonOf(body, e));
    const long double upper = 90.0L - fabsl(latitude - dec);
    const long double lower = fabsl(latitude + dec) - 90.0L;
    if (upper < h0) return DayState::Down;
    if (lower > h0) return DayState::Up;
    return DayState::None;
}

// The day number of the last Sunday of a month.
DayNumber LastSunday(Int16 month, Int16 year)
{
    // The remainder is the number of days to step back: a month ending on a Tuesday gives 2, one
    // ending on a Sunday 0.
    const auto last = static_cast<DayNumber>(JulianDayOfDate(static_cast<Int16>(DaysInMonth(month, year)), month, year) + 0.5);
    return last - (last + 1) % 7;  // day number + 1, modulo 7, is 0 on a Sunday
}

}  // namespace

int ClockOffsetSeconds(const ClassicChartSite& site, const UtInstant& at)
{
    int offset = site.zoneHours * 3600;
    if (!site.summerTime) return offset;
    const auto date = CivilDateOfDayNumber(at.day);
    // Hours since each change at 01:00 UT, negative before it. The first instant of summer time is
    // counted in and the last left out. Because days and hours are summed, at.hours may lie
    // outside 0 to 24.
    const long double hours = (at.day - LastSunday(3, date.year)) * 24.0L + at.hours - 1.0L;
    const long double back = (at.day - LastSunday(10, date.year)) * 24.0L + at.hours - 1.0L;
    if (hours >= 0 && back < 0) offset += 3600;
    return offset;
}

std::vector<ChartCurve> AllPlanetCurves()
{
    std::vector<ChartCurve> curves;
    // The cast needs Body and PlanetIndex to number the planets alike.
    for (int p = FirstPlanet; p <= LastPlanet; ++p)
        for (Phenomenon e : {Phenomenon::Rise, Phenomenon::Transit, Phenomenon::Set})
            curves.push_back({static_cast<Body>(p), e});
    return curves;
}

std::vector<EventRow> ClassicChartRows(const ClassicChartSite& place, DayNumber first, DayNumber last,
                                       const std::vector<ChartCurve>& curves)
{
    // A curve's position in this list is its sort key within a date, so the Sun's four must stay
    // in front.
    std::vector<ChartCurve> all = {{Body::Sun, Phenomenon::Rise},
                                   {Body::Sun, Phenomenon::Set},
                                   {Body::Sun, Phenomenon::Dawn},
                                   {Body::Sun, Phenomenon::Dusk}};
    all.insert(all.end(), curves.begin(), curves.end());

    GeoSite degrees;
    degrees.latitude = place.latitude;
    degrees.longitude = place.longitude;
    const ObserverSite site = ClassicSiteOf(degrees);

    struct Keyed {
        std::size_t order;
        EventRow row;
    };
    std::vector<Keyed> keyed;
    for (std::size_t c = 0; c < all.size(); ++c) {
        const ChartCurve curve = all[c];
        std::vector<UtInstant> found;
        ElementArrays elements;
        const HorizonFactors horizon = PrepareHorizon(HorizonOf(curve.body, curve.event), site.latitude);
        // The margin catches events whose local date differs from their UT date, and lets a find
        // at the edge meet its near duplicate.
        for (DayNumber d = first - 2; d <= last + 1; ++d) {
            const auto date = CivilDateOfDayNumber(d);
            DailyEvents events;
            if (curve.body == Body::Sun) {
                events = SearchDailyEventOf(date, site, horizon, KindOf(curve.event), SunEquatorial);
            } else {
                RunSettings settings;
                settings.site = site;
                settings.planet = PlanetIndexOf(curve.body);
                settings.eventKind = KindOf(curve.event);
                events = SearchDailyEvent(date, settings, elements);
            }
            for (int i = 0; i < events.count; ++i) {
                const UtInstant at{d, static_cast<long double>(events.time[i])};
                const long double hours = (at.day - first) * 24.0L + at.hours;
                // Hours are counted from first so that the gap holds across midnight: 23.98 on one
                // date and 0.02 on the next are 0.04 apart, and the later replaces the earlier.
                if (!found.empty() && hours - ((found.back().day - first) * 24.0L + found.back().hours) < SameEventHours)
                    found.back() = at;
                else
                    found.push_back(at);
            }
        }
        std::vector<bool> dated(static_cast<std::size_t>(last - first + 1), false);
        for (const UtInstant& at : found) {
            const int offset = ClockOffsetSeconds(place, at);
            // An event at 23.5 UT with an offset of 7200 seconds gives 25.5, so it falls on the
            // next local date at 1.5 hours.
            const long double local = at.day * 24.0L + at.hours + offset / 3600.0L;
            const auto localDay = static_cast<DayNumber>(floorl(local / 24.0L));
            if (localDay < first || localDay > last) continue;
            EventRow row;
            row.localDay = localDay;
            row.localDate = CivilDateOfDayNumber(localDay);
            row.body = curve.body;
            row.event = curve.event;
            row.state = DayState::Event;
            row.ut = at;
            row.offsetSeconds = offset;
            row.localHours = local - localDay * 24.0L;
            // Only holds back the quiet row below; two events on one local date both keep their
            // rows.
            dated[static_cast<std::size_t>(localDay - first)] = true;
            keyed.push_back({c, row});
        }
        for (DayNumber d = first; d <= last; ++d) {
            if (dated[static_cast<std::size_t>(d - first)]) continue;
            EventRow row;
            row.localDay = d;
            row.localDate = CivilDateOfDayNumber(d);
            row.body = curve.body;
            row.event = curve.event;
            // The offset at the date's start, and its local noon as a Julian Day.
            row.offsetSeconds = ClockOffsetSeconds(place, UtInstant{d - 1, 24.0L - place.zoneHours});
            // Day d begins at Julian Day d - 0.5. With an offset of 7200 seconds local noon is 10
            // hours UT, so 10/24 is added to that.
            const JulianDay noon = static_cast<double>(d) + (12.0L - row.offsetSeconds / 3600.0L) / 24.0L - 0.5L;
            row.state = QuietState(curve.body, curve.event, place.latitude, noon);
            keyed.push_back({c, row});
        }
    }
    // Date, then curve, then local time; the last matters when a curve has two events on one date.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.row.localDay != b.row.localDay) return a.row.localDay < b.row.localDay;
        if (a.order != b.order) return a.order < b.order;
        return a.row.localHours < b.row.localHours;
    });
    std::vector<EventRow> rows;
    rows.reserve(keyed.size());
    for (Keyed& k : keyed) rows.push_back(k.row);
    return rows;
}

}  // namespace pe
