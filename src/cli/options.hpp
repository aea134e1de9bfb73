// The options of the command line: one row per option, each with the parser
// of its value; the scan of the arguments over the rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/option_range.hpp"
#include "cli/sites_file.hpp"
#include "run/request.hpp"

namespace pe {

// The options as typed: the request being built, and what was given, for
// the checks of combinations and the defaults that follow.
struct ParsedOptions {
    Request request;
    bool help = false;
    bool version = false;
    bool startGiven = false;
    bool daysGiven = false;
    bool zoneGiven = false;
    bool tzGiven = false;
    bool formatGiven = false;
    bool outputGiven = false;
    bool dirGiven = false;
    bool sitesGiven = false;  // --sites
    std::string sitesFile;          // its name ("-" standard input)
    std::vector<SiteRow> siteRows;  // its rows, resolved by the checks once the zone options are known
    bool skyGiven = false;     // --horizon, --elevation, --pressure or --temperature
    bool windowGiven = false;  // --min-altitude or --sun-altitude
    std::optional<int> year;   // --year: the dates of one calendar year
    bool separationGiven = false;  // --max-separation
    bool methodGiven = false;
    bool widthGiven = false;
    bool layoutGiven = false;
    bool precisionGiven = false;
    std::string eventText;  // --event as typed, to tell a named dawn or dusk from one implied by all
    // The site: the classic options, the degrees, or a place by name.
    bool latitudeGiven = false;
    bool longitudeGiven = false;
    std::optional<double> lat, lon;   // degrees, north and east positive
    std::optional<std::string> place;
    std::optional<std::string> findPlace;  // --find-place: list the matches and end
    std::optional<CivilDate> end;          // the last date, inclusive
};

// What the web service does with an option given as a query parameter of
// one of its endpoints:
//   Unknown  not a parameter ("unknown parameter"): files, the process's
//            threads, what the endpoint itself is
//   Taken    a parameter of the endpoint
//   Checked  taken only so that the command line's check of the combination
//            refuses it in its own words (--min-altitude of a table)
enum class ServerRole { Unknown, Taken, Checked };

// One option: all it means, in one row.
//   name        its long name, without the dashes
//   takesValue  whether it takes a value (--tonight's is optional)
//   apply       what the value (empty for a flag) does to the options; a bad
//               value throws BadOption
//   metavar     the value's name in the help ("P", "[DATE]"), "" for a flag
//   help        its text in --help, lines joined by new lines, without the
//               indent; {range} is the range's bounds ("0 to 9000"), {low}
//               and {high} each bound
//   range       the value's range, or null
//   events, tonight, phenomena   its role in the web service's
//               /api/events, /api/tonight and /api/phenomena
struct OptionRow {
    const char* name;
    bool takesValue;
    void (*apply)(ParsedOptions& options, const std::string& value);
    const char* metavar;
    const char* help;
    const OptionRange* range;
    ServerRole events;
    ServerRole tonight;
    ServerRole phenomena;
};

// The table of every option, in the order of the help text.
const std::vector<OptionRow>& OptionTable();

// The option of that long name (without the dashes), or null.
const OptionRow* FindOption(std::string_view name);

// The options before any is applied: the classic defaults (Bucharest, zone
// 2), the processors as jobs. Every front end starts from these.
ParsedOptions DefaultOptions();

// ParseOptions
//
// Given:
//   args        the arguments, without the program's name
// Returned:
//   the options as typed, with the request's classic defaults (Bucharest,
//   zone 2) where none was given
//
// Notes:
//  1. Throws BadOption for an unknown option (with the closest name, when one
//     is close), a missing or bad value, or an argument that is not an
//     option; the combinations are CheckOptions'.
//  2. "--name value" or "--name=value"; names are taken whole, never by
//     their beginning, so that a new option cannot change what an old
//     abbreviation meant (--lat was once --latitude cut short).
ParsedOptions ParseOptions(const std::vector<std::string>& args);

}  // namespace pe
