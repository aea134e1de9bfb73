#include "cli/checks.hpp"

#include <algorithm>
#include <chrono>
#include <string>

#include "calendar/day_number.hpp"
#include "cli/bad_option.hpp"
#include "cli/values.hpp"
#include "dating/local_zone.hpp"

namespace pe {

namespace {

// A chart keeps its rows until the page is drawn: a century is some 70 MB of
// rows for every planet and phenomenon, and more dates than that would not
// show on one page anyway.
constexpr long MaxChartDays = 36600;

// Today in the site's zone: the tz zone's, or UT plus the fixed zone.
CivilDate Today(const LocalZone& zone)
{
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    constexpr DayNumber unixEpochDay = 2440588;
    const UtInstant ut = UtInstantOfSeconds(unixEpochDay, now.time_since_epoch().count());
    return CivilDateOfDayNumber(LocalInstantOf(ut, zone.OffsetAt(ut)).day);
}

}  // namespace

Request CheckOptions(ParsedOptions p, const GazetteerSource& gazetteer)
{
    Request& r = p.request;
    if (p.end && p.daysGiven) throw BadOption{"--end: not with --days (the span is one or the other)", false};
    // The tables and the chart are for real use: the accurate method unless
    // asked otherwise; the classic format keeps its own.
    const bool table = r.format != OutputFormat::Classic || !r.chart.empty();
    if (table && !p.methodGiven) r.method = MethodKind::Accurate;
    ResolveSite(SiteOptions{p.latitudeGiven, p.longitudeGiven, p.lat, p.lon, p.place, p.zoneGiven, p.tzGiven}, r,
                gazetteer);
    if (r.bodies.empty()) throw BadOption{"--planet: missing (1-7 or a planet's name)"};
    if (r.events.empty()) throw BadOption{"--event: missing (rise, set or transit)"};
    if (p.zoneGiven && p.tzGiven) throw BadOption{"--tz: not with --zone (one zone for the site)", false};
    const bool sun = std::find(r.bodies.begin(), r.bodies.end(), Body::Sun) != r.bodies.end();
    const bool moon = std::find(r.bodies.begin(), r.bodies.end(), Body::Moon) != r.bodies.end();
    if (r.deltaTSeconds && r.method != MethodKind::Accurate)
        throw BadOption{"--delta-t: for --method accurate (the classic method keeps its own time)", false};
    if (moon && r.method == MethodKind::Classic)
        throw BadOption{"--planet moon: the Moon needs --method accurate (the classic method has no Moon)", false};
    bool askedTwilight = false;  // dawn or dusk named, not only implied by all
    for (const std::string& item : Items(p.eventText))
        askedTwilight = askedTwilight || item == "zori" || item == "dawn" || item == "amurg" || item == "dusk";
    if (askedTwilight && !sun) throw BadOption{"--event: dawn and dusk are the Sun's only (--planet sun)", false};
    if (!r.chart.empty()) {
        // A chart is a run of the table pipeline: the classic default does not apply.
        if (p.formatGiven && r.format == OutputFormat::Classic)
            throw BadOption{"--chart: not with --format classic (a chart goes with table, csv or json, or alone)",
                            false};
        if (!p.formatGiven) r.format = OutputFormat::NoTable;
        if (p.daysGiven && r.days > MaxChartDays)
            throw BadOption{"--chart: at most " + std::to_string(MaxChartDays) + " dates (a century) on one page",
                            false};
        if (r.format == OutputFormat::NoTable && p.outputGiven)
            throw BadOption{"--output: for the table of --format table, csv or json (--chart alone writes none)",
                            false};
    }
    if (r.format == OutputFormat::Classic) {
        const std::size_t planetEvents =
            static_cast<std::size_t>(std::count_if(r.events.begin(), r.events.end(), [](Phenomenon e) {
                return e != Phenomenon::Dawn && e != Phenomenon::Dusk;
            }));
        if (r.bodies.size() > 1 || sun || moon || planetEvents != 1 || askedTwilight)
            throw BadOption{"--format classic: one planet and one phenomenon; for several, the Sun or the Moon use "
                            "--format table, csv or json", false};
        if (p.outputGiven) throw BadOption{"--output: for --format table, csv or json (classic writes its result file)", false};
        r.settings.planet = PlanetIndexOf(r.bodies.front());
        r.settings.eventKind = static_cast<EventKind>(static_cast<int>(r.events.front()) + 1);
    } else if (p.dirGiven || r.quiet) {
        throw BadOption{std::string(p.dirGiven ? "--dir" : "--quiet") + ": for --format classic only", false};
    }
    if (p.widthGiven && r.format != OutputFormat::Table)
        throw BadOption{"--width: for --format table (the almanac's grid has its own width)", false};
    if (p.layoutGiven && r.format != OutputFormat::Csv && r.format != OutputFormat::Json)
        throw BadOption{"--layout: for --format csv or json", false};
    if (!p.startGiven) {
        const FixedZone fixed(r.settings.site.timeZone * 3600);
        r.start = Today(r.tz ? *r.tz : static_cast<const LocalZone&>(fixed));
    }
    if (p.end) {
        const DayNumber first = DayNumberOfDate(r.start), last = DayNumberOfDate(*p.end);
        if (last < first) throw BadOption{"--end: before the start date", false};
        r.days = static_cast<long>(last - first + 1);
        p.daysGiven = true;
        if (!r.chart.empty() && r.days > MaxChartDays)
            throw BadOption{"--chart: at most " + std::to_string(MaxChartDays) + " dates (a century) on one page",
                            false};
    }
    if ((!r.chart.empty() || r.format == OutputFormat::Almanac) && !p.daysGiven) {
        // A chart or an almanac of the year: a start the user typed is kept,
        // "today" is taken as its year (a year from today would cut off the
        // months already past, which an observer planning the year wants to see).
        if (!p.startGiven) r.start = CivilDate{1, 1, r.start.year};
        const CivilDate yearEnd{31, 12, r.start.year};
        r.days = static_cast<long>(DayNumberOfDate(yearEnd) - DayNumberOfDate(r.start) + 1);
    }
    const DayNumber firstDay = DayNumberOfDate(r.start);
    if (const auto problem = MethodRangeProblem(r.method, firstDay, firstDay + r.days - 1)) {
        if (p.methodGiven) throw BadOption{"--method accurate: " + *problem, false};
        throw BadOption{"the default method of tables and charts: " + *problem + ", or give --method classic",
                        false};
    }
    r.settings.startDay = r.start.day;
    r.settings.startMonth = r.start.month;
    r.settings.startYear = r.start.year;
    return std::move(r);
}

}  // namespace pe
