/*
 * Walks the local dates of a request in order and hands the writer the rows of each column. The
 * zone turns a date into a UT span, the search method finds the instants in it, and LocalInstantOf
 * turns each instant into local hours. The writer sees Begin, then BeginDate and rows per date,
 * then End unless keepGoing ended the run.
 */
#include "dating/table_run.hpp"

#include <algorithm>

#include "calendar/day_number.hpp"

namespace pe {

namespace {

constexpr CivilDate LastWalkDate{31, 12, 32767};
constexpr long double OneSecond = 1.0L / 3600.0L;

}  // namespace

void RunTable(const TableRequest& request, SearchMethod& method, RowWriter& writer,
              const std::function<bool()>& keepGoing)
{
    const LocalZone& zone = *request.zone;
    const TableHeading& heading = request.heading;
    const DayNumber first = DayNumberOfDate(heading.firstDate);
    // The first date counts as one of heading.days, hence the minus 1.
    const DayNumber last = std::min(first + heading.days - 1, DayNumberOfDate(LastWalkDate));

    writer.Begin(heading);
    UtInstant from = zone.MidnightOf(first);
    for (DayNumber day = first; day <= last; ++day) {
        if (keepGoing && !keepGoing()) return;
        const UtInstant to = zone.MidnightOf(day + 1);
        DateSpan span;
        span.localDay = day;
        span.localDate = CivilDateOfDayNumber(day);
        span.offsetAtStart = zone.OffsetAt(from);
        // Taken a second before the closing midnight, so a clock change at that midnight is left
        // to the next date; the hours may go below 0 here.
        span.offsetAtEnd = zone.OffsetAt(UtInstant{to.day, to.hours - OneSecond});
        writer.BeginDate(span);
        for (const Column& column : heading.columns) {
            const SpanEvents found = method.Search(column.body, column.event, from, to);
            EventRow row;
            row.localDay = day;
            row.localDate = span.localDate;
            row.body = column.body;
            row.event = column.event;
            if (found.instants.empty()) {
                row.state = found.quiet;
                row.offsetSeconds = span.offsetAtStart;
                writer.Row(row);
                continue;
            }
            row.state = DayState::Event;
            for (const UtInstant& instant : found.instants) {
                row.ut = instant;
                row.offsetSeconds = zone.OffsetAt(instant);
                const LocalInstant local = LocalInstantOf(instant, row.offsetSeconds);
                // Counted from this date's 00:00 without wrapping: a clock reading of 23.98 on the
                // date before gives -0.02.
                row.localHours = local.hours + 24.0L * static_cast<long double>(local.day - day);
                writer.Row(row);
            }
        }
        // Sharing the boundary leaves neither gap nor overlap between dates.
        from = to;
    }
    writer.End();
}

}  // namespace pe
