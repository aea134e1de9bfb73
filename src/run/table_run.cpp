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
    LocalDateRows date;
    DateSpan& span = date.span;
    span.localDay = day;
    span.localDate = CivilDateOfDayNumber(day);
    span.offsetAtStart = zone.OffsetAt(from);
    span.offsetAtEnd = zone.OffsetAt(UtInstant{to.day, to.hours - OneSecond});
    try {
        for (const Column& column : request.heading.columns) {
            const SpanEvents found = method.Search(column.body, column.event, from, to);
            EventRow row;
            row.localDay = day;
            row.localDate = span.localDate;
            row.body = column.body;
            row.event = column.event;
            if (found.instants.empty()) {
                row.state = found.quiet;
                row.offsetSeconds = span.offsetAtStart;
                date.rows.push_back(row);
                continue;
            }
            row.state = DayState::Event;
            for (std::size_t i = 0; i < found.instants.size(); ++i) {
                const UtInstant& instant = found.instants[i];
                row.ut = instant;
                if (i < found.light.size()) {
                    row.illuminated = found.light[i].illuminated;
                    row.waxing = found.light[i].waxing;
                }
                row.offsetSeconds = zone.OffsetAt(instant);
                const LocalInstant local = LocalInstantOf(instant, row.offsetSeconds);
                row.localHours = local.hours + 24.0L * static_cast<long double>(local.day - day);
                date.rows.push_back(row);
            }
        }
    } catch (...) {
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
