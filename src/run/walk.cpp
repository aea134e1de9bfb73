/*
 * Steps through the calendar one date at a time and writes result lines in date order. Each date's
 * events go from SearchDailyEvent to the bookkeeping, which returns a line once one is ready, and
 * WriteResultLine writes it with one or two times. The bookkeeping carries events between dates,
 * so it must be given the dates in order.
 */
#include "run/walk.hpp"

#include "calendar/calendar.hpp"
#include "classic/daily_search.hpp"

namespace pe {

void WriteResultLine(const ResultLine& line, EventKind kind, std::string_view planetName,
                     ResultLineSink& out)
{
    Int16 hours1 = 0, minutes1 = 0;
    if (line.count < 2) {
        // With no event local[0] is not read; NoHeldEvent goes through SplitHours in its place.
        SplitHours(line.count == 0 ? Real48(NoHeldEvent) : line.local[0], hours1, minutes1);
        WriteEventLine(line.date.day, line.date.month, line.date.year, kind, hours1, minutes1, planetName,
                       out);
        return;
    }
    Int16 hours2 = 0, minutes2 = 0;
    SplitHours(line.local[0], hours1, minutes1);
    SplitHours(line.local[1], hours2, minutes2);
    WriteEventPairLine(line.date.day, line.date.month, line.date.year, kind, hours1, minutes1, hours2,
                       minutes2, planetName, out);
}


long Walk(const RunSettings& settings, ResultLineSink& out,
          const std::function<bool(long linesWritten)>& keepGoing)
{
    const std::string_view planetName = PlanetName(settings.planet);
    const SearchConstants constants = PrepareSearch(settings);
    ElementArrays elements;
    EventBookkeeping bookkeeping(settings.site.timeZone);
    // The walk begins one day before the start date, so that an event of that
    // day which falls after local midnight is carried into the start date.
    CivilDate date{static_cast<Int16>(settings.startDay - 1), settings.startMonth, settings.startYear};
    // A start on the 1st makes the first walk date day 0 of that month, so this is still the start
    // month's length.
    int monthLength = DaysInMonth(date.month, date.year);
    long written = 0;
    for (;;) {
        const DailyEvents events = SearchDailyEvent(date, settings, constants, elements);
        if (const auto line = bookkeeping.AddWalkDate(date, events)) {
            WriteResultLine(*line, settings.eventKind, planetName, out);
            ++written;
        }
        // Asked even when the date gave no line. Stopping here skips Finish, so a line still held
        // is not written.
        if (!keepGoing(written)) break;
        if (!NextCalendarDate(date, monthLength)) {
            if (const auto line = bookkeeping.Finish()) {
                WriteResultLine(*line, settings.eventKind, planetName, out);
                ++written;
            }
            break;
        }
    }
    return written;
}

}  // namespace pe
