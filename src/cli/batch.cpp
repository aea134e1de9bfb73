// The batch run: the options of the command line instead of the dialog, no
// banner and no summary, exactly N result lines; or, for several bodies and
// phenomena, a named zone or another format, a run of the table pipeline.
#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "calendar/calendar.hpp"
#include "calendar/day_number.hpp"
#include "common/run_time_error.hpp"
#include "cli/batch.hpp"
#include "cli/numbers.hpp"
#include "run/walk.hpp"
#include "run/run_support.hpp"
#include "run/table_batch.hpp"
#include "platform/console.hpp"
#include "platform/io_error.hpp"
#include "platform/result_file.hpp"

namespace pe {

namespace {

constexpr int UsageStatus = 2;  // the command-line convention for a bad invocation
constexpr long DefaultDays = 365;
constexpr unsigned MaxJobs = 1024;
// A chart keeps its rows until the page is drawn: a century is some 70 MB of
// rows for every planet and phenomenon, and more dates than that would not
// show on one page anyway.
constexpr long MaxChartDays = 36600;

constexpr const char* Usage =
    "usage: planet-events                      (the interactive program)\n"
    "       planet-events --planet P --event E [options]\n"
    "\n"
    "  --planet P       1-7 or a name: mercur|mercury, venus, marte|mars, jupiter,\n"
    "                   saturn, uranus, neptun|neptune; soare|sun; a comma-separated\n"
    "                   list, or all (Mercury to Neptune); luna|moon (--method accurate)\n"
    "  --event E        1-3 or rasarit|rise, apus|set, meridian|transit; for the Sun\n"
    "                   also zori|dawn, amurg|dusk (its centre 18 degrees below the\n"
    "                   horizon); a comma-separated list, or all\n"
    "  --start DATE     first date, YYYY-MM-DD, years -32768 to 32767 (negative years:\n"
    "                   --start=-0500-03-01), Julian calendar before 1582-10-15;\n"
    "                   default today in the site's zone\n"
    "  --days N         number of dates, one result line or row each (default 365;\n"
    "                   with --chart the rest of the start date's year, see below)\n"
    "  --latitude DEG   degrees, north positive, -90 to 90 (default 44.4139, Bucharest)\n"
    "  --longitude H    hours, east positive, -12 to 12 (default 1.7397541, Bucharest)\n"
    "  --method M       classic (default: the program's own method, good to about a\n"
    "                   minute) or accurate (ERFA's ephemerides, to the second; the\n"
    "                   years 1000 to 3000; the Moon)\n"
    "  --zone H         whole hours east of Greenwich, -12 to 14 (default 2)\n"
    "  --tz NAME        a zone of the tz database (Europe/Bucharest, Asia/Kolkata, ...):\n"
    "                   daylight saving and the zone's history; not with --zone\n"
    "  --format F       classic (default: the result file and lines, one planet and one\n"
    "                   phenomenon), table, csv or json (JSON Lines)\n"
    "  --output FILE    table, csv, json: write FILE whole at the end (default standard output)\n"
    "  --chart FILE     also draw the span as an SVG chart (A4 landscape): dates down the\n"
    "                   page, the local clock from noon to noon across, day, twilight and\n"
    "                   night shaded, one curve per planet and phenomenon; written whole at\n"
    "                   the end. Alone it writes no table and no result file; with --format\n"
    "                   table, csv or json the same run writes the table too\n"
    "  --dir DIR        classic: directory of the result file (default the current one)\n"
    "  --jobs N         threads searching the dates (default the number of\n"
    "                   processors); the output is the same for every N\n"
    "  --quiet          classic: no result lines on the console\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "The result file is raspl.dat (rising), appl.dat (setting) or tmpl.dat (transit);\n"
    "times are local legal time (UT + the zone's offset at the event).\n"
    "CSV columns: date,body,event,local_time,utc_offset,ut,state. local_time is\n"
    "HH:MM:SS, the UT second plus the offset; the classic method is good to about a\n"
    "minute for Mercury to Saturn and the Sun and a few minutes for Uranus and Neptune,\n"
    "the accurate method to a few seconds (the README's tables). state is\n"
    "event, up (above the horizon circle all day), down (below it all day) or none.\n"
    "A chart without --days spans the year of its start: without --start the whole\n"
    "current year, 1 January to 31 December; with --start from that date to 31 December.\n";

struct BadOption {
    std::string message;
    bool usage = true;  // followed by the usage text; a combination refused says its one line alone
};

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

long ParseWhole(std::string_view option, const std::string& value, long low, long high,
                const char* expected)
{
    if (!IsIntegerText(value) || value.size() > 12) throw BadOption{std::string(option) + ": " + expected};
    const long v = std::stol(value);
    if (v < low || v > high) throw BadOption{std::string(option) + ": " + expected};
    return v;
}

Real48 ParseRealOption(std::string_view option, const std::string& value, long double low, long double high,
                       const char* range)
{
    const std::string expected = std::string(option) + ": expected " + range + ", got '" + value + "'";
    if (!IsRealText(value)) throw BadOption{expected};
    Real48 parsed;
    try {
        parsed = ParseReal(value);
    } catch (const RunTimeError&) {
        throw BadOption{expected};
    }
    const long double v = parsed;
    if (!(v >= low && v <= high)) throw BadOption{expected};
    return parsed;
}

std::vector<std::string> Items(const std::string& value)
{
    std::vector<std::string> items;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = value.find(',', begin);
        items.push_back(Lower(value.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin)));
        if (comma == std::string::npos) return items;
        begin = comma + 1;
    }
}

