// The option table: one row per option, with the parser of its value, its
// help, its range and its role in the web service.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "calendar/day_number.hpp"
#include "cli/bad_option.hpp"
#include "cli/options.hpp"
#include "cli/site.hpp"
#include "cli/sites_file.hpp"
#include "cli/values.hpp"
#include "gazetteer/gazetteer.hpp"
#include "run/run_support.hpp"

namespace pe {

namespace {

// Refuses an empty name, which both "--output=" and an empty next argument give, and otherwise
// hands the text back unchanged. The message joins option and what: FileName("--dir", "", "a
// directory") throws "--dir: expected a directory". Whether the file exists or can be written
// isn't looked at here.
std::string FileName(const char* option, const std::string& value, const char* what)
{
    if (value.empty()) throw BadOption{std::string(option) + ": expected " + what};
    return value;
}

// The rows of --sites FILE ("-" standard input), read whole and checked
// before anything is written.
std::vector<SiteRow> ReadSites(const std::string& file)
{
    // A SitesFileError from either parse below leaves as a BadOption, so a caller of the row's
    // parser has one error type to handle for a bad file and a bad value alike.
    try {
        // "-" goes straight to standard input, without the stat and open below. A file really
        // named "-" has to be given as "./-".
        if (file == "-") return ParseSitesFile(std::cin, file);
        // A directory opens, and its read fails: said before reading.
        struct stat found {};
        // errno is copied at once, because later library calls may change it. The result is stat's
        // own error, EISDIR for a directory, or 0 when opening is worth trying.
        const int statError = stat(file.c_str(), &found) != 0 ? errno : S_ISDIR(found.st_mode) ? EISDIR : 0;
        std::ifstream in;
        // Binary mode hands the bytes to the parser as they are, without the platform's
        // translation of line ends.
        if (statError == 0) in.open(file, std::ios::binary);
        // Both tests are needed: after a stat error the stream was never opened, and an unopened
        // ifstream still tests as good. With statError 0 the open itself failed, as for a file
        // without read permission, and errno gives the reason.
        if (statError != 0 || !in)
            throw BadOption{"--sites: cannot read '" + file + "': " + std::strerror(statError ? statError : errno), false};
        return ParseSitesFile(in, file);
    } catch (const SitesFileError& e) {
        throw BadOption{e.message, false};
    }
}

// Checks that there is a name before the first comma and returns the whole text, qualifier
// included. "Paris, FR" is tested as "Paris" and returned as "Paris, FR"; ", FR" leaves nothing
// before the comma and is refused. The lookup in the gazetteer isn't done here.
std::string PlaceText(const char* option, const std::string& value)
{
    // Without a comma find gives npos, and substr then takes the whole value. The test is on the
    // folded name, so text that folds to nothing is refused as well.
    if (FoldName(value.substr(0, value.find(','))).empty())
        throw BadOption{std::string(option) + ": expected a place's name (Cluj-Napoca, \"Paris, FR\")"};
    return value;
}

// The table's width: a date, its offset and one column need 27 characters;
// below 40 the headings would be cut to nothing.
constexpr OptionRange WidthRange{40, 1000, "characters"};
constexpr OptionRange LatitudeRange{MinLatitude, MaxLatitude, "degrees"};
// These bounds are in hours and apply to the number as typed; the --longitude row converts to
// degrees only after the check.
constexpr OptionRange LongitudeRange{MinLongitude, MaxLongitude, "hours"};
constexpr OptionRange ZoneRange{MinTimeZone, MaxTimeZone, "whole hours"};
// The unit may be a phrase, since RangeText puts it before "from": this one reads "a number of
// threads from 1 to" and the upper bound.
constexpr OptionRange JobsRange{1, MaxJobs, "a number of threads"};
constexpr OptionRange DeltaTRange{-100000, 100000, "seconds of TT - UT"};
constexpr OptionRange MinAltitudeRange{0, 80, "degrees"};
constexpr OptionRange SunAltitudeRange{-18, 0, "degrees"};
// The span of an Int16, the same years that --start takes. Bound groups five digits or more, so
// RangeText gives "a year from -32,768 to 32,767".
constexpr OptionRange YearRange{-32768, 32767, "a year"};
constexpr OptionRange SeparationRange{0, 180, "degrees"};
// One range for every number of dates: at most the calendar's whole length,
// the dates from 1 January -32768 to 31 December 32767.
const OptionRange DaysRange{1,
                            static_cast<double>(DayNumberOfDate(CivilDate{31, 12, 32767}) -
                                                DayNumberOfDate(CivilDate{1, 1, -32768}) + 1),
                            "a number of dates"};

using R = ServerRole;

// A value in degrees without its unit, as people may type it: 10°, 10 deg.
std::string WithoutDegrees(const std::string& v) { return WithoutUnit(v, {"\xC2\xB0", "deg", "degrees"}); }

// One row per option, in the order of the help text; a new option is a new
// row here and a field of the request.
const std::vector<OptionRow> Rows = {
    {"planet", true, [](ParsedOptions& o, const std::string& v) { o.request.bodies = ParseBodies(v); }, "P",
     "1-7 or a name: mercur|mercury, venus, marte|mars, jupiter,\n"
     "saturn, uranus, neptun|neptune; soare|sun; a comma-separated\n"
     "list, or all (Mercury to Neptune); luna|moon (accurate method)",
     nullptr, R::Taken, R::Checked, R::Taken},
    {"event", true,
     [](ParsedOptions& o, const std::string& v) {
         // The parsed value is assigned, not appended, so when the option is repeated the last one
         // wins, as in the other rows that assign their value.
         o.request.events = ParseEvents(v);
         // The typed text is kept beside the parsed events. It is stored after the parse, so a
         // refused list never gets here.
         o.eventText = v;
     },
     "E",
     "1-3 or rasarit|rise, apus|set, meridian|transit; accurate:\n"
     "meridian-inferior|lower-transit (the lower culmination).\n"
     "The Sun: zori|dawn, amurg|dusk (astronomical, its centre 18\n"
     "degrees down); accurate: zori-nautici|nautical-dawn,\n"
     "amurg-nautic|nautical-dusk (12), zori-civili|civil-dawn,\n"
     "amurg-civil|civil-dusk (6). The Moon: luna-noua|new-moon,\n"
     "primul-patrar|first-quarter, luna-plina|full-moon,\n"
     "ultimul-patrar|last-quarter. A comma-separated list, or all\n"
     "(the Sun's twilights in the order of the day)",
     nullptr, R::Taken, R::Checked, R::Checked},
    {"start", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.start = ParseStart(v);
         // Records that a date was typed, since the default, today, depends on the site's zone,
         // and the options that set it may still follow. ParseOptions sets the same two fields for
         // --tonight DATE, so of --start and --tonight DATE the later one counts.
         o.startGiven = true;
     },
     "DATE",
     "first date, YYYY-MM-DD, years -32768 to 32767 (negative years:\n"
     "--start=-0500-03-01), Julian calendar before 1582-10-15;\n"
     "default today in the site's zone",
     nullptr, R::Taken, R::Taken, R::Taken},
    {"days", true,
     [](ParsedOptions& o, const std::string& v) {
         // The handler adds its note before the typed value in the parser's message, so it needs a
         // message containing ", got '". If ParseWhole's wording changes, this search must change
         // with it: rfind would give npos, and insert would throw std::out_of_range in place of
         // the BadOption.
         try {
             o.request.days = ParseWhole("--days", v, DaysRange);
         } catch (BadOption& bad) {
             // The bound is the calendar's, not a limit anyone meets: say so.
             bad.message.insert(bad.message.rfind(", got '"), " (every date of the years -32768 to 32767)");
             // Rethrows the same object. It was caught by reference, so the inserted text travels
             // with it.
             throw;
         }
         // Reached only after a valid number. It tells a typed 365 from the default, which matters
         // because the default span differs with --chart.
         o.daysGiven = true;
     },
     "N",
     "number of dates, one result line or row each (default 365;\n"
     "with --chart the rest of the start date's year, see below)",
     &DaysRange, R::Taken, R::Checked, R::Taken},
    {"end", true, [](ParsedOptions& o, const std::string& v) { o.end = ParseDate("--end", v); }, "DATE",
     "the last date, YYYY-MM-DD, inclusive: instead of --days", nullptr, R::Taken, R::Checked, R::Taken},
    {"place", true, [](ParsedOptions& o, const std::string& v) { o.place = PlaceText("--place", v); }, "NAME",
     "the site by name from the GeoNames cities, with its zone:\n"
     "Cluj-Napoca, \"Paris, FR\", \"Portland, Maine\" (a country or\n"
     "state after a comma); several of that name: the most populous",
     nullptr, R::Taken, R::Taken, R::Taken},
    {"find-place", true, [](ParsedOptions& o, const std::string& v) { o.findPlace = PlaceText("--find-place", v); },
     "T",
     "list the places whose names hold T (name, state, country,\n"
     "latitude, longitude, zone, population) and end",
     nullptr, R::Unknown, R::Unknown, R::Unknown},
    {"lat", true, [](ParsedOptions& o, const std::string& v) { o.lat = ParseDegrees("--lat", Axis::Latitude, v); },
     "DEG", "latitude in degrees, {range} or with N/S: 44.43N, 33.9S", &LatDegreesRange, R::Taken, R::Taken,
     R::Taken},
    {"lon", true, [](ParsedOptions& o, const std::string& v) { o.lon = ParseDegrees("--lon", Axis::Longitude, v); },
     "DEG",
     "longitude in degrees, {range} or with E/W: 26.1E, 74.0W;\n"
     "without --zone or --tz, the zone of the nearest place",
     &LonDegreesRange, R::Taken, R::Taken, R::Taken},
    {"latitude", true,
     [](ParsedOptions& o, const std::string& v) {
         // Writes over the Bucharest latitude that DefaultOptions put there.
         o.request.site.latitude = ParseRealOption("--latitude", v, LatitudeRange);
         // The default is itself a valid latitude, so the value can't show whether it was typed;
         // this flag does.
         o.latitudeGiven = true;
     },
     "DEG",
     "classic: degrees, north positive, {range} (default 44.4139,\n"
     "Bucharest)",
     &LatitudeRange, R::Taken, R::Taken, R::Taken},
    {"longitude", true,
     [](ParsedOptions& o, const std::string& v) {
         // Kept in degrees; the classic method gets back the very hours typed.
         o.request.site.longitude = DegreesOfClassicHours(ParseRealOption("--longitude", v, LongitudeRange));
         // Separate from latitudeGiven, so that one of the pair given without the other can be
         // told.
         o.longitudeGiven = true;
     },
     "H",
     "classic: hours, east positive, {range} (default 1.7397541,\n"
     "Bucharest); one site: --place, --lat/--lon or these two",
     &LongitudeRange, R::Taken, R::Taken, R::Taken},
    {"method", true,
     [](ParsedOptions& o, const std::string& v) {
         // Only the typed method is stored. The default depends on the format, and --format may
         // come later on the command line, so it can't be settled in this row.
         o.request.method = ParseMethod(v);
         o.methodGiven = true;
     },
     "M",
     "accurate (ERFA's ephemerides, to the second; the years 1000\n"
     "to 3000; the Moon) or classic (the program's own method, good\n"
     "to about a minute, any year); default accurate for table,\n"
     "almanac, csv, json and --chart, classic for --format classic",
     nullptr, R::Taken, R::Taken, R::Taken},
    {"delta-t", true,
     [](ParsedOptions& o, const std::string& v) {
         // The value goes into request.sky like those of --horizon and --pressure, but this row
         // doesn't set skyGiven.
         o.request.sky.deltaTSeconds = ParseDecimalOption("--delta-t", v, DeltaTRange);
     },
     "S",
     "accurate: TT - UT fixed at S seconds for the whole run (default\n"
     "the observed values, and a model before and after them)",
     &DeltaTRange, R::Taken, R::Taken, R::Taken},
    {"zone", true,
     [](ParsedOptions& o, const std::string& v) {
         // The range check comes before the cast, so ZoneRange must stay within an Int16 for the
         // narrowing to keep the value. A negative zone can be the next argument, "--zone -5",
         // because ParseOptions takes the argument after a value option whatever it begins with.
         o.request.site.timeZone = static_cast<Int16>(ParseWhole("--zone", v, ZoneRange));
         // The default zone 2 is a valid one too, so only this flag tells "--zone 2" from no
         // --zone.
         o.zoneGiven = true;
     },
     "H", "whole hours east of Greenwich, {range} (default 2)", &ZoneRange, R::Taken, R::Taken, R::Taken},
    {"tz", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.tz = LoadTzZone(v);
         // A null result means the zone wasn't loaded; TzZoneRefusal supplies the reason for the
         // message. The null already stored does no harm, as the exception ends the parsing.
         if (!o.request.tz) throw BadOption{"--tz: " + TzZoneRefusal(v), false};
         o.tzGiven = true;
     },
     "NAME",
     "a zone of the tz database (Europe/Bucharest, Asia/Kolkata, ...):\n"
     "daylight saving and the zone's history; not with --zone",
     nullptr, R::Taken, R::Taken, R::Taken},
    // The service's format= is a format row's name served for the endpoint
    // (output/formats.hpp), not this option.
    {"format", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.format = ParseFormat(v);
         // Needed because the default format depends on which other options were given, which is
         // known only once all of them are read.
         o.formatGiven = true;
     },
     "F",
     "classic (the result file and lines of one planet and one of\n"
     "rise, transit, set: the default with only the classic options),\n"
     "table (the default otherwise: --place, --lat/--lon, the Sun,\n"
     "the Moon, several bodies or phenomena), csv, json (one JSON\n"
     "document: site, zone, method, span and rows), jsonl (the rows\n"
     "as JSON Lines, one object per line), almanac (the year's grid:\n"
     "days down, months across; without --days the year of the start\n"
     "date, as --chart) or ics (iCalendar: one event per rising,\n"
     "setting, ..., at its instant in UTC)",
     nullptr, R::Unknown, R::Unknown, R::Unknown},
    {"precision", true,
     [](ParsedOptions& o, const std::string& v) {
         // The match is exact: "S", "sec" and an empty value are all refused.
         if (v == "s") o.request.precision = Precision::Seconds;
         else if (v == "ms") o.request.precision = Precision::Milliseconds;
         else throw BadOption{"--precision: expected s (seconds) or ms (milliseconds), got '" + v + "'"};
         o.precisionGiven = true;
     },
     "P",
     "csv, json, jsonl: each instant to the nearest second (s, the\n"
     "default) or millisecond (ms: HH:MM:SS.mmm); an event stays on\n"
     "its own date (never 24:00:00: 23:59:59)",
     nullptr, R::Taken, R::Unknown, R::Unknown},
    {"width", true,
     [](ParsedOptions& o, const std::string& v) {
         // The range, 40 to 1000, is checked first, so the cast to int can't lose anything.
         o.request.width = static_cast<int>(ParseWhole("--width", v, WidthRange));
         o.widthGiven = true;
     },
     "N",
     "table: the widest line, {range} characters (default 100);\n"
     "more columns continue in a second block of the month",
     &WidthRange, R::Taken, R::Unknown, R::Checked},
    {"layout", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.layout = ParseLayout(v);
         o.layoutGiven = true;
     },
     "L",
     "csv, json: long (default: a row per event) or wide (a row per\n"
     "date, a column per body and phenomenon)",
     nullptr, R::Taken, R::Unknown, R::Checked},
    {"output", true,
     [](ParsedOptions& o, const std::string& v) {
         // "-" passes as a name like any other; only an empty value is refused here.
         o.request.output = FileName("--output", v, "a file name");
         o.outputGiven = true;
     },
     "FILE",
     "table, csv, json, almanac, ics: write FILE whole at the end\n"
     "(default standard output; -, a pipe or a device as a stream)",
     nullptr, R::Unknown, R::Unknown, R::Unknown},
    {"sites", true,
     [](ParsedOptions& o, const std::string& v) {
         o.sitesFile = FileName("--sites", v, "a file name, or - for standard input");
         // The file is read while the options are still being parsed, so an error in it is
         // reported before later arguments are looked at. The rows are replaced as a whole when
         // --sites is repeated.
         o.siteRows = ReadSites(o.sitesFile);
         o.sitesGiven = true;
     },
     "FILE",
     "many sites in one run: a CSV file (- standard input) with a\n"
     "header; columns name, and place (a gazetteer name) or lat and\n"
     "lon (degrees as --lat/--lon); optional tz (else the place's\n"
     "zone, --tz/--zone, or the nearest place's) and elevation\n"
     "(metres, as --elevation); blank lines and # comments\n"
     "allowed. The sites' runs one after another; CSV\n"
     "and JSON gain a leading site column. Not with the site\n"
     "options, --chart or --format classic (default table)",
     nullptr, R::Unknown, R::Unknown, R::Unknown},
    {"chart", true,
     [](ParsedOptions& o, const std::string& v) { o.request.chart = FileName("--chart", v, "a file name"); }, "FILE",
     "also draw the span as an SVG chart (A4 landscape): dates down the\n"
     "page, the local clock from noon to noon across, day, twilight and\n"
     "night shaded, one curve per planet and phenomenon; written whole at\n"
     "the end. Alone it writes no table and no result file; with --format\n"
     "table, csv or json the same run writes the table too",
     nullptr, R::Unknown, R::Unknown, R::Unknown},
    {"horizon", true,
     [](ParsedOptions& o, const std::string& v) {
         // The unit is taken off before the number is parsed: "10°" becomes "10", which lies
         // within -10 to 80.
         o.request.sky.horizonDegrees = ParseDegreesOption("--horizon", WithoutDegrees(v), HorizonRange);
         // One flag shared by --horizon, --elevation, --pressure and --temperature: it says that
         // at least one of them was typed, not which.
         o.skyGiven = true;
     },
     "DEG",
     "accurate: rise and set at this apparent altitude, {low} to\n"
     "{high} (the body's centre; the Sun's and the Moon's upper\n"
     "limb): a real horizon, or 6 for the Sun 6 degrees up;\n"
     "default the sea horizon with 34' of refraction",
     &HorizonRange, R::Taken, R::Taken, R::Taken},
    {"elevation", true,
     [](ParsedOptions& o, const std::string& v) {
         // The degrees parser serves for metres too; the unit and bounds are those of
         // ElevationRange. "120m" is parsed as "120".
         o.request.sky.elevationMetres = ParseDegreesOption("--elevation", WithoutUnit(v, {"m", "metres", "meters"}),
                                                            ElevationRange);
         o.skyGiven = true;
     },
     "M",
     "accurate: the site's height, metres, {range} (default\n"
     "0); it lowers the sea horizon by its dip, 1.76' x sqrt(M)\n"
     "(the Nautical Almanac's), and is the site's height",
     &ElevationRange, R::Taken, R::Taken, R::Taken},
    {"pressure", true,
     [](ParsedOptions& o, const std::string& v) {
         // A millibar equals a hectopascal, so either unit is simply dropped and no conversion is
         // needed. This row's help ends in a comma and the --temperature row's goes on from it, so
         // the two rows must stay next to each other in this order.
         o.request.sky.pressureHpa = ParseDegreesOption("--pressure", WithoutUnit(v, {"hPa", "mbar"}), PressureRange);
         o.skyGiven = true;
     },
     "HPA", "accurate: the air's pressure, {range} (default 1010),", &PressureRange, R::Taken, R::Taken, R::Taken},
    {"temperature", true,
     [](ParsedOptions& o, const std::string& v) {
         // The literal is split before "C" because C is a hexadecimal digit: written together, the
         // escape would run on as \xB0C and no longer be the degree sign's second byte.
         o.request.sky.temperatureCelsius =
             ParseDegreesOption("--temperature", WithoutUnit(v, {"\xC2\xB0" "C", "C"}), TemperatureRange);
         o.skyGiven = true;
     },
     "C",
     "and its temperature, {range} (default 10): refraction\n"
     "scales as P/1010 x 283.15/(273.15+T) (34' at the defaults)",
     &TemperatureRange, R::Taken, R::Taken, R::Taken},
    // The endpoint /api/tonight is this option.
    {"tonight", false, [](ParsedOptions& o, const std::string&) { o.request.tonight = true; }, "[DATE]",
     "one night (default tonight in the site's zone), from the\n"
     "Sun's setting on DATE to its rising: sunset, the dusks,\n"
     "the dawns and sunrise; the Moon's rising, setting, phase\n"
     "and light; each planet's window (at least --min-altitude\n"
     "up while the Sun is below --sun-altitude) with its rising,\n"
     "transit, setting, best altitude, elongation and magnitude;\n"
     "--format table (default) or json, --chart FILE.svg",
     nullptr, R::Unknown, R::Unknown, R::Checked},
    {"min-altitude", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.minAltitude = ParseDegreesOption("--min-altitude", WithoutDegrees(v), MinAltitudeRange);
         // Shared with --sun-altitude: it shows that part of the --tonight window was typed,
         // whichever of the two it was.
         o.windowGiven = true;
     },
     "D", "--tonight: the window's lowest altitude (default 10)", &MinAltitudeRange, R::Checked, R::Taken, R::Checked},
    {"sun-altitude", true,
     [](ParsedOptions& o, const std::string& v) {
         // The range ends at 0, so a useful value is usually negative; "--sun-altitude -12" works
         // because the next argument is taken even when it begins with a minus sign.
         o.request.sunAltitude = ParseDegreesOption("--sun-altitude", WithoutDegrees(v), SunAltitudeRange);
         o.windowGiven = true;
     },
     "D", "--tonight: the Sun's centre below it, {range} (default -12)", &SunAltitudeRange, R::Checked, R::Taken, R::Checked},
    {"phenomena", false,
     [](ParsedOptions& o, const std::string& v) {
         // The row is marked as taking no value, yet its parser reads v: ParseOptions handles this
         // option by name and passes the list, or an empty text when none follows. Renaming the
         // row means changing PhenomenaOption as well.
         o.request.phenomena = true;
         o.request.listed = ParseListed(v);
     },
     "[LIST]",
     "the year's phenomena instead of a table of dates, of the\n"
     "--planet bodies (default all); LIST: all (default), or\n"
     "seasons: march-equinox, june-solstice, september-equinox,\n"
     "december-solstice; apsides: earth-perihelion,\n"
     "earth-aphelion, perigee, apogee, perihelion, aphelion;\n"
     "conjunctions (with the Sun): conjunction,\n"
     "inferior-conjunction, superior-conjunction; oppositions:\n"
     "opposition; elongations: greatest-elongation-east,\n"
     "greatest-elongation-west; stations: station-retrograde,\n"
     "station-direct; appulses: appulse (two bodies at one\n"
     "ecliptic longitude); eclipses: lunar-eclipse, solar-eclipse\n"
     "(with what the site sees); transits: sun-transit (Mercury,\n"
     "Venus); --format table (default), csv, json or ics",
     nullptr, R::Unknown, R::Unknown, R::Taken},
    {"year", true,
     [](ParsedOptions& o, const std::string& v) { o.year = static_cast<int>(ParseWhole("--year", v, YearRange)); },
     "Y", "the dates of the year Y, 1 January to 31 December", &YearRange, R::Unknown, R::Unknown, R::Taken},
    {"max-separation", true,
     [](ParsedOptions& o, const std::string& v) {
         o.request.maxSeparation = ParseDegreesOption("--max-separation", v, SeparationRange);
         // Lets a typed 5 be told from the default 5.
         o.separationGiven = true;
     },
     "D", "--phenomena: the widest appulse listed, {range} (default 5)", &SeparationRange, R::Unknown, R::Unknown, R::Taken},
    {"dir", true,
     [](ParsedOptions& o, const std::string& v) {
         // Only an empty name is refused; whether the directory exists isn't checked here.
         o.request.directory = FileName("--dir", v, "a directory");
         o.dirGiven = true;
     },
     "DIR", "classic: directory of the result file (default the current one)", nullptr, R::Unknown, R::Unknown, R::Unknown},
    {"jobs", true,
     [](ParsedOptions& o, const std::string& v) {
         // Replaces the DefaultJobs() value set before parsing. No flag goes with it, since the
         // number of threads doesn't change the output.
         o.request.jobs = static_cast<int>(ParseWhole("--jobs", v, JobsRange));
     },
     "N",
     "threads searching the dates (default the number of\n"
     "processors); the output is the same for every N",
     &JobsRange, R::Unknown, R::Unknown, R::Unknown},
    {"quiet", false, [](ParsedOptions& o, const std::string&) { o.request.quiet = true; }, "",
     "classic: no result lines on the console", nullptr, R::Unknown, R::Unknown, R::Unknown},
    {"help", false, [](ParsedOptions& o, const std::string&) { o.help = true; }, "", "this text", nullptr,
     R::Unknown, R::Unknown, R::Unknown},
    {"version", false, [](ParsedOptions& o, const std::string&) { o.version = true; }, "", "the program's version",
     nullptr, R::Unknown, R::Unknown, R::Unknown},
};

}  // namespace

// The rows are built at start-up, so another file's static initializer must not rely on them.
// After that the vector is const, and pointers to its rows, as CloseOption and FindOption use,
// hold until the program ends.
const std::vector<OptionRow>& OptionTable() { return Rows; }

// Looks a name up without its leading dashes and compares it whole and case by case: "lat" finds
// --lat, "lati" finds nothing. ParseOptions turns the null into an "unknown option" error with
// CloseOption's suggestion.
const OptionRow* FindOption(std::string_view name)
{
    // The first match wins, so a second row with the same name would never be reached; names must
    // be unique.
    for (const OptionRow& row : Rows)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace pe
