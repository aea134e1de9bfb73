#include "run/table_batch.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "calendar/day_number.hpp"
#include "common/event_names.hpp"
#include "common/run_time_error.hpp"
#include "run/table_run.hpp"
#include "run/run_support.hpp"
#include "run/sites_on_threads.hpp"
#include "run/table_on_threads.hpp"
#include "platform/atomic_output.hpp"
#include "platform/descriptor_output.hpp"
#include "platform/console.hpp"
#include "platform/io_error.hpp"
#include "run/method_choice.hpp"

namespace pe {

namespace {


void Report(int code, const char* text)
{
    std::fprintf(stderr, "Runtime error %d: %s\n", code, text);
    std::fflush(stderr);
}

// The Sun's phenomena that shade a chart: rising, setting, dawn and dusk,
// and the civil and nautical twilights where the method has them (the sky's
// five classes).
std::vector<Phenomenon> SunShadingOf(const SearchMethod& method)
{
    std::vector<Phenomenon> events;
    for (const PhenomenonRow& row : PhenomenonRows)
        if (row.search == SearchKind::HorizonCrossing && method.Supports(Body::Sun, row.event))
            events.push_back(row.event);
    return events;
}

// Keeps the rows of a run.
class RowsKept : public RowWriter {
public:
    void Row(const EventRow& row) override { rows.push_back(row); }
    std::vector<EventRow> rows;
};

// The rows of the dates just before and after the span: the Sun's shading,
// so that the chart's first row (the evening before the first date) and last
// row (the morning after the last) are shaded whole, and for a span of a few
// dates the curves' too, so that each night is drawn whole across midnight
// (a year's chart keeps to its dates). A method of their own, as a method is
// asked for its dates in time order.
constexpr long WholeNightsDays = 7;

std::vector<EventRow> RowsBeside(const TableRequest& request, MethodKind kind, const GeoSite& site,
                                 const SkyOptions& sky, const std::shared_ptr<NodeStore>& nodes)
{
    constexpr CivilDate FirstWalkDate{1, 1, -32768};
    TableRequest beside = request;
    if (request.heading.days > WholeNightsDays) beside.heading.columns.clear();
    for (Phenomenon event : SunShadingOf(*MakeSearchMethod(kind, site, sky))) {
        const Column sun{Body::Sun, event};
        const auto& c = beside.heading.columns;
        if (std::none_of(c.begin(), c.end(), [&](const Column& x) { return x.body == sun.body && x.event == sun.event; }))
            beside.heading.columns.push_back(sun);
    }
    beside.heading.days = 1;
    RowsKept kept;
    const DayNumber first = DayNumberOfDate(request.heading.firstDate);
    for (const DayNumber day : {first - 1, first + request.heading.days}) {
        if (day < DayNumberOfDate(FirstWalkDate)) continue;  // RunTable stops after the calendar's end itself
        beside.heading.firstDate = CivilDateOfDayNumber(day);
        const auto method = MakeSearchMethod(kind, site, sky, nodes);
        RunTable(beside, *method, kept);
    }
    return kept.rows;
}

// The table run of each site: the batch's columns and span, the site's
// place, name and zone (or the batch's).
std::vector<SiteTable> SiteTables(const TableBatch& batch, const TableRequest& request)
{
    std::vector<SiteTable> tables;
    tables.reserve(batch.sites.size());
    for (const RunSite& s : batch.sites) {
        // The site as the options keep one, so that its rows are those of a
        // run given its coordinates alone.
        GeoSite site;
        site.latitude = s.latitude;
        site.longitude = s.longitude;
        SiteTable t{request, {}};
        t.request.heading.latitude = site.latitude;
        t.request.heading.longitude = site.longitude;
        t.request.heading.listedSite = s.name;
        const LocalZone* zone = s.zone ? s.zone.get() : batch.zone.get();
        t.request.zone = zone;
        t.request.heading.zoneName = zone->Name();
        const MethodKind kind = batch.method;
        SkyOptions sky = batch.sky;
        if (s.elevation) sky.elevationMetres = *s.elevation;
        t.makeMethod = [kind, site, sky, nodes = batch.nodes] { return MakeSearchMethod(kind, site, sky, nodes); };
        tables.push_back(std::move(t));
    }
    return tables;
}

// The site of the batch's heading.
GeoSite SiteOf(const TableBatch& batch)
{
    GeoSite site;
    site.latitude = batch.heading.latitude;
    site.longitude = batch.heading.longitude;
    return site;
}

// A maker of the batch's method objects, all reading one store of nodes
// (the batch's, or one made for the run); the heading gets the method's and
// the zone's names.
MethodMaker PrepareRun(TableBatch& batch)
{
    if (!batch.nodes && batch.method == MethodKind::Accurate) batch.nodes = MakeSharedSky(0, !batch.sites.empty(), batch.sky.deltaTSeconds);
    MethodMaker makeMethod = [&batch, site = SiteOf(batch)] {
        return MakeSearchMethod(batch.method, site, batch.sky, batch.nodes);
    };
    batch.heading.methodName = std::string(makeMethod()->Name());
    batch.heading.zoneName = batch.zone->Name();
    return makeMethod;
}

}  // namespace

WriterOptions WriterOptionsOf(const TableBatch& batch)
{
    return WriterOptions{batch.layout, batch.width, batch.stamp, batch.precision};
}

void WriteTableRun(TableBatch& batch, RowWriter* table, std::ostream* chartOut,
                   const std::function<bool()>& keepGoing, std::ostream* tableOut)
{
    const MethodMaker makeMethod = PrepareRun(batch);
    TableRequest request{batch.heading, batch.zone.get()};
    std::unique_ptr<RowWriter> chart, shown;
    std::vector<RowWriter*> writers;
    if (chartOut != nullptr) {
        chart = MakeChartWriter(batch.heading.columns, *chartOut, RowsBeside(request, batch.method, SiteOf(batch), batch.sky, batch.nodes));
        for (Phenomenon event : SunShadingOf(*makeMethod())) {
            const bool asked = std::any_of(request.heading.columns.begin(), request.heading.columns.end(),
                                           [&](const Column& c) { return c.body == Body::Sun && c.event == event; });
            if (!asked) request.heading.columns.push_back(Column{Body::Sun, event});
        }
    }
    if (table != nullptr) {
        writers.push_back(table);
        if (request.heading.columns.size() != batch.heading.columns.size()) {
            shown = MakeColumnsWriter(*table, batch.heading.columns);
            writers.back() = shown.get();
        }
    }
    if (chart) writers.push_back(chart.get());
    const auto writer = MakeFanOutWriter(writers);
    // The formats whose bytes for a date depend on that date alone (CSV and
    // JSON lines) are formatted on the worker threads, for one site or
    // many. (The table gathers a month, the wide layouts, the almanac and
    // the calendar their own spans; beside a chart the rows go to the chart
    // too, on the calling thread.)
    const bool byDate = batch.layout != Layout::Wide && FormatRowOf(batch.format).streamsByDate;
    const bool formatApart = tableOut != nullptr && byDate && table != nullptr && !chart && !shown;
    const DateFormatting formatting{
        [&batch](std::ostream& out) { return MakeFormatWriter(batch.format, out, WriterOptionsOf(batch)); }, tableOut};
    if (!batch.sites.empty()) {
        std::vector<SiteTable> tables = SiteTables(batch, request);
        RunSitesOnThreads(tables, batch.jobs, *writer, keepGoing, formatApart ? &formatting : nullptr);
        return;
    }
    RunTableOnThreads(request, makeMethod, batch.jobs, *writer, keepGoing, formatApart ? &formatting : nullptr);
}

long ClipToTheCalendar(TableHeading& heading)
{
    const long asked = heading.days;
    heading.days = static_cast<long>(LastTableDay(heading) - DayNumberOfDate(heading.firstDate) + 1);
    return asked;
}

std::string CalendarEndNote(const TableHeading& heading, long asked, const char* unit)
{
    if (heading.days >= asked) return "";
    return "the calendar ends on 31 December 32767: " + std::to_string(heading.days) + " of " +
           std::to_string(asked) + " " + unit + " written";
}

int RunTableBatch(TableBatch& batch)
{
    const MethodMaker makeMethod = PrepareRun(batch);
    // The calendar ends on 32767 December 31: the heading says the dates
    // written, and the end of the run says why they are fewer than asked.
    const long asked = ClipToTheCalendar(batch.heading);
    const auto sayCalendarEnd = [&](const char* unit) {
        const std::string note = CalendarEndNote(batch.heading, asked, unit);
        if (!note.empty()) std::fprintf(stderr, "planet-events: %s\n", note.c_str());
    };
    TableRequest request{batch.heading, batch.zone.get()};
    InstallSignalHandlers();
    const bool toStandardOutput = batch.format != OutputFormat::Svg && batch.output.empty();
    const auto keepGoing = [toStandardOutput] {
        ThrowOnTerminationSignal();
        // A table nobody reads any more ends the run at the next date.
        if (toStandardOutput && !std::cout) ThrowStandardOutputFailure();
        return true;
    };

    if (batch.format == OutputFormat::Classic) {
        Console console;
        ResultFile file;
        const EventKind kind = RowOf(batch.heading.columns.front().event).classicLine;
        ConsoleAndFileSink sink(console, &file, batch.quiet);
        return RunGuarded(console, file, sink, [&]() -> int {
            file = ResultFile::Create(batch.directory, ResultFileName(kind));
            const auto writer = MakeClassicRowWriter(sink);
            RunTableOnThreads(request, makeMethod, batch.jobs, *writer, keepGoing);
            sink.Settle();
            file.Close();
            console.Flush();
            sayCalendarEnd("lines");
            return 0;
        });
    }

    // A failed write to standard output says why (a full disk, a size limit).
    const StandardOutputBuffer standardOutput;
    try {
        // The files first, so that a name that cannot be written ends the
        // run before the search.
        AtomicOutputFile chartFile, tableFile;
        if (!batch.chart.empty()) chartFile.Open(batch.chart);
        if (batch.format != OutputFormat::Svg && !batch.output.empty()) tableFile.Open(batch.output);
        const auto table = batch.format == OutputFormat::Svg
                               ? nullptr
                               : MakeFormatWriter(batch.format, batch.output.empty() ? std::cout : tableFile.Stream(),
                                                  WriterOptionsOf(batch));
        WriteTableRun(batch, table.get(), batch.chart.empty() ? nullptr : &chartFile.Stream(), keepGoing,
                      batch.output.empty() ? &std::cout : &tableFile.Stream());
        if (toStandardOutput) {
            std::cout.flush();
            if (!std::cout) ThrowStandardOutputFailure();
        }
        // Both files written out before either replaces its name: a table
        // that fails leaves the old chart, and the other way round.
        if (!batch.chart.empty()) chartFile.Prepare();
        if (!batch.output.empty()) tableFile.Prepare();
        if (!batch.chart.empty()) chartFile.Publish();
        if (!batch.output.empty()) tableFile.Publish();
        sayCalendarEnd("dates");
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
