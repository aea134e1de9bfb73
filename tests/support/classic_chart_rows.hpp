// Rows for charts straight from the classic chain, for the chart's tests and
// the demo: a stand-in for the table runs' own search and local dating, with
// a fixed whole-hour zone.
#pragma once

#include <vector>

#include "common/events.hpp"
#include "output/chart_svg.hpp"

namespace pe {

struct ClassicChartSite {
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
    int zoneHours = 0;     // local clock = UT + zoneHours
    bool summerTime = false;  // one hour more from the last Sunday of March
                              // to that of October, at 01:00 UT (the European rule)
};

// The offset of the site's clock at a UT instant, in seconds.
int ClockOffsetSeconds(const ClassicChartSite& site, const UtInstant& at);

// ClassicChartRows
//
// Given:
//   site         the observer and the fixed zone
//   first, last  the span of local dates (day numbers, inclusive)
//   curves       the bodies and phenomena to find besides the Sun's
// Returned:
//   the Sun's rising, setting, dawn and dusk rows and the rows of every
//   curve, in date order, then the order of the Sun's four and of curves
//
// Notes:
//  1. Each UT date from two before the span to one after is searched: the
//     planets by SearchDailyEvent, the Sun by the same iteration over its own
//     position with the 50' and 18 degree circles. Of two events less than an
//     hour apart the later is kept.
//  2. A local date without an event is Up or Down when the body does not
//     cross the circle at the date's local noon, else None; transits are None.
std::vector<EventRow> ClassicChartRows(const ClassicChartSite& site, DayNumber first, DayNumber last,
                                       const std::vector<ChartCurve>& curves);

// The seven planets' rising, transit and setting, in that order for each.
std::vector<ChartCurve> AllPlanetCurves();

}  // namespace pe
