// A table run: the rows of every local date of a span, for every body and
// phenomenon asked for, from any search method to any writer.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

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
// The one entry point of table runs, for the writers of a run and for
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
// The rows of one local date of a table run, as RunTable hands them on.
struct LocalDateRows {
    DateSpan span;
    std::vector<EventRow> rows;
    std::exception_ptr error;  // what the method threw, after the rows found before it
    // The date's bytes as the run's writer writes them, when a worker thread
    // formatted them (then rows is empty).
    bool formatted = false;
    std::string text;
};

// SearchLocalDate
//
// The rows of one local date: what RunTable writes between BeginDate and the
// next date's.
//
// Given:
//   request   the columns and the zone
//   method    the search method
//   day       the local date (day number)
// Returned:
//   the date's span and its rows, column after column
//
// Notes:
//  1. The method is asked for the span from MidnightOf(day) to
//     MidnightOf(day + 1), so dates asked one after another are asked in
//     time order, as a method expects.
//  2. What the method throws is kept in error, with the rows of the columns
//     before it, so that the date can be written as far as a run that writes
//     as it searches would have written it.
LocalDateRows SearchLocalDate(const TableRequest& request, SearchMethod& method, DayNumber day);

// WriteLocalDate
//
// Hands one local date to a writer: BeginDate, then its rows; then rethrows
// the date's error, if any.
void WriteLocalDate(const LocalDateRows& date, RowWriter& writer);

// LastTableDay
//
// Given:
//   heading   the first date and the number of dates
// Returned:
//   the last local date of the run: the heading's, or 32767 December 31
DayNumber LastTableDay(const TableHeading& heading);

void RunTable(const TableRequest& request, SearchMethod& method, RowWriter& writer,
              const std::function<bool()>& keepGoing = {});

}  // namespace pe
