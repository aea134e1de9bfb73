/*
 * Cuts the span into runs of consecutive dates, searches them on worker threads and writes the
 * results on the calling thread. For each run the first lambda builds a closure with its own
 * method, buffer and format writer, so no run uses another's. A date comes back as rows or as
 * finished bytes, and the last lambda sends it to the row writer or straight to the stream. With
 * one job or fewer, RunTable does the work instead.
 */
#include "run/table_on_threads.hpp"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "calendar/day_number.hpp"
#include "run/date_blocks.hpp"

namespace pe {

long RunLengthFor(long dates, int jobs)
{
    // With 4 jobs, 10000 dates give 312, cut to 128, and 1000 dates give 31, raised to 32.
    const long even = dates / (8L * std::max(jobs, 1));
    return std::min(TableDatesPerMethod, std::max(FewestDatesPerMethod, even));
}

void RunTableOnThreads(const TableRequest& request, const MethodMaker& makeMethod, int jobs, RowWriter& writer,
                       const std::function<bool()>& keepGoing, const DateFormatting* formatting)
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
        CivilDateOfDayNumber(first), count, jobs, RunLengthFor(count, jobs),
        [&request, &makeMethod, formatting](const CivilDate&) {
            // Held by pointer so that the stream given to format keeps its address when the
            // closure is moved.
            auto buffer = std::make_shared<std::ostringstream>();
            std::shared_ptr<RowWriter> format;
            if (formatting) {
                format = formatting->makeWriter(*buffer);
                format->Begin(request.heading);  // the heading is the run's writer's
            }
            return [&request, method = makeMethod(), failed = false, buffer, format](const CivilDate& date) mutable {
                // After an error the run ends at that date: the rest of this
                // run is never written.
                if (failed) return LocalDateRows{};
                LocalDateRows rows = SearchLocalDate(request, *method, DayNumberOfDate(date));
                failed = static_cast<bool>(rows.error);
                if (format && !failed) {
                    // Drops the heading left by Begin, or the bytes of the date before, so that
                    // text holds this date alone.
                    buffer->str(std::string());
                    format->BeginDate(rows.span);
                    for (const EventRow& row : rows.rows) format->Row(row);
                    format->End();
                    rows.text = buffer->str();
                    rows.formatted = true;
                    rows.rows.clear();
                }
                return rows;
            };
        },
        [&](const CivilDate&, LocalDateRows&& date) {
            if (keepGoing && !keepGoing()) {
                stopped = true;
                return false;
            }
            if (date.formatted) {
                formatting->out->write(date.text.data(), static_cast<std::streamsize>(date.text.size()));
            } else {
                // A date with an error comes here even with formatting, and its exception is
                // rethrown on the calling thread.
                WriteLocalDate(date, writer);
            }
            return true;
        });
    if (!stopped) writer.End();
}

}  // namespace pe
