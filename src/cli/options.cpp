#include "cli/options.hpp"

#include <getopt.h>

#include <climits>

#include "cli/bad_option.hpp"
#include "cli/values.hpp"
#include "run/run_support.hpp"

namespace pe {

namespace {

std::string FileName(const char* option, const std::string& value, const char* what)
{
    if (value.empty()) throw BadOption{std::string(option) + ": expected " + what};
    return value;
}

// One row per option; a new option is a new row here, a field of the
// request, and its line in the help text.
const std::vector<OptionRow> Rows = {
    {"planet", true, [](ParsedOptions& o, const std::string& v) { o.request.bodies = ParseBodies(v); }},
    {"event", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.events = ParseEvents(v);
         o.eventText = v;
     }},
    {"start", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.start = ParseStart(v);
         o.startGiven = true;
     }},
    {"days", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.days = ParseWhole("--days", v, 1, LONG_MAX / 2, "expected a number of days, 1 or more");
         o.daysGiven = true;
     }},
    {"latitude", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.settings.site.latitude =
             ParseRealOption("--latitude", v, MinLatitude, MaxLatitude, "degrees from -90 to 90");
     }},
    {"longitude", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.settings.site.longitude =
             ParseRealOption("--longitude", v, MinLongitude, MaxLongitude, "hours from -12 to 12");
     }},
    {"method", true, [](ParsedOptions& o, const std::string& v) { o.request.method = ParseMethod(v); }},
    {"zone", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.settings.site.timeZone = static_cast<Int16>(
             ParseWhole("--zone", v, MinTimeZone, MaxTimeZone, "expected whole hours from -12 to 14"));
         o.zoneGiven = true;
     }},
    {"tz", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.tz = LoadTzZone(v);
         if (!o.request.tz) throw BadOption{"--tz: no zone '" + v + "' in the tz database", false};
         o.tzGiven = true;
     }},
    {"format", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.format = ParseFormat(v);
         o.formatGiven = true;
     }},
    {"output", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.output = FileName("--output", v, "a file name");
         o.outputGiven = true;
     }},
    {"chart", true,
     [](ParsedOptions& o, const std::string& v) { o.request.chart = FileName("--chart", v, "a file name"); }},
    {"dir", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.directory = FileName("--dir", v, "a directory");
         o.dirGiven = true;
     }},
    {"jobs", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.jobs = static_cast<int>(ParseWhole("--jobs", v, 1, MaxJobs, "expected a number of threads, 1 to 1024"));
     }},
    {"delta-t", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.deltaTSeconds =
             ParseDecimalOption("--delta-t", v, -100000.0, 100000.0, "seconds of TT - UT, -100000 to 100000");
     }},
    {"quiet", false, [](ParsedOptions& o, const std::string&) { o.request.quiet = true; }},
    {"help", false, [](ParsedOptions& o, const std::string&) { o.help = true; }},
    {"version", false, [](ParsedOptions& o, const std::string&) { o.version = true; }},
};

}  // namespace

const std::vector<OptionRow>& OptionTable() { return Rows; }

const OptionRow* FindOption(std::string_view name)
{
    for (const OptionRow& row : Rows)
        if (name == row.name) return &row;
    return nullptr;
}

ParsedOptions ParseOptions(const std::vector<std::string>& args)
{
    std::vector<option> longOptions;
    for (std::size_t i = 0; i < Rows.size(); ++i)
        longOptions.push_back(
            {Rows[i].name, Rows[i].takesValue ? required_argument : no_argument, nullptr, static_cast<int>(1000 + i)});
    longOptions.push_back({nullptr, 0, nullptr, 0});

    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.emplace_back("planet-events");
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);

    ParsedOptions o;
    o.request.settings.site.latitude = 44.4139L;
    o.request.settings.site.longitude = 1.7397541L;
    o.request.settings.site.timeZone = 2;
    o.request.jobs = DefaultJobs();

    optind = 0;  // a fresh scan for every call
    opterr = 1;  // getopt names an unknown option or a missing value itself
    const int argc = static_cast<int>(storage.size());
    for (;;) {
        const int c = getopt_long(argc, argv.data(), "", longOptions.data(), nullptr);
        if (c == -1) break;
        const std::size_t row = static_cast<std::size_t>(c - 1000);
        if (c < 1000 || row >= Rows.size()) throw BadOption{};  // getopt has written the message
        Rows[row].apply(o, optarg != nullptr ? optarg : "");
    }
    if (optind < argc) throw BadOption{std::string("unexpected argument '") + argv[optind] + "'"};
    return o;
}

}  // namespace pe
