// The chart writer: a year (or any span) of rising, transit and setting on
// one page, as SVG text.
//
// The picture: the dates of the span run down the page, one row per night;
// the local clock time runs across it from noon to the next noon, so that a
// night is one unbroken band. Day, twilight and night are shaded from the
// Sun's own rows; every body and phenomenon drawn is one curve.
//
// The structure scripts may rely on:
//   <rect data-role="plot" x y width height data-first-day data-last-day>
//       the plotting area; row r (from 0) is the night beginning on the local
//       date data-first-day - 1 + r and spans the local clock from 12:00 of
//       that date (the left edge) through 00:00 (the middle) to 12:00 of the
//       next date (the right edge); rows are of equal height
//   <path data-band="day|twilight|night">
//       the shaded bands, which do not overlap
//   <path data-body="jupiter" data-event="transit" d="M x y L x y ... M ...">
//       one per body and phenomenon, its points in date order, one on the
//       centre line of the row of each event; a new M starts where the curve
//       breaks (a date without the event, a wrap across noon)
#pragma once

#include <string>
#include <vector>

#include "common/events.hpp"

namespace pe {

// One curve of the chart.
struct ChartCurve {
    Body body = Body::Mercury;
    Phenomenon event = Phenomenon::Rise;
};

// What the chart shows.
struct ChartRequest {
    double latitude = 0;      // degrees, north positive
    double longitude = 0;     // degrees, east positive
    std::string zoneName;     // the zone of the local times ("Europe/Bucharest", "UT+2")
    DayNumber firstDay = 0;   // the first local date of the span
    DayNumber lastDay = 0;    // the last local date of the span (inclusive)
    std::string methodName;   // the search method ("classic")
    std::vector<ChartCurve> curves;  // drawn, in legend order; empty: every body
                                     // and phenomenon of the rows but the Sun's
};

// ChartSvg
//
// The chart of a span as a standalone SVG document.
//
// Given:
//   request   site, zone, span, method and the curves to draw
//   rows      the rows of the span in date order: the Sun's rising, setting,
//             dawn and dusk (for the shading) and the rows of every curve
// Returned:
//   the SVG text: A4 landscape (297 x 210 mm) with a viewBox, no external
//   resources, generic font families only
//
// Notes:
//  1. An event at local hours h of local date D lies in the row of the night
//     beginning on D when h >= 12, else in the row of the night before.
//  2. The bands are NightSkies of the Sun's rows (output/chart_sky.hpp):
//     polar day and night from the states Up and Down, an event the rows
//     lack estimated from the next date's. Parts of the rows outside the
//     span stay unshaded unless rows holds the Sun's rows of the dates
//     beside the span; without Sun rows nothing is shaded.
//  3. A curve joins the events of consecutive rows; it breaks where a row has
//     none and where it wraps across noon (two events in one row, or rows
//     skipped), so no line is ever drawn across the picture.
//  4. The local times are clock times: where the zone's offset changes, bands
//     and curves step by the change, and the note under the title names the
//     dates and offsets of the changes found in the rows.
std::string ChartSvg(const ChartRequest& request, const std::vector<EventRow>& rows);

}  // namespace pe
