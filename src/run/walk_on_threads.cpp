#include "calendar/calendar.hpp"
#include "run/date_blocks.hpp"
#include "run/walk.hpp"
#include "classic/daily_search.hpp"

namespace pe {

long WalkOnThreads(const RunSettings& settings, long lines, int jobs, ResultLineSink& out,
                   const std::function<void()>& checkRun)
{
    const std::string_view planetName = PlanetName(settings.planet);
    const SearchConstants constants = PrepareSearch(settings);
    EventBookkeeping bookkeeping(settings.site.timeZone);
    // As in Walk: from the day before the start date.
    const CivilDate first{static_cast<Int16>(settings.startDay - 1), settings.startMonth, settings.startYear};
    const long dates = lines + (settings.site.timeZone <= 0 ? 2 : 1);
    long written = 0;
    CivilDate last = first;
    SearchDatesInBlocks<DailyEvents>(
        first, dates, jobs,
        [&](const CivilDate& date) {
            // The arrays are written before they are read on every pass, so
            // fresh ones give the same results as the walk's.
            ElementArrays elements;
            return SearchDailyEvent(date, settings, constants, elements);
        },
        [&](const CivilDate& date, DailyEvents&& events) {
            last = date;
            if (const auto line = bookkeeping.AddWalkDate(date, events)) {
                WriteResultLine(*line, settings.eventKind, planetName, out);
                ++written;
            }
            checkRun();
            return written < lines;
        });
    // When the calendar ran out first, the line still held back is written, as in Walk.
    if (written < lines && !NextCalendarDate(last)) {
        if (const auto line = bookkeeping.Finish()) {
            WriteResultLine(*line, settings.eventKind, planetName, out);
            ++written;
        }
    }
    return written;
}

}  // namespace pe
