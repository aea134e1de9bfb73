#include "driver/driver.hpp"
#include "calendar/calendar.hpp"

namespace pe {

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
    int monthLength = DaysInMonth(date.month, date.year);
    long written = 0;
    for (;;) {
        const DailyEvents events = SearchDailyEvent(date, settings, constants, elements);
        if (const auto line = bookkeeping.AddWalkDate(date, events)) {
            WriteResultLine(*line, settings.eventKind, planetName, out);
            ++written;
        }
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
