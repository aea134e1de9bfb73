#include "run/table_batch.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "calendar/day_number.hpp"
#include "common/run_time_error.hpp"
#include "run/table_run.hpp"
#include "run/run_support.hpp"
#include "run/table_on_threads.hpp"
#include "platform/atomic_output.hpp"
#include "platform/console.hpp"
#include "platform/io_error.hpp"
#include "run/method_choice.hpp"

namespace pe {

namespace {

std::unique_ptr<RowWriter> TextWriter(const TableBatch& batch, std::ostream& out)
{
    const bool wide = batch.layout == Layout::Wide;
    switch (batch.format) {
    case OutputFormat::Csv: return wide ? MakeWideCsvWriter(out) : MakeCsvWriter(out);
    case OutputFormat::Json: return wide ? MakeWideJsonWriter(out) : MakeJsonWriter(out);
    case OutputFormat::Almanac: return MakeAlmanacWriter(out);
    default: return MakeTableWriter(out, batch.width);
    }
}

void Report(int code, const char* text)
{
    std::fprintf(stderr, "Runtime error %d: %s\n", code, text);
    std::fflush(stderr);
}

constexpr Phenomenon SunShading[] = {Phenomenon::Rise, Phenomenon::Set, Phenomenon::Dawn, Phenomenon::Dusk};

// Keeps the rows of a run.
class RowsKept : public RowWriter {
public:
    void Row(const EventRow& row) override { rows.push_back(row); }
    std::vector<EventRow> rows;
};

// The Sun's shading rows of the dates just before and after the span, so
// that the chart's first row (the evening before the first date) and last
// row (the morning after the last) are shaded whole. A method of their own,
// as a method is asked for its dates in time order.
std::vector<EventRow> SunRowsBeside(const TableRequest& request, const TableBatch& batch, const ObserverSite& site)
{
    constexpr CivilDate FirstWalkDate{1, 1, -32768};
    TableRequest beside = request;
    beside.heading.columns.clear();
    for (Phenomenon event : SunShading) beside.heading.columns.push_back(Column{Body::Sun, event});
    beside.heading.days = 1;
    RowsKept kept;
    const DayNumber first = DayNumberOfDate(request.heading.firstDate);
    for (const DayNumber day : {first - 1, first + request.heading.days}) {
        if (day < DayNumberOfDate(FirstWalkDate)) continue;  // RunTable stops after the calendar's end itself
        beside.heading.firstDate = CivilDateOfDayNumber(day);
        const auto method = MakeSearchMethod(batch.method, site, batch.deltaTSeconds);
        RunTable(beside, *method, kept);
    }
    return kept.rows;
}

}  // namespace

int RunTableBatch(TableBatch& batch)
{
    ObserverSite site;
    site.latitude = batch.heading.latitude;
    site.longitude = batch.heading.longitude;
    const MethodMaker makeMethod = [&batch, &site] {
        return MakeSearchMethod(batch.method, site, batch.deltaTSeconds);
    };
    batch.heading.methodName = std::string(makeMethod()->Name());
    batch.heading.zoneName = batch.zone->Name();
    TableRequest request{batch.heading, batch.zone.get()};
    InstallSignalHandlers();
    const bool toStandardOutput = batch.format != OutputFormat::NoTable && batch.output.empty();
    const auto keepGoing = [toStandardOutput] {
        ThrowOnTerminationSignal();
        // A table nobody reads any more ends the run at the next date.
        if (toStandardOutput && !std::cout) ThrowStandardOutputFailure();
        return true;
    };

    if (batch.format == OutputFormat::Classic) {
        Console console;
        ResultFile file;
        const EventKind kind = batch.heading.columns.front().event == Phenomenon::Rise  ? Rising
                               : batch.heading.columns.front().event == Phenomenon::Set ? Setting
                                                                                         : MeridianTransit;
        ConsoleAndFileSink sink(console, &file, batch.quiet);
        return RunGuarded(console, file, sink, [&]() -> int {
            file = ResultFile::Create(batch.directory, ResultFileName(kind));
            const auto writer = MakeClassicRowWriter(sink);
            RunTableOnThreads(request, makeMethod, batch.jobs, *writer, keepGoing);
            sink.Settle();
            file.Close();
            console.Flush();
            return 0;
        });
    }

    try {
        // The chart's file first, so that a name that cannot be written ends
        // the run before the search.
        AtomicOutputFile chartFile, tableFile;
        std::unique_ptr<RowWriter> chart, table, shown;
        std::vector<RowWriter*> writers;
        if (!batch.chart.empty()) {
            chartFile.Open(batch.chart);
            chart = MakeChartWriter(batch.heading.columns, chartFile.Stream(), SunRowsBeside(request, batch, site));
            for (Phenomenon event : SunShading) {
                const bool asked = std::any_of(request.heading.columns.begin(), request.heading.columns.end(),
                                               [&](const Column& c) { return c.body == Body::Sun && c.event == event; });
                if (!asked) request.heading.columns.push_back(Column{Body::Sun, event});
            }
        }
        if (batch.format != OutputFormat::NoTable) {
            if (!batch.output.empty()) tableFile.Open(batch.output);
            table = TextWriter(batch, batch.output.empty() ? std::cout : tableFile.Stream());
            writers.push_back(table.get());
            if (request.heading.columns.size() != batch.heading.columns.size()) {
                shown = MakeColumnsWriter(*table, batch.heading.columns);
                writers.back() = shown.get();
            }
        }
        if (chart) writers.push_back(chart.get());
        const auto writer = MakeFanOutWriter(writers);
        RunTableOnThreads(request, makeMethod, batch.jobs, *writer, keepGoing);
        if (toStandardOutput) {
            std::cout.flush();
            if (!std::cout) ThrowStandardOutputFailure();
        }
        if (chart) chartFile.Commit();
        if (!batch.output.empty()) tableFile.Commit();
        return 0;
    } catch (const RunTimeError& e) {
        Report(e.code(), e.what());
        return e.code();
    } catch (const BrokenPipe&) {
        // The files not yet committed are removed as their owners go.
        return BrokenPipeStatus;
    } catch (const IoError& e) {
        Report(e.code(), e.what());
        return e.code();
    } catch (const TerminationRequested& t) {
        return 128 + t.signal;
    }
}

}  // namespace pe