template <typename T>
void AddOnce(std::vector<T>& list, T item)
{
    for (const T& x : list)
        if (x == item) return;
    list.push_back(item);
}

std::vector<Body> ParseBodies(const std::string& value)
{
    static constexpr const char* names[][2] = {{"mercur", "mercury"}, {"venus", "venus"},
                                               {"marte", "mars"},     {"jupiter", "jupiter"},
                                               {"saturn", "saturn"},  {"uranus", "uranus"},
                                               {"neptun", "neptune"}};
    std::vector<Body> bodies;
    for (const std::string& v : Items(value)) {
        if (v == "all") {
            for (int i = 1; i <= 7; ++i) AddOnce(bodies, static_cast<Body>(i));
            continue;
        }
        if (v == "soare" || v == "sun") {
            AddOnce(bodies, Body::Sun);
            continue;
        }
        if (v == "luna" || v == "moon") {
            AddOnce(bodies, Body::Moon);
            continue;
        }
        bool known = false;
        for (int i = 0; i < 7 && !known; ++i)
            if (v == names[i][0] || v == names[i][1] || v == std::to_string(i + 1)) {
                AddOnce(bodies, static_cast<Body>(i + 1));
                known = true;
            }
        if (!known)
            throw BadOption{"--planet: expected 1-7, a planet's name, sun, moon or all, got '" + value + "'"};
    }
    return bodies;
}

std::vector<Phenomenon> ParseEvents(const std::string& value)
{
    static constexpr struct {
        const char* names[3];
        Phenomenon event;
    } words[] = {{{"1", "rasarit", "rise"}, Phenomenon::Rise},
                 {{"2", "apus", "set"}, Phenomenon::Set},
                 {{"3", "meridian", "transit"}, Phenomenon::Transit},
                 {{"zori", "dawn", "dawn"}, Phenomenon::Dawn},
                 {{"amurg", "dusk", "dusk"}, Phenomenon::Dusk}};
    std::vector<Phenomenon> events;
    for (const std::string& v : Items(value)) {
        if (v == "all") {
            // In the order of the day: dawn and dusk only apply to the Sun.
            for (Phenomenon e : {Phenomenon::Dawn, Phenomenon::Rise, Phenomenon::Transit, Phenomenon::Set,
                                 Phenomenon::Dusk})
                AddOnce(events, e);
            continue;
        }
        bool known = false;
        for (const auto& w : words)
            if (!known && (v == w.names[0] || v == w.names[1] || v == w.names[2])) {
                AddOnce(events, w.event);
                known = true;
            }
        if (!known)
            throw BadOption{"--event: expected 1-3, rasarit|rise, apus|set, meridian|transit, dawn, dusk or all, "
                            "got '" + value + "'"};
    }
    return events;
}

