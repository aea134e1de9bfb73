#include "cli/options.hpp"

#include <climits>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "calendar/day_number.hpp"
#include "cli/bad_option.hpp"
#include "cli/sites_file.hpp"
#include "cli/site.hpp"
#include "cli/values.hpp"
#include "gazetteer/gazetteer.hpp"
#include "run/run_support.hpp"

namespace pe {

namespace {

std::string FileName(const char* option, const std::string& value, const char* what)
{
    if (value.empty()) throw BadOption{std::string(option) + ": expected " + what};
    return value;
}

// The rows of --sites FILE ("-" standard input), read whole and checked
// before anything is written.
std::vector<SiteRow> ReadSites(const std::string& file)
{
    std::string text;
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw BadOption{"--sites: cannot read '" + file + "'", false};
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    try {
        return ParseSitesFile(text, file);
    } catch (const SitesFileError& e) {
        throw BadOption{e.message, false};
    }
}

std::string PlaceText(const char* option, const std::string& value)
{
    if (FoldName(value.substr(0, value.find(','))).empty())
        throw BadOption{std::string(option) + ": expected a place's name (Cluj-Napoca, \"Paris, FR\")"};
    return value;
}

// The table's width: a date, its offset and one column need 27 characters;
// below 40 the headings would be cut to nothing.
constexpr long MinWidth = 40;
constexpr long MaxWidth = 1000;

// One row per option; a new option is a new row here, a field of the
// request, and its line in the help text.
// The one option whose value is optional.
constexpr std::string_view TonightOption = "tonight";
// --phenomena [LIST]: the list is optional too.
constexpr std::string_view PhenomenaOption = "phenomena";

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
         // One range for every value: at most the calendar's whole length,
         // the dates from 1 January -32768 to 31 December 32767.
         static const long calendarDays = static_cast<long>(DayNumberOfDate(CivilDate{31, 12, 32767}) -
                                                            DayNumberOfDate(CivilDate{1, 1, -32768}) + 1);
         static const std::string expected = "expected a number of days from 1 to " + std::to_string(calendarDays);
         o.request.days = ParseWhole("--days", v, 1, calendarDays, expected.c_str());
         o.daysGiven = true;
     }},
    {"end", true, [](ParsedOptions& o, const std::string& v) { o.end = ParseDate("--end", v); }},
    {"place", true, [](ParsedOptions& o, const std::string& v) { o.place = PlaceText("--place", v); }},
    {"find-place", true, [](ParsedOptions& o, const std::string& v) { o.findPlace = PlaceText("--find-place", v); }},
    {"lat", true, [](ParsedOptions& o, const std::string& v) { o.lat = ParseDegrees("--lat", Axis::Latitude, v); }},
    {"lon", true, [](ParsedOptions& o, const std::string& v) { o.lon = ParseDegrees("--lon", Axis::Longitude, v); }},
    {"latitude", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.settings.site.latitude =
             ParseRealOption("--latitude", v, MinLatitude, MaxLatitude, "degrees from -90 to 90");
         o.latitudeGiven = true;
     }},
    {"longitude", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.settings.site.longitude =
             ParseRealOption("--longitude", v, MinLongitude, MaxLongitude, "hours from -12 to 12");
         o.longitudeGiven = true;
     }},
    {"method", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.method = ParseMethod(v);
         o.methodGiven = true;
     }},
    {"zone", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.settings.site.timeZone = static_cast<Int16>(
             ParseWhole("--zone", v, MinTimeZone, MaxTimeZone, "expected whole hours from -12 to 14"));
         o.zoneGiven = true;
     }},
    {"tz", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.tz = LoadTzZone(v);
         if (!o.request.tz) {
             const auto problem = TzNameProblem(v);
             if (problem && *problem != "no such zone in the tz database")
                 throw BadOption{"--tz: '" + v + "': " + *problem, false};
             throw BadOption{"--tz: no zone '" + v + "' in the tz database", false};
         }
         o.tzGiven = true;
     }},
    {"format", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.format = ParseFormat(v);
         o.formatGiven = true;
     }},
    {"width", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.width = static_cast<int>(ParseWhole("--width", v, MinWidth, MaxWidth, "expected characters, 40 to 1000"));
         o.widthGiven = true;
     }},
    {"layout", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.layout = ParseLayout(v);
         o.layoutGiven = true;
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
    {"sites", true,
     [](ParsedOptions& o, const std::string& v) {
         o.sitesFile = FileName("--sites", v, "a file name, or - for standard input");
         o.siteRows = ReadSites(o.sitesFile);
         o.sitesGiven = true;
     }},
    {"jobs", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.jobs = static_cast<int>(ParseWhole("--jobs", v, 1, MaxJobs, "expected a number of threads, 1 to 1024"));
     }},
    {"delta-t", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.sky.deltaTSeconds =
             ParseDecimalOption("--delta-t", v, -100000.0, 100000.0, "seconds of TT - UT, -100000 to 100000");
     }},
    {"horizon", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.sky.horizonDegrees = ParseDegreesOption("--horizon", v, -10, 80, "degrees from -10 to 80");
         o.skyGiven = true;
     }},
    {"elevation", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.sky.elevationMetres = ParseDegreesOption("--elevation", v, 0, 9000, "metres from 0 to 9000");
         o.skyGiven = true;
     }},
    {"pressure", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.sky.pressureHpa = ParseDegreesOption("--pressure", v, 300, 1100, "hPa from 300 to 1100");
         o.skyGiven = true;
     }},
    {"temperature", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.sky.temperatureCelsius =
             ParseDegreesOption("--temperature", v, -80, 60, "degrees Celsius from -80 to 60");
         o.skyGiven = true;
     }},
    {"tonight", false, [](ParsedOptions& o, const std::string&) { o.request.tonight = true; }},
    {"min-altitude", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.minAltitude = ParseDegreesOption("--min-altitude", v, 0, 80, "degrees from 0 to 80");
         o.windowGiven = true;
     }},
    {"sun-altitude", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.sunAltitude = ParseDegreesOption("--sun-altitude", v, -18, 0, "degrees from -18 to 0");
         o.windowGiven = true;
     }},
    {"phenomena", false, [](ParsedOptions& o, const std::string& v) {
         o.request.phenomena = true;
         o.request.listed = ParseListed(v);
     }},
    {"year", true,
     [](ParsedOptions& o, const std::string& v) {
         o.year = static_cast<int>(ParseWhole("--year", v, -32768, 32767, "expected a year from -32768 to 32767"));
     }},
    {"max-separation", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.maxSeparation = ParseDegreesOption("--max-separation", v, 0, 180, "degrees from 0 to 180");
         o.separationGiven = true;
     }},
    {"quiet", false, [](ParsedOptions& o, const std::string&) { o.request.quiet = true; }},
    {"help", false, [](ParsedOptions& o, const std::string&) { o.help = true; }},
    {"version", false, [](ParsedOptions& o, const std::string&) { o.version = true; }},
};

