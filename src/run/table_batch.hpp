// Batch runs through the table pipeline: search method -> local dating ->
// the writer of the chosen format.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dating/local_zone.hpp"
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
    int width = DefaultWidth;           // table: the widest line
    Layout layout = Layout::Long;       // csv, json: a row per event or per date
    std::optional<double> deltaTSeconds;  // accurate: Delta T fixed for the run (--delta-t)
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
int RunTableBatch(TableBatch& batch);

}  // namespace pe