CivilDate ParseStart(const std::string& value)
{
    const BadOption bad{"--start: expected an existing date YYYY-MM-DD, got '" + value + "'"};
    // [-]Y..Y-MM-DD: split at the last two dashes.
    const std::size_t second = value.rfind('-');
    const std::size_t first = second == std::string::npos || second == 0 ? std::string::npos
                                                                          : value.rfind('-', second - 1);
    if (first == std::string::npos || first == 0) throw bad;
    const std::string year = value.substr(0, first);
    const std::string month = value.substr(first + 1, second - first - 1);
    const std::string day = value.substr(second + 1);
    for (const std::string* part : {&month, &day})
        if (part->empty() || part->size() > 2 || !IsIntegerText(*part) || (*part)[0] == '+' ||
            (*part)[0] == '-')
            throw bad;
    if (!IsIntegerText(year) || year[0] == '+' || year.size() > 6) throw bad;
    const long y = std::stol(year);
    if (y < SHRT_MIN || y > SHRT_MAX) throw bad;
    const CivilDate date{static_cast<Int16>(std::stoi(day)), static_cast<Int16>(std::stoi(month)),
                         static_cast<Int16>(y)};
    if (!IsCalendarDate(date)) throw bad;
    return date;
}

// Today in the site's zone: the tz zone's, or UT plus the fixed zone.
CivilDate Today(const LocalZone& zone)
{
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    constexpr DayNumber unixEpochDay = 2440588;
    const UtInstant ut = UtInstantOfSeconds(unixEpochDay, now.time_since_epoch().count());
    return CivilDateOfDayNumber(LocalInstantOf(ut, zone.OffsetAt(ut)).day);
}

int DefaultJobs()
{
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : static_cast<int>(std::min(processors, MaxJobs));
}

struct BatchOptions {
    RunSettings settings;
    long days = DefaultDays;
    std::string directory;
    int jobs = DefaultJobs();
    MethodKind method = MethodKind::Classic;
    bool quiet = false;
    bool help = false;
    bool version = false;
    // The table pipeline.
    std::vector<Body> bodies;
    std::vector<Phenomenon> events;
    std::unique_ptr<LocalZone> tz;  // --tz
    OutputFormat format = OutputFormat::Classic;
    std::string output;
    std::string chart;  // --chart
    bool dirGiven = false;
    CivilDate start;
    // Whether the run goes through the table pipeline (any format or method
    // but the classic with a fixed zone, which stays the walk of the dialog).
    bool Pipeline() const
    {
        return format != OutputFormat::Classic || tz != nullptr || method != MethodKind::Classic;
    }
};

OutputFormat ParseFormat(const std::string& value)
{
    const std::string v = Lower(value);
    if (v == "classic") return OutputFormat::Classic;
    if (v == "table") return OutputFormat::Table;
    if (v == "csv") return OutputFormat::Csv;
    if (v == "json") return OutputFormat::Json;
    throw BadOption{"--format: expected classic, table, csv or json, got '" + value + "'"};
}

MethodKind ParseMethod(const std::string& value)
{
    const std::string v = Lower(value);
    if (v == "classic") return MethodKind::Classic;
    if (v == "accurate") return MethodKind::Accurate;
    throw BadOption{"--method: expected classic or accurate, got '" + value + "'"};
}