// " (did you mean --planet?)" for a name a typing error or two from an
// option's, or one that begins an option's; "" when none is close.
std::string CloseOption(const std::string& name)
{
    const OptionRow* closest = nullptr;
    std::size_t least = 3;  // at most two errors
    for (const OptionRow& row : Rows) {
        const std::string option = row.name;
        // The beginning of a name first ("--lati" is --latitude cut short), then the typing errors.
        const std::size_t errors =
            option.compare(0, name.size(), name) == 0 ? 0 : TypingErrors(name, option, 2);
        if (errors < least) {
            least = errors;
            closest = &row;
        }
    }
    return closest ? std::string(" (did you mean --") + closest->name + "?)" : std::string();
}

}  // namespace

const std::vector<OptionRow>& OptionTable() { return Rows; }

const OptionRow* FindOption(std::string_view name)
{
    for (const OptionRow& row : Rows)
        if (name == row.name) return &row;
    return nullptr;
}

ParsedOptions DefaultOptions()
{
    ParsedOptions o;
    o.request.settings.site.latitude = 44.4139L;
    o.request.settings.site.longitude = 1.7397541L;
    o.request.settings.site.timeZone = 2;
    o.request.jobs = DefaultJobs();
    return o;
}

ParsedOptions ParseOptions(const std::vector<std::string>& args)
{
    ParsedOptions o = DefaultOptions();

    // Names are taken whole: an abbreviation would make --lat the classic
    // --latitude today and an error once another option begins the same.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            if (i + 1 < args.size()) throw BadOption{"unexpected argument '" + args[i + 1] + "'"};
            break;
        }
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            if (arg.size() > 1 && arg[0] == '-')
                throw BadOption{"unknown option '" + arg + "' (the options are long ones: --planet, --event, ...)"};
            throw BadOption{"unexpected argument '" + arg + "'"};
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRow* row = FindOption(name);
        if (!row) throw BadOption{"unknown option '--" + name + "'" + CloseOption(name)};
        std::string value;
        if (name == TonightOption) {
            // --tonight [DATE]: its date is optional, --tonight=DATE or the next argument.
            const bool next = equals == std::string::npos && i + 1 < args.size() && !args[i + 1].empty() &&
                              args[i + 1][0] != '-';
            if (equals != std::string::npos || next) {
                o.request.start = ParseDate("--tonight", equals != std::string::npos ? arg.substr(equals + 1) : args[++i]);
                o.startGiven = true;
            }
            row->apply(o, value);
            continue;
        }
        if (name == PhenomenaOption) {
            // --phenomena [LIST]: --phenomena=LIST or the next argument when it is no option.
            const bool next = equals == std::string::npos && i + 1 < args.size() && !args[i + 1].empty() &&
                              args[i + 1][0] != '-';
            if (equals != std::string::npos) value = arg.substr(equals + 1);
            else if (next) value = args[++i];
            row->apply(o, value);
            continue;
        }
        if (equals != std::string::npos) {
            if (!row->takesValue) throw BadOption{"--" + name + ": takes no value"};
            value = arg.substr(equals + 1);
        } else if (row->takesValue) {
            if (i + 1 == args.size()) throw BadOption{"--" + name + ": missing its value"};
            value = args[++i];
        }
        row->apply(o, value);
    }
    return o;
}

}  // namespace pe
