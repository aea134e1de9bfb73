// The batch run: the options of the command line instead of the dialog, no
// banner and no summary, exactly N result lines.
#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "calendar/calendar.hpp"
#include "common/run_time_error.hpp"
#include "driver/driver.hpp"
#include "driver/run_support.hpp"
#include "platform/console.hpp"
#include "platform/io_error.hpp"
#include "platform/result_file.hpp"

namespace pe {

namespace {

constexpr int UsageStatus = 2;  // the command-line convention for a bad invocation
constexpr long DefaultDays = 365;
constexpr unsigned MaxJobs = 1024;

constexpr const char* Usage =
    "usage: planet-events                      (the interactive program)\n"
    "       planet-events --planet P --event E [options]\n"
    "\n"
    "  --planet P       1-7 or a name: mercur|mercury, venus, marte|mars, jupiter,\n"
    "                   saturn, uranus, neptun|neptune\n"
    "  --event E        1-3 or rasarit|rise, apus|set, meridian|transit\n"
    "  --start DATE     first date, YYYY-MM-DD (negative years: --start=-0500-03-01);\n"
    "                   default today\n"
    "  --days N         number of dates, one result line each (default 365)\n"
    "  --latitude DEG   degrees, north positive (default 44.4139, Bucharest)\n"
    "  --longitude H    hours, east positive (default 1.7397541, Bucharest)\n"
    "  --zone H         whole hours east of Greenwich, -12 to 14 (default 2)\n"
    "  --dir DIR        directory of the result file (default the current one)\n"
    "  --jobs N         threads searching the dates (default the number of\n"
    "                   processors); the result file is the same for every N\n"
    "  --quiet          no result lines on the console\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "The result file is raspl.dat (rising), appl.dat (setting) or tmpl.dat (transit);\n"
    "times are local legal time (UT + zone).\n";

// Thrown by the option parsers and caught in RunBatch, which prints the message and then the usage
// text. An empty message means that getopt has already written one.
struct BadOption {
    std::string message;
};

std::string Lower(std::string_view text)
{
    std::string out(text);
    // tolower is defined only for unsigned char values and EOF, so a negative char has to be cast
    // first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads a whole number in [low, high], both ends included; every refusal carries the same expected
// text.
long ParseWhole(std::string_view option, const std::string& value, long low, long high,
                const char* expected)
{
    // The text is checked before stol, which would otherwise accept trailing characters. Twelve
    // characters at most fit a 64-bit long, so too large a number meets the range test and not an
    // exception from stol.
    if (!IsIntegerText(value) || value.size() > 12) throw BadOption{std::string(option) + ": " + expected};
    const long v = std::stol(value);
    if (v < low || v > high) throw BadOption{std::string(option) + ": " + expected};
    return v;
}

// Turns a RunTimeError of ParseReal into a BadOption, so a number out of range ends with the usage
// text and status 2, like any other bad option.
Real48 ParseRealOption(std::string_view option, const std::string& value)
{
    const std::string expected = std::string(option) + ": expected a decimal number, got '" + value + "'";
    if (!IsRealText(value)) throw BadOption{expected};
    try {
        return ParseReal(value);
    } catch (const RunTimeError&) {
        throw BadOption{std::string(option) + ": '" + value + "' is too large"};
    }
}

// Row i holds the spellings of planet i + 1, so the rows must stay in PlanetIndex order: "Mars",
// "marte" and "3" all give 3.
PlanetIndex ParsePlanet(const std::string& value)
{
    static constexpr const char* names[][2] = {{"mercur", "mercury"}, {"venus", "venus"},
                                               {"marte", "mars"},     {"jupiter", "jupiter"},
                                               {"saturn", "saturn"},  {"uranus", "uranus"},
                                               {"neptun", "neptune"}};
    const std::string v = Lower(value);
    for (int i = 0; i < 7; ++i)
        if (v == names[i][0] || v == names[i][1] || v == std::to_string(i + 1))
            return static_cast<PlanetIndex>(i + 1);
    throw BadOption{"--planet: expected 1-7 or a planet's name, got '" + value + "'"};
}

// The rows must stay in the order of Rising, Setting and MeridianTransit, since the row number
// plus one is the result: "Set" gives 2.
EventKind ParseEvent(const std::string& value)
{
    static constexpr const char* names[][3] = {
        {"1", "rasarit", "rise"}, {"2", "apus", "set"}, {"3", "meridian", "transit"}};
    const std::string v = Lower(value);
    for (int i = 0; i < 3; ++i)
        if (v == names[i][0] || v == names[i][1] || v == names[i][2]) return static_cast<EventKind>(i + 1);
    throw BadOption{"--event: expected 1-3, rasarit|rise, apus|set or meridian|transit, got '" + value + "'"};
}

// Splitting from the right leaves a leading minus in the year: "-0500-03-01" has its last dashes
// at 5 and 8, which gives "-0500", "03" and "01".
CivilDate ParseStart(const std::string& value)
{
    const BadOption bad{"--start: expected an existing date YYYY-MM-DD, got '" + value + "'"};
    // [-]Y..Y-MM-DD: split at the last two dashes.
    const std::size_t second = value.rfind('-');
    // A last dash at position 0 is excluded because second - 1 would wrap round to npos and search
    // the whole text again.
    const std::size_t first = second == std::string::npos || second == 0 ? std::string::npos
                                                                          : value.rfind('-', second - 1);
    // With first at 0 the year would be empty, as in "-03-01"; this test also makes year[0] below
    // valid.
    if (first == std::string::npos || first == 0) throw bad;
    const std::string year = value.substr(0, first);
    const std::string month = value.substr(first + 1, second - first - 1);
    const std::string day = value.substr(second + 1);
    // A sign is refused here because stoi would take it, and two characters at most keep the
    // values within Int16.
    for (const std::string* part : {&month, &day})
        if (part->empty() || part->size() > 2 || !IsIntegerText(*part) || (*part)[0] == '+' ||
            (*part)[0] == '-')
            throw bad;
    // Six characters leave room for "-32768", the lowest Int16; a longer year is refused before
    // stol sees it.
    if (!IsIntegerText(year) || year[0] == '+' || year.size() > 6) throw bad;
    const long y = std::stol(year);
    // The range is tested on the long, since the cast to Int16 below would change a year such as
    // 40000 without notice.
    if (y < SHRT_MIN || y > SHRT_MAX) throw bad;
    const CivilDate date{static_cast<Int16>(std::stoi(day)), static_cast<Int16>(std::stoi(month)),
                         static_cast<Int16>(y)};
    if (!IsCalendarDate(date)) throw bad;
    return date;
}

// The date comes from the machine's own time zone, not from --zone. tm_mon counts from 0 and
// tm_year from 1900, hence the additions.
CivilDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {static_cast<Int16>(local.tm_mday), static_cast<Int16>(local.tm_mon + 1),
            static_cast<Int16>(local.tm_year + 1900)};
}

int DefaultJobs()
{
    const unsigned processors = std::thread::hardware_concurrency();
    // hardware_concurrency gives 0 when the number is not known; one job is used then, as --jobs
    // accepts nothing below 1.
    return processors == 0 ? 1 : static_cast<int>(std::min(processors, MaxJobs));
}

struct BatchOptions {
    RunSettings settings;
    long days = DefaultDays;
    std::string directory;
    int jobs = DefaultJobs();
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Starts from the defaults and lets each option overwrite its field, so the last of a repeated
// option counts. Any bad option throws BadOption, even when --help is also given.
BatchOptions ParseOptions(const std::vector<std::string>& args)
{
    enum : int {
        // Starting at 1000 keeps these values clear of the character codes getopt_long returns,
        // such as '?' for an unknown option, which has to reach the default case.
        Planet = 1000, Event, Start, Days, Latitude, Longitude, Zone, Dir, Quiet, Help, Version, Jobs
    };
    static const option longOptions[] = {
        {"planet", required_argument, nullptr, Planet},     {"event", required_argument, nullptr, Event},
        {"start", required_argument, nullptr, Start},       {"days", required_argument, nullptr, Days},
        {"latitude", required_argument, nullptr, Latitude}, {"longitude", required_argument, nullptr, Longitude},
        {"zone", required_argument, nullptr, Zone},         {"dir", required_argument, nullptr, Dir},
        {"quiet", no_argument, nullptr, Quiet},             {"help", no_argument, nullptr, Help},
        {"version", no_argument, nullptr, Version},         {"jobs", required_argument, nullptr, Jobs},
        {nullptr, 0, nullptr, 0}};

    // getopt_long wants a writable argv with the program's name first and may reorder its
    // pointers, so it gets copies and args stays unchanged. The pointers lead into storage, which
    // must not grow or go away once argv is filled.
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
    const CivilDate today = Today();
    CivilDate start = today;

    optind = 0;  // a fresh scan for every call
    opterr = 1;  // getopt names an unknown option or a missing value itself
    const int argc = static_cast<int>(storage.size());
    for (;;) {
        const int c = getopt_long(argc, argv.data(), "", longOptions, nullptr);
        if (c == -1) break;
        // optarg is null for options without a value, and a std::string must not be built from
        // null.
        const std::string value = optarg != nullptr ? optarg : "";
        switch (c) {
        case Planet: o.settings.planet = ParsePlanet(value); break;
        case Event: o.settings.eventKind = ParseEvent(value); break;
        case Start: start = ParseStart(value); break;
        case Days:
            // Halving LONG_MAX leaves room for adding to the count, but with a 64-bit long the 12
            // characters of ParseWhole set the nearer limit, 999999999999.
            o.days = ParseWhole("--days", value, 1, LONG_MAX / 2, "expected a number of days, 1 or more");
            break;
        case Latitude: o.settings.site.latitude = ParseRealOption("--latitude", value); break;
        case Longitude: o.settings.site.longitude = ParseRealOption("--longitude", value); break;
        case Zone:
            o.settings.site.timeZone = static_cast<Int16>(
                ParseWhole("--zone", value, MinTimeZone, MaxTimeZone, "expected whole hours from -12 to 14"));
            break;
        case Dir:
            if (value.empty()) throw BadOption{"--dir: expected a directory"};
            o.directory = value;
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
    // GNU getopt moves arguments that are not options to the end, so after the scan optind stands
    // at the first of them, wherever it was typed.
    if (optind < argc) throw BadOption{std::string("unexpected argument '") + argv[optind] + "'"};
    // Returns before the two required options are tested, so --help and --version work alone.
    if (o.help || o.version) return o;
    // 0 is the default in RunSettings and no parser returns it, so it marks an option that was not
    // given; the event below works alike.
    if (o.settings.planet == 0) throw BadOption{"--planet: missing (1-7 or a planet's name)"};
    if (o.settings.eventKind == 0) throw BadOption{"--event: missing (rise, set or transit)"};
    o.settings.startDay = start.day;
    o.settings.startMonth = start.month;
    o.settings.startYear = start.year;
    return o;
}

}  // namespace

// Returns the exit status of the process. Usage errors, --help and --version return before the
// console, the signal handlers and the result file are set up, so they leave no file behind.
int RunBatch(const std::vector<std::string>& args)
{
    BatchOptions options;
    try {
        options = ParseOptions(args);
    } catch (const BadOption& bad) {
        if (!bad.message.empty()) std::fprintf(stderr, "planet-events: %s\n", bad.message.c_str());
        std::fputs(Usage, stderr);
        return UsageStatus;
    }
    if (options.help) {
        std::fputs(Usage, stdout);
        // Output to a pipe or file is buffered, so a failed write may show only at the flush; the
        // status then reports it.
        return std::fflush(stdout) == 0 ? 0 : IoWriteFailed;
    }
    if (options.version) {
        std::printf("planet-events %s\n", PE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : IoWriteFailed;
    }

    Console console;
    InstallSignalHandlers();
    // Declared outside the lambda because RunGuarded takes the same object, but created inside it,
    // so that an exception from Create is raised within the guarded call.
    ResultFile file;
    return RunGuarded(console, file, [&]() -> int {
        file = ResultFile::Create(options.directory, ResultFileName(options.settings.eventKind));
        ConsoleAndFileSink sink(console, &file, options.quiet);
        if (options.jobs == 1) {
            // The signal check comes first in the callback, so a termination signal ends the walk
            // by exception even when the count has been reached. Otherwise the walk goes on while
            // the count passed in is below options.days.
            Walk(options.settings, sink, [&](long written) {
                ThrowOnTerminationSignal();
                return written < options.days;
            });
        } else {
            // The number of dates goes in as an argument here, and the signal check is passed by
            // itself, since no callback counts the lines.
            WalkOnThreads(options.settings, options.days, options.jobs, sink, ThrowOnTerminationSignal);
        }
        // Closing and flushing stay inside the lambda, so an exception from either is raised under
        // RunGuarded and 0 is returned only when both have come back.
        file.Close();
        console.Flush();
        return 0;
    });
}

}  // namespace pe