BatchOptions ParseOptions(const std::vector<std::string>& args)
{
    enum : int { Planet = 1000, Event, Start, Days, Latitude, Longitude, Zone, Dir, Quiet, Help, Version, Tz,
                 Format, Output, Jobs, Chart, Method };
    static const option longOptions[] = {
        {"planet", required_argument, nullptr, Planet},     {"event", required_argument, nullptr, Event},
        {"start", required_argument, nullptr, Start},       {"days", required_argument, nullptr, Days},
        {"latitude", required_argument, nullptr, Latitude}, {"longitude", required_argument, nullptr, Longitude},
        {"zone", required_argument, nullptr, Zone},         {"dir", required_argument, nullptr, Dir},
        {"quiet", no_argument, nullptr, Quiet},             {"help", no_argument, nullptr, Help},
        {"version", no_argument, nullptr, Version},         {"tz", required_argument, nullptr, Tz},
        {"format", required_argument, nullptr, Format},     {"output", required_argument, nullptr, Output},
        {"jobs", required_argument, nullptr, Jobs},
        {"chart", required_argument, nullptr, Chart},       {"method", required_argument, nullptr, Method},
        {nullptr, 0, nullptr, 0}};

    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.emplace_back("planet-events");
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    BatchOptions o;
    o.settings.site.latitude = 44.4139L;
    o.settings.site.longitude = 1.7397541L;
    o.settings.site.timeZone = 2;
    bool startGiven = false, zoneGiven = false, tzGiven = false, outputGiven = false, formatGiven = false,
         daysGiven = false;
    std::string eventText;

    optind = 0;  // a fresh scan for every call
    opterr = 1;  // getopt names an unknown option or a missing value itself
    const int argc = static_cast<int>(storage.size());
    for (;;) {
        const int c = getopt_long(argc, argv.data(), "", longOptions, nullptr);
        if (c == -1) break;
        const std::string value = optarg != nullptr ? optarg : "";
        switch (c) {
        case Planet: o.bodies = ParseBodies(value); break;
        case Event:
            o.events = ParseEvents(value);
            eventText = value;
            break;
        case Start:
            o.start = ParseStart(value);
            startGiven = true;
            break;
        case Days:
            o.days = ParseWhole("--days", value, 1, LONG_MAX / 2, "expected a number of days, 1 or more");
            daysGiven = true;
            break;
        case Latitude:
            o.settings.site.latitude =
                ParseRealOption("--latitude", value, MinLatitude, MaxLatitude, "degrees from -90 to 90");
            break;
        case Longitude:
            o.settings.site.longitude =
                ParseRealOption("--longitude", value, MinLongitude, MaxLongitude, "hours from -12 to 12");
            break;
        case Zone:
            o.settings.site.timeZone = static_cast<Int16>(
                ParseWhole("--zone", value, MinTimeZone, MaxTimeZone, "expected whole hours from -12 to 14"));
            zoneGiven = true;
            break;
        case Tz:
            o.tz = LoadTzZone(value);
            if (!o.tz) throw BadOption{"--tz: no zone '" + value + "' in the tz database", false};
            tzGiven = true;
            break;
        case Format:
            o.format = ParseFormat(value);
            formatGiven = true;
            break;
        case Method: o.method = ParseMethod(value); break;
        case Chart:
            if (value.empty()) throw BadOption{"--chart: expected a file name"};
            o.chart = value;
            break;
        case Output:
            if (value.empty()) throw BadOption{"--output: expected a file name"};
            o.output = value;
            outputGiven = true;
            break;
        case Dir:
            if (value.empty()) throw BadOption{"--dir: expected a directory"};
            o.directory = value;
            o.dirGiven = true;
            break;
        case Jobs:
            o.jobs = static_cast<int>(
                ParseWhole("--jobs", value, 1, MaxJobs, "expected a number of threads, 1 to 1024"));
            break;
        case Quiet: o.quiet = true; break;
        case Help: o.help = true; break;
        case Version: o.version = true; break;
        default: throw BadOption{};  // getopt has written the message
        }
    }
    if (optind < argc) throw BadOption{std::string("unexpected argument '") + argv[optind] + "'"};
    if (o.help || o.version) return o;
    if (o.bodies.empty()) throw BadOption{"--planet: missing (1-7 or a planet's name)"};
    if (o.events.empty()) throw BadOption{"--event: missing (rise, set or transit)"};
    if (zoneGiven && tzGiven) throw BadOption{"--tz: not with --zone (one zone for the site)", false};
    const bool sun = std::find(o.bodies.begin(), o.bodies.end(), Body::Sun) != o.bodies.end();
    const bool moon = std::find(o.bodies.begin(), o.bodies.end(), Body::Moon) != o.bodies.end();
    if (moon && o.method == MethodKind::Classic)
        throw BadOption{"--planet moon: the Moon needs --method accurate (the classic method has no Moon)", false};
    bool askedTwilight = false;  // dawn or dusk named, not only implied by all
    for (const std::string& item : Items(eventText))
        askedTwilight = askedTwilight || item == "zori" || item == "dawn" || item == "amurg" || item == "dusk";
    if (askedTwilight && !sun) throw BadOption{"--event: dawn and dusk are the Sun's only (--planet sun)", false};
    if (!o.chart.empty()) {
        // A chart is a run of the table pipeline: the classic default does not apply.
        if (formatGiven && o.format == OutputFormat::Classic)
            throw BadOption{"--chart: not with --format classic (a chart goes with table, csv or json, or alone)",
                            false};
        if (!formatGiven) o.format = OutputFormat::NoTable;
        if (daysGiven && o.days > MaxChartDays)
            throw BadOption{"--chart: at most " + std::to_string(MaxChartDays) + " dates (a century) on one page",
                            false};
        if (o.format == OutputFormat::NoTable && outputGiven)
            throw BadOption{"--output: for the table of --format table, csv or json (--chart alone writes none)",
                            false};
    }
    if (o.format == OutputFormat::Classic) {
        const std::size_t planetEvents =
            static_cast<std::size_t>(std::count_if(o.events.begin(), o.events.end(), [](Phenomenon e) {
                return e != Phenomenon::Dawn && e != Phenomenon::Dusk;
            }));
        if (o.bodies.size() > 1 || sun || moon || planetEvents != 1 || askedTwilight)
            throw BadOption{"--format classic: one planet and one phenomenon; for several, the Sun or the Moon use "
                            "--format table, csv or json", false};
        if (outputGiven) throw BadOption{"--output: for --format table, csv or json (classic writes its result file)", false};
        o.settings.planet = PlanetIndexOf(o.bodies.front());
        o.settings.eventKind = static_cast<EventKind>(static_cast<int>(o.events.front()) + 1);
    } else if (o.dirGiven || o.quiet) {
        throw BadOption{std::string(o.dirGiven ? "--dir" : "--quiet") + ": for --format classic only", false};
    }
    if (!startGiven) {
        const FixedZone fixed(o.settings.site.timeZone * 3600);
        o.start = Today(o.tz ? *o.tz : static_cast<const LocalZone&>(fixed));
    }
    if (!o.chart.empty() && !daysGiven) {
        // A chart of the year: a start the user typed is kept, "today" is
        // taken as its year (a chart from today would cut off the months
        // already past, which an observer planning the year wants to see).
        if (!startGiven) o.start = CivilDate{1, 1, o.start.year};
        const CivilDate yearEnd{31, 12, o.start.year};
        o.days = static_cast<long>(DayNumberOfDate(yearEnd) - DayNumberOfDate(o.start) + 1);
    }
    const DayNumber firstDay = DayNumberOfDate(o.start);
    if (const auto problem = MethodRangeProblem(o.method, firstDay, firstDay + o.days - 1))
        throw BadOption{"--method accurate: " + *problem, false};
    o.settings.startDay = o.start.day;
    o.settings.startMonth = o.start.month;
    o.settings.startYear = o.start.year;
    return o;
}

