/*
 * Sends a checked request to the run that serves it: one night, a list of phenomena, the classic
 * walk, or the table pipeline. For the pipeline the request is first copied into a batch, whose
 * columns are the pairs of body and event that belong together. The walk runs its body under
 * RunGuarded, which turns run-time errors, I/O errors and termination signals into an exit status
 * after saving the lines already produced.
 */
#include <cstdio>
#include <stdexcept>

#include "classic/classic_method.hpp"
#include "common/event_names.hpp"
#include "platform/console.hpp"
#include "platform/result_file.hpp"
#include "run/request.hpp"
#include "run/run_support.hpp"
#include "run/table_batch.hpp"
#include "run/phenomena_run.hpp"
#include "run/tonight_run.hpp"
#include "run/walk.hpp"

namespace pe {

namespace {

// The walk of the dialog with the request's settings: exactly `days` lines.
int RunClassicWalk(const Request& r)
{
    Console console;
    InstallSignalHandlers();
    // Not yet created: the sink takes its address here, and the guarded body assigns the created
    // file to it, so a RunTimeError or IoError from creating it is reported like a later one.
    ResultFile file;
    ConsoleAndFileSink sink(console, &file, r.quiet);
    RunSettings settings = r.settings;
    settings.site = ClassicSiteOf(r.site);
    return RunGuarded(console, file, sink, [&]() -> int {
        file = ResultFile::Create(r.directory, ResultFileName(r.settings.eventKind));
        const long written = r.jobs == 1 ? Walk(settings, sink, [&](long lines) {
            ThrowOnTerminationSignal();
            return lines < r.days;
        })
                                         : WalkOnThreads(settings, r.days, r.jobs, sink, ThrowOnTerminationSignal);
        // Settle comes before Close: it flushes the file, then gives the console the held lines
        // that the file holds.
        sink.Settle();
        file.Close();
        console.Flush();
        // Only the end of the calendar stops the walk short of the days asked for.
        if (written < r.days)
            std::fprintf(stderr, "planet-events: the calendar ends on 31 December 32767: %ld of %ld lines written\n",
                         written, r.days);
        return 0;
    });
}

}  // namespace

TableBatch TableBatchOf(const Request& r)
{
    TableBatch batch;
    batch.format = r.format;
    // The phenomena of each body: one the method cannot do the checks have
    // refused (the method is asked), so none is dropped here.
    const auto method = MakeSearchMethod(r.method, r.site, r.sky);
    for (Body body : r.bodies)
        for (Phenomenon event : r.events) {
            // A pair that does not belong together is passed over in silence; only one that
            // belongs but that the method lacks throws.
            if (!BelongsTo(event, body)) continue;
            if (!method->Supports(body, event))
                throw std::invalid_argument("the " + std::string(method->Name()) + " method has no " +
                                            std::string(PhenomenonName(event)) + " of " +
                                            std::string(BodyName(body)));
            batch.heading.columns.push_back(Column{body, event});
        }
    batch.heading.latitude = r.site.latitude;
    batch.heading.longitude = r.site.longitude;
    batch.heading.siteName = r.siteName;
    batch.heading.firstDate = r.start;
    batch.heading.days = r.days;
    batch.method = r.method;
    // The batch must own the zone, as table requests take only its raw pointer, and without a tz
    // zone each call of Zone() makes a new one.
    batch.zone = r.Zone();
    batch.output = r.output;
    batch.chart = r.chart;
    batch.directory = r.directory;
    batch.quiet = r.quiet;
    batch.jobs = r.jobs;
    batch.sites = r.sites;
    batch.stamp = r.stamp;
    batch.sky = r.sky;
    batch.width = r.width;
    batch.layout = r.layout;
    batch.precision = r.precision;
    return batch;
}

int RunRequest(const Request& request)
{
    // Pipeline() does not look at `phenomena`, so that test has to come before it, or such a
    // request could end in the classic walk.
    if (request.tonight) return RunTonight(request);
    if (request.phenomena) return RunPhenomena(request);
    if (!request.Pipeline()) return RunClassicWalk(request);
    TableBatch batch = TableBatchOf(request);
    return RunTableBatch(batch);
}

}  // namespace pe
