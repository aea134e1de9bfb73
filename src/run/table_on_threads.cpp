#include "run/table_on_threads.hpp"

#include <memory>

#include "calendar/day_number.hpp"
#include "run/date_blocks.hpp"

namespace pe {

void RunTableOnThreads(const TableRequest& request, const MethodMaker& makeMethod, int jobs, RowWriter& writer,
                       const std::function<bool()>& keepGoing)
{
    if (jobs <= 1) {
        const auto method = makeMethod();
        RunTable(request, *method, writer, keepGoing);
        return;
    }
    const DayNumber first = DayNumberOfDate(request.heading.firstDate);
    const long count = LastTableDay(request.heading) - first + 1;
    writer.Begin(request.heading);
    bool stopped = false;
    SearchDateRunsInBlocks<LocalDateRows>(
        CivilDateOfDayNumber(first), count, jobs, TableDatesPerMethod,
        [&request, &makeMethod](const CivilDate&) {
            return [&request, method = makeMethod(), failed = false](const CivilDate& date) mutable {
                // After an error the run ends at that date: the rest of this
                // run is never written.
                if (failed) return LocalDateRows{};
                LocalDateRows rows = SearchLocalDate(request, *method, DayNumberOfDate(date));
                failed = static_cast<bool>(rows.error);
                return rows;
            };
        },
        [&](const CivilDate&, LocalDateRows&& date) {
            if (keepGoing && !keepGoing()) {
                stopped = true;
                return false;
            }
            WriteLocalDate(date, writer);
            return true;
        });
    if (!stopped) writer.End();
}

}  // namespace pe