// A run through the table pipeline: the columns of the bodies and phenomena
// asked for (dawn and dusk for the Sun only), in the site's zone.
int RunPipeline(BatchOptions& o)
{
    TableBatch batch;
    batch.format = o.format;
    for (Body body : o.bodies)
        for (Phenomenon event : o.events)
            if (body == Body::Sun || (event != Phenomenon::Dawn && event != Phenomenon::Dusk))
                batch.heading.columns.push_back(Column{body, event});
    batch.heading.latitude = o.settings.site.latitude;
    batch.heading.longitude = o.settings.site.longitude;
    batch.heading.firstDate = o.start;
    batch.heading.days = o.days;
    batch.method = o.method;
    batch.zone = o.tz ? std::move(o.tz) : std::make_unique<FixedZone>(o.settings.site.timeZone * 3600);
    batch.output = o.output;
    batch.chart = o.chart;
    batch.directory = o.directory;
    batch.quiet = o.quiet;
    batch.jobs = o.jobs;
    return RunTableBatch(batch);
}

}  // namespace

int RunBatch(const std::vector<std::string>& args)
{
    BatchOptions options;
    try {
        options = ParseOptions(args);
    } catch (const BadOption& bad) {
        if (!bad.message.empty()) std::fprintf(stderr, "planet-events: %s\n", bad.message.c_str());
        if (bad.usage) std::fputs(Usage, stderr);
        return UsageStatus;
    }
    if (options.help) {
        std::fputs(Usage, stdout);
        return std::fflush(stdout) == 0 ? 0 : IoWriteFailed;
    }
    if (options.version) {
        std::printf("planet-events %s\n", PE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : IoWriteFailed;
    }

    if (options.Pipeline()) return RunPipeline(options);

    Console console;
    InstallSignalHandlers();
    ResultFile file;
    ConsoleAndFileSink sink(console, &file, options.quiet);
    return RunGuarded(console, file, sink, [&]() -> int {
        file = ResultFile::Create(options.directory, ResultFileName(options.settings.eventKind));
        const long written = options.jobs == 1 ? Walk(options.settings, sink, [&](long lines) {
            ThrowOnTerminationSignal();
            return lines < options.days;
        })
                                               : WalkOnThreads(options.settings, options.days, options.jobs,
                                                               sink, ThrowOnTerminationSignal);
        sink.Settle();
        file.Close();
        console.Flush();
        // Only the end of the calendar stops the walk short of the days asked for.
        if (written < options.days)
            std::fprintf(stderr, "planet-events: the calendar ends on 31 December 32767: %ld of %ld lines written\n",
                         written, options.days);
        return 0;
    });
}

}  // namespace pe
