/*
 * Searches one local date at a time for every column and hands the rows to a writer.
 * SearchLocalDate turns the date into a UT span, keeps the events that the date owns and stores an
 * exception instead of throwing it; WriteLocalDate writes the rows and then throws it. RunTable
 * alternates the two between Begin and End. Because the search never touches the writer, the two
 * steps can also run on different threads.
 */
#include "run/table_run.hpp"

#include <algorithm>

#include "calendar/day_number.hpp"

namespace pe {

namespace {

constexpr CivilDate LastWalkDate{31, 12, 32767};
constexpr long double OneSecond = 1.0L / 3600.0L;

}  // namespace

LocalDateRows SearchLocalDate(const TableRequest& request, SearchMethod& method, DayNumber day)
{
    const LocalZone& zone = *request.zone;
    const UtInstant from = zone.MidnightOf(day);
    const UtInstant to = zone.MidnightOf(day + 1);
    // When the clocks go back across midnight the clock reads a date again
    // after its next date has begun: this date also owns what its clock
    // reads between the next date's first and last 00:00, and leaves to the
    // date before what its clock reads between its own two.
    const UtInstant ownFrom = zone.LastMidnightOf(day);
    const UtInstant searchTo = zone.LastMidnightOf(day + 1);
    // Instants before to belong to this date unless they precede ownFrom and the clock reads an
    // earlier date. Later ones belong to it only if the clock reads this date again. If the clock
    // goes from 00:30 on the 6th back to 23:30 on the 5th, an event in the half hour before the
    // second 00:00 goes to the 5th, though the 6th has begun.
    const auto owned = [&](const UtInstant& instant, const LocalInstant& local) {
        if (HoursBetween(instant, to) > 0) return !(HoursBetween(instant, ownFrom) > 0 && local.day < day);
        return local.day == day;
    };
    LocalDateRows date;
    DateSpan& span = date.span;
    span.localDay = day;
    span.localDate = CivilDateOfDayNumber(day);
    span.offsetAtStart = zone.OffsetAt(from);
    const UtInstant end = HoursBetween(to, searchTo) > 0 ? searchTo : to;
    // The end is exclusive, so the offset is taken one second earlier, before a change that falls
    // exactly on it.
    span.offsetAtEnd = zone.OffsetAt(UtInstant{end.day, end.hours - OneSecond});
    try {
        for (const Column& column : request.heading.columns) {
            const SpanEvents found = method.Search(column.body, column.event, from, end);
            EventRow row;
            row.localDay = day;
            row.localDate = span.localDate;
            row.body = column.body;
            row.event = column.event;
            const std::size_t before = date.rows.size();
            row.state = DayState::Event;
            for (std::size_t i = 0; i < found.instants.size(); ++i) {
                const UtInstant& instant = found.instants[i];
                const int offset = zone.OffsetAt(instant);
                const LocalInstant local = LocalInstantOf(instant, offset);
                if (!owned(instant, local)) continue;
                row.ut = instant;
                if (i < found.light.size()) {
                    row.illuminated = found.light[i].illuminated;
                    row.waxing = found.light[i].waxing;
                }
                row.offsetSeconds = offset;
                // Hours count from this date's 00:00, so 0.5 on the next date becomes 24.5.
                row.localHours = local.hours + 24.0L * static_cast<long double>(local.day - day);
                date.rows.push_back(row);
            }
            if (date.rows.size() == before) {
                // Events the method found that belong to the dates beside are no events of this one.
                row.state = found.instants.empty() ? found.quiet : DayState::None;
                row.offsetSeconds = span.offsetAtStart;
                row.ut = UtInstant{};
                row.localHours = 0;
                date.rows.push_back(row);
            }
        }
    } catch (...) {
        // Rows of the columns already finished stay in date; a column whose Search throws adds
        // none.
        date.error = std::current_exception();
    }
    return date;
}

void WriteLocalDate(const LocalDateRows& date, RowWriter& writer)
{
    writer.BeginDate(date.span);
    for (const EventRow& row : date.rows) writer.Row(row);
    if (date.error) std::rethrow_exception(date.error);
}

DayNumber LastTableDay(const TableHeading& heading)
{
    // The first date counts, so days = 1 gives the first date itself. With days = 0 the last day
    // precedes the first, and RunTable writes only Begin and End.
    return std::min(DayNumberOfDate(heading.firstDate) + heading.days - 1, DayNumberOfDate(LastWalkDate));
}

void RunTable(const TableRequest& request, SearchMethod& method, RowWriter& writer,
              const std::function<bool()>& keepGoing)
{
    const DayNumber first = DayNumberOfDate(request.heading.firstDate);
    const DayNumber last = LastTableDay(request.heading);
    writer.Begin(request.heading);
    for (DayNumber day = first; day <= last; ++day) {
        if (keepGoing && !keepGoing()) return;
        WriteLocalDate(SearchLocalDate(request, method, day), writer);
    }
    writer.End();
}

}  // namespace pe
