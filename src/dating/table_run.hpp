// A table run: the rows of every local date of a span, for every body and
// phenomenon asked for, from any search method to any writer.
#pragma once

#include <functional>

#include "dating/local_zone.hpp"
#include "output/row_writer.hpp"
#include "search/search_method.hpp"

namespace pe {

// What a table run computes: the heading's columns and span, in a zone.
struct TableRequest {
    TableHeading heading;              // columns, site, first date and number of dates, names
    const LocalZone* zone = nullptr;   // the site's zone
};

// RunTable
//
// The one entry point of table runs, for the writers of the driver and for
// any other consumer (a chart asks for the Sun's rise, set, dawn and dusk
// columns beside the bodies' columns of the same run).
//
// Given:
//   request     the columns, the span of local dates and the zone
//   method      the search method (the classic chain, or another)
//   keepGoing   asked before every local date; false ends the run (the
//               writer's End is not called then)
// Returned:
//   writer      Begin, then per local date BeginDate and its rows, then End
//
// Notes:
//  1. A local date spans the UT instants from the zone's MidnightOf(date) to
//     MidnightOf(next date): 23 or 25 hours on the days the clocks change,
//     none on a date the clocks skip. The method is asked for each column's
//     events in that span, dates in order.
//  2. Each event carries the offset at its own instant and the local hours of
//     LocalInstantOf; a column without an event on a date gets one row with
//     the method's state (Up, Down or None) and the offset at the date's start.
//  3. The run stops after 32767 December 31, the walk's last date.
//  4. Columns the method does not support are the caller's to refuse.
void RunTable(const TableRequest& request, SearchMethod& method, RowWriter& writer,
              const std::function<bool()>& keepGoing = {});

}  // namespace pe
