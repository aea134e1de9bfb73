// Batch runs through the table pipeline: search method -> local dating ->
// the writer of the chosen format.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dating/local_zone.hpp"
#include "output/formats.hpp"
#include "output/row_writer.hpp"
#include "run/method_choice.hpp"
#include "run/request.hpp"

namespace pe {


// The options of a table-pipeline run, as parsed.
struct TableBatch {
    OutputFormat format = OutputFormat::Table;
    TableHeading heading;               // columns, site, first date, number of dates
    std::shared_ptr<const LocalZone> zone;
    MethodKind method = MethodKind::Classic;
    std::string output;                 // table, CSV, JSON: the file, or "" for standard output
    std::string chart;                  // the SVG file of a chart, or "" for none
    std::string directory;              // classic: the result file's directory
    bool quiet = false;                 // classic: no console lines
    int jobs = 1;                       // threads searching the dates
    std::vector<RunSite> sites;         // several sites, each with the heading's columns and span; none for one
    long long stamp = 0;                // ics: DTSTAMP, seconds after 1970-01-01 00:00 UTC
    SkyOptions sky;                     // the accurate method's horizon, height and air
    int width = DefaultWidth;           // table: the widest line
    Layout layout = Layout::Long;       // csv, json: a row per event or per date
    Precision precision = Precision::Seconds;  // csv, json: seconds or milliseconds
    // The accurate method's geocentric nodes, shared with other runs (a
    // server's requests: MakeSharedSky), or null for a store of the run's own,
    // shared by its threads and sites.
    std::shared_ptr<NodeStore> nodes;
};

// RunTableBatch
//
// Runs the chosen method over the span and writes the chosen format, and
// the chart when one is asked for.
//
// Returned:
//   the exit status: 0; a run-time or I/O error's code (with its report on
//   standard error); 128 + the signal after SIGTERM or SIGHUP
//
// Notes:
//  1. The classic format (one planet, one phenomenon, a --tz zone) writes the
//     result file and the console lines as the walk does; the others write to
//     standard output, or to the output file as a whole at the end.
//  2. A chart is one more writer of the same run: its curves are the
//     heading's columns, and the run adds the Sun's rising, setting, dawn and
//     dusk for the shading, which the table does not show unless asked for.
//     The SVG is written whole at the end or not at all (a signal, an
//     error), as the output file is; a file that cannot be created is
//     reported before the search begins.
//  3. The dates are searched on `jobs` threads (RunTableOnThreads), with the
//     same output for every number.
//  4. With sites, the heading's site is replaced by each site in turn (its
//     name, coordinates, and its zone or the batch's), and their dates are
//     searched on the threads together (RunSitesOnThreads); the output is
//     the single-site runs' one after another, with the site named.
int RunTableBatch(TableBatch& batch);

// TableBatchOf
//
// The table-pipeline run of a checked request: the columns of the bodies and
// phenomena asked for (dawn and dusk for the Sun only), in the site's zone.
TableBatch TableBatchOf(const Request& request);

// The options of the writer of the batch's format (MakeFormatWriter): its
// layout, width and stamp.
WriterOptions WriterOptionsOf(const TableBatch& batch);

// ClipToTheCalendar
//
// The heading's number of dates cut at the calendar's end, 32767 December
// 31; returned: the number asked before.
long ClipToTheCalendar(TableHeading& heading);

// CalendarEndNote
//
// "the calendar ends on 31 December 32767: 2 of 7 dates written" (unit:
// dates, or lines), or "" when the clipped heading has every date asked.
std::string CalendarEndNote(const TableHeading& heading, long asked, const char* unit = "dates");

// WriteTableRun
//
// The search and the writers of a table-pipeline run, to streams: what
// RunTableBatch writes, for a front end that keeps the text itself.
//
// Given:
//   batch       the run; its format, output, chart, directory and quiet are
//               not looked at
//   table       the writer of the table (of the heading's columns), or null
//               for none
//   chart       the stream of the chart's SVG, or null for none
//   keepGoing   asked before every local date is written; it may throw to
//               end the run
// Returned:
//   batch       the heading's method and zone names filled in
//
// Notes:
//  1. Errors of the method (RunTimeError) and what keepGoing throws are
//     passed on; what was written to the streams by then is partial.
//  2. tableOut, when given, is the stream table writes to: a CSV or JSON
//     table alone is then formatted on the worker threads (a writer of the
//     batch's format per run of dates) and its bytes written to tableOut in
//     date order, the same bytes as table would write.
void WriteTableRun(TableBatch& batch, RowWriter* table, std::ostream* chart,
                   const std::function<bool()>& keepGoing = {}, std::ostream* tableOut = nullptr);

}  // namespace pe
