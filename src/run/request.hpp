// The request of a batch run: one plain value with every option, already
// checked, built by the command line (and by any other front end) and taken
// by the run. It knows nothing of how it was typed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar.hpp"
#include "common/events.hpp"
#include "common/sky_options.hpp"
#include "common/types.hpp"
#include "dating/local_zone.hpp"
#include "output/formats.hpp"
#include "run/method_choice.hpp"

namespace pe {

inline constexpr int DefaultWidth = 100;  // the table's lines, in characters

inline constexpr long DefaultDays = 365;

// One site of a run over several sites (--sites): its name, place and zone.
struct RunSite {
    std::string name;                        // UTF-8, unique in the run
    long double latitude = 0;                // degrees, north positive
    long double longitude = 0;               // degrees, east positive
    std::shared_ptr<const LocalZone> zone;   // its own zone, or null for the run's
    std::optional<double> elevation;         // metres, or none for the run's (--elevation)
};

struct Request {
    // The site in degrees, with the fixed zone when no tz zone is given.
    GeoSite site;
    // For the classic walk: its planet, event kind and start date. Its site
    // is the classic method's, made from `site` at the door (ClassicSiteOf)
    // when the walk starts, and read nowhere else.
    RunSettings settings;
    std::vector<Body> bodies;
    std::vector<Phenomenon> events;
    CivilDate start;
    long days = DefaultDays;
    MethodKind method = MethodKind::Classic;
    std::shared_ptr<const LocalZone> tz;  // a zone of the tz database, or null for the fixed zone
    // The zone the run dates its events in: the tz zone, or the site's fixed one.
    std::shared_ptr<const LocalZone> Zone() const
    {
        return tz ? tz : std::make_shared<FixedZone>(site.timeZone * 3600);
    }
    OutputFormat format = OutputFormat::Classic;  // Svg: the chart alone, without a table
    std::string output;     // the table's file, or "" for standard output
    std::string chart;      // the SVG file of a chart, or "" for none
    std::string directory;  // classic: the result file's directory
    bool quiet = false;     // classic: no result lines on the console
    int jobs = 1;           // threads searching the dates
    std::vector<RunSite> sites;  // --sites: the sites in the file's order, or none for the one site of settings
    long long stamp = 0;         // ics: the run's moment (DTSTAMP), seconds after 1970-01-01 00:00 UTC
    SkyOptions sky;         // the accurate method's horizon, height and air
    // --tonight: one night from the Sun's setting on `start` to its rising
    // on the next date, instead of a table of dates.
    bool tonight = false;
    double minAltitude = 10;    // degrees: a planet's window begins this high
    double sunAltitude = -12;   // degrees: ... while the Sun's centre is below this
    // --phenomena: the year's phenomena of the bodies (listed, in the
    // phenomena's order) from `start` for `days` dates, instead of a table of
    // dates; appulses wider than maxSeparation degrees are left out.
    bool phenomena = false;
    std::vector<Phenomenon> listed;
    double maxSeparation = 5;
    int width = DefaultWidth;      // table: the widest line
    Layout layout = Layout::Long;  // csv, json
    Precision precision = Precision::Seconds;  // csv, json: --precision
    std::string siteName;   // the place of --place ("Cluj-Napoca, Romania"), or ""
    // What the run assumed that was not given (a zone, a site, the place
    // taken among several), one line each, for the front end to show.
    std::vector<std::string> notes;

    // Whether the run goes through the table pipeline (any format or method
    // but the classic with a fixed zone, which stays the walk of the dialog).
    bool Pipeline() const
    {
        return tonight || format != OutputFormat::Classic || tz != nullptr || method != MethodKind::Classic;
    }
};

// RunRequest
//
// Runs a checked request: the classic walk of the dialog (a fixed zone, the
// classic format and method) or a run of the table pipeline.
//
// Returned:
//   the exit status: 0; a run-time or I/O error's code (with its report on
//   standard error); 128 + the signal after SIGTERM or SIGHUP
int RunRequest(const Request& request);

}  // namespace pe
