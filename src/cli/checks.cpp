#include "cli/checks.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "calendar/day_number.hpp"
#include "cli/bad_option.hpp"
#include "cli/values.hpp"
#include "common/event_names.hpp"
#include "dating/local_zone.hpp"
#include "platform/atomic_output.hpp"
#include "run/method_choice.hpp"

namespace pe {

namespace {

// A chart keeps its rows until the page is drawn: a century of every planet
// and the Sun with all their phenomena (25 columns, 915,000 rows of 96 bytes)
// is some 90 MB of rows, and the run peaks at about 145 MB (measured with
// /usr/bin/time: 144 MB alone, 148 MB with a CSV table beside it). More dates
// than that would not show on one page anyway.
constexpr long MaxChartDays = 36600;

// The years of iCalendar's dates as libical reads and writes them, 1 to
// 3000, with a day spared at either end for the UT date of an event near
// local midnight, and two more at the start, where the walk's Julian dates
// are two days ahead of the Gregorian dates of the file.
constexpr CivilDate FirstIcsDate{4, 1, 1}, LastIcsDate{30, 12, 3000};

// The moment of the run for the iCalendar file's DTSTAMP: now, or the
// SOURCE_DATE_EPOCH of reproducible builds when it is set, so that two runs
// can give the same bytes.
long long RunStamp()
{
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long v = std::strtoll(epoch, &end, 10);
        if (end != epoch && *end == '\0' && v >= 0) return v;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Today in the site's zone: the tz zone's, or UT plus the fixed zone.
CivilDate Today(const LocalZone& zone)
{
    const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    constexpr DayNumber unixEpochDay = 2440588;
    const UtInstant ut = UtInstantOfSeconds(unixEpochDay, now.time_since_epoch().count());
    return CivilDateOfDayNumber(LocalInstantOf(ut, zone.OffsetAt(ut)).day);
}

// The formats --tonight writes the night in.
bool NightOption(const FormatRow& row) { return row.option && row.night != nullptr; }

// Whether a run without --format asks only what the classic result lines
// show: one planet (Mercury to Neptune) and one of its rising, transit and
// setting, at a site of the classic options, with none of the options that
// only the tables take. Such a run keeps the classic format and its bytes;
// any other is a table's.
bool ClassicOnly(const ParsedOptions& p)
{
    const Request& r = p.request;
    if (p.place || p.lat || p.lon || p.skyGiven || p.outputGiven || p.widthGiven || p.layoutGiven ||
        p.precisionGiven || r.sky.deltaTSeconds)
        return false;
    if (r.bodies.size() > 1 || r.events.size() > 1) return false;
    const bool planet = r.bodies.empty() || (r.bodies.front() != Body::Sun && r.bodies.front() != Body::Moon);
    const bool line = r.events.empty() || RowOf(r.events.front()).classicLine != 0;
    return planet && line;
}

// The sky options are the accurate method's: the classic method keeps the
// circles of its own rules, so that its results stay those of the dialog.
void CheckSkyMethod(const ParsedOptions& p)
{
    if (p.skyGiven && p.request.method == MethodKind::Classic)
        throw BadOption{"--horizon, --elevation, --pressure, --temperature: need --method accurate (the classic "
                        "method keeps its own horizon circles)", false};
}

// Each body and each phenomenon named must be the method's (the method is
// asked: Supports), and each phenomenon named must belong to a body asked
// for; of those that all implies, the method's for a body asked for are
// kept. A column the method cannot do is refused here, never dropped.
void CheckPhenomena(ParsedOptions& p)
{
    Request& r = p.request;
    const auto method = MakeSearchMethod(r.method, r.site, r.sky);
    const std::string methodName(method->Name());
    for (Body body : r.bodies) {
        const bool any = std::any_of(PhenomenonRows.begin(), PhenomenonRows.end(),
                                     [&](const PhenomenonRow& row) { return method->Supports(body, row.event); });
        if (any) continue;
        std::string title(BodyName(body));
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
        throw BadOption{"--planet " + std::string(BodyName(body)) + ": the " + title + " needs --method " +
                            MethodFor(body, std::nullopt) + " (the " + methodName + " method has no " + title + ")",
                        false};
    }
    std::vector<Phenomenon> named;
    for (const std::string& item : Items(p.eventText)) {
        const std::optional<Phenomenon> e = PhenomenonOfWord(item);
        if (!e) continue;
        named.push_back(*e);
        const PhenomenonRow& row = RowOf(*e);
        if (std::none_of(r.bodies.begin(), r.bodies.end(), [&](Body b) { return BelongsTo(*e, b); })) {
            // "the Sun's only", "for Mercury and Venus only"
            throw BadOption{"--event " + item + ": " + std::string(row.family) + " are " +
                                BodySetOwnership(row.owners) + " only (--planet " +
                                BodySetWords(row.owners) + ")",
                            false};
        }
        for (Body body : r.bodies)
            if (BelongsTo(*e, body) && !method->Supports(body, *e))
                throw BadOption{"--event " + item + ": needs --method " + MethodFor(body, *e) + " (the " +
                                    methodName + " method has " + MethodOffers(*method) + " only)",
                                false};
    }
    // Of all's, those the method has for a body asked for.
    const auto offered = [&](Phenomenon e) {
        return std::any_of(r.bodies.begin(), r.bodies.end(),
                           [&](Body b) { return BelongsTo(e, b) && method->Supports(b, e); });
    };
    r.events.erase(std::remove_if(r.events.begin(), r.events.end(),
                                  [&](Phenomenon e) {
                                      return std::find(named.begin(), named.end(), e) == named.end() && !offered(e);
                                  }),
                   r.events.end());
}

// --tonight: the accurate method, the Sun, the Moon and the planets, the
// table or JSON, one night.
Request CheckTonight(ParsedOptions p)
{
    Request& r = p.request;
    if (!r.bodies.empty() || !r.events.empty())
        throw BadOption{"--tonight: not with --planet or --event (the night's sky is every body's)", false};
    if (p.zoneGiven && p.tzGiven) throw BadOption{"--tz: not with --zone (one zone for the site)", false};
    if (p.daysGiven || p.end) throw BadOption{"--tonight: one night (not with --days or --end)", false};
    if (r.method == MethodKind::Classic)
        throw BadOption{"--tonight: needs the accurate method (the classic method has no Moon and no civil or "
                        "nautical twilight)", false};
    if (p.dirGiven || r.quiet) throw BadOption{"--tonight: not with --dir or --quiet (the classic result file's)", false};
    // With --chart alone the night is drawn and no table written, as for a year.
    if (!p.formatGiven) r.format = r.chart.empty() ? OutputFormat::Table : OutputFormat::Svg;
    const std::string nightFormats = FormatNames(NightOption);
    if (r.format != OutputFormat::Svg && !NightOption(FormatRowOf(r.format)))
        throw BadOption{"--tonight: --format " + nightFormats, false};
    if (r.format == OutputFormat::Svg && p.outputGiven)
        throw BadOption{"--output: for the table of --format " + nightFormats + " (--chart alone writes none)", false};
    if (!p.startGiven) {
        const FixedZone fixed(r.site.timeZone * 3600);
        r.start = Today(r.tz ? *r.tz : static_cast<const LocalZone&>(fixed));
    }
    r.days = 1;
    const DayNumber day = DayNumberOfDate(r.start);
    if (const auto problem = MethodRangeProblem(r.method, day, day + 1))
        throw BadOption{"--tonight: " + *problem, false};
    // A date the site's clocks skipped whole (Pacific/Apia, 2011 December
    // 30) has no evening: its night would be the next date's.
    if (r.tz) {
        const UtInstant from = r.tz->MidnightOf(day), to = r.tz->MidnightOf(day + 1);
        if (!(from.day < to.day || (from.day == to.day && from.hours < to.hours)))
            throw BadOption{"--tonight: " + DateText(r.start) + " did not exist in " + r.tz->Name() +
                                " (its clocks went from " + DateText(CivilDateOfDayNumber(day - 1)) + " to " +
                                DateText(CivilDateOfDayNumber(day + 1)) + "); ask for the night of either",
                            false};
    }
    r.settings.startDay = r.start.day;
    r.settings.startMonth = r.start.month;
    r.settings.startYear = r.start.year;
    return std::move(r);
}

// The formats --phenomena writes the list in.
bool ListOption(const FormatRow& row) { return row.option && row.phenomena != nullptr; }

// --phenomena: the accurate method, the dates of a year (or --start with
// --days or --end), the bodies (all by default), the table, CSV, JSON or
// iCalendar.
Request CheckPhenomenaRun(ParsedOptions p)
{
    Request& r = p.request;
    if (r.method == MethodKind::Classic)
        throw BadOption{"--phenomena: needs the accurate method (the classic method has none of the year's phenomena)",
                        false};
    if (!r.events.empty()) throw BadOption{"--phenomena: not with --event (the list says which phenomena)", false};
    if (p.zoneGiven && p.tzGiven) throw BadOption{"--tz: not with --zone (one zone for the site)", false};
    if (p.windowGiven) throw BadOption{"--min-altitude, --sun-altitude: for --tonight only", false};
    if (!r.chart.empty()) throw BadOption{"--chart: not with --phenomena (a list, not a chart)", false};
    if (p.dirGiven || r.quiet) throw BadOption{"--dir, --quiet: for --format classic only", false};
    if (!p.formatGiven) r.format = OutputFormat::Table;
    if (!ListOption(FormatRowOf(r.format)))
        throw BadOption{"--phenomena: --format " + FormatNames(ListOption), false};
    if (p.widthGiven || p.layoutGiven) throw BadOption{"--width, --layout: not with --phenomena", false};
    if (r.bodies.empty()) r.bodies.assign(AllBodies.begin(), AllBodies.end());
    if (!p.startGiven) {
        const FixedZone fixed(r.site.timeZone * 3600);
        r.start = CivilDate{1, 1, Today(r.tz ? *r.tz : static_cast<const LocalZone&>(fixed)).year};
    }
    if (p.end) {
        const DayNumber first = DayNumberOfDate(r.start), last = DayNumberOfDate(*p.end);
        if (last < first) throw BadOption{"--end: before the start date", false};
        r.days = static_cast<long>(last - first + 1);
    } else if (!p.daysGiven) {
        // The year of the start: from a start the user typed to its year's end.
        r.days = static_cast<long>(DayNumberOfDate(CivilDate{31, 12, r.start.year}) - DayNumberOfDate(r.start) + 1);
    }
    const DayNumber first = DayNumberOfDate(r.start);
    if (const auto problem = MethodRangeProblem(r.method, first, first + r.days - 1))
        throw BadOption{"--phenomena: " + *problem, false};
    if (r.format == OutputFormat::Ics) {
        if (first < DayNumberOfDate(FirstIcsDate) || first + r.days - 1 > DayNumberOfDate(LastIcsDate))
            throw BadOption{"--format ics: dates from 0001-01-04 to 3000-12-30", false};
        r.stamp = RunStamp();
    }
    r.settings.startDay = r.start.day;
    r.settings.startMonth = r.start.month;
    r.settings.startYear = r.start.year;
    return std::move(r);
}

}  // namespace

Request CheckOptions(ParsedOptions p, const GazetteerSource& gazetteer)
{
    Request& r = p.request;
    if (p.end && p.daysGiven) throw BadOption{"--end: not with --days (the span is one or the other)", false};
    if (p.year) {
        // --year: its dates, 1 January to 31 December.
        if (p.startGiven || p.daysGiven || p.end)
            throw BadOption{"--year: not with --start, --days or --end (the year is its dates)", false};
        const Int16 year = static_cast<Int16>(*p.year);  // within YearRange
        r.start = CivilDate{1, 1, year};
        r.days = static_cast<long>(DayNumberOfDate(CivilDate{31, 12, year}) - DayNumberOfDate(r.start) + 1);
        p.startGiven = p.daysGiven = true;
    }
    if (p.separationGiven && !r.phenomena)
        throw BadOption{"--max-separation: for --phenomena only (the appulses' widest)", false};
    if (r.phenomena && r.tonight) throw BadOption{"--phenomena: not with --tonight", false};
    if (r.phenomena && p.sitesGiven) throw BadOption{"--phenomena: one site, not with --sites", false};
    // The tables, the chart and the night are for real use: the accurate
    // method unless asked otherwise; the classic format keeps its own.
    // Many sites are a table's: the classic format holds one.
    if (p.sitesGiven && !p.formatGiven && !r.tonight) r.format = OutputFormat::Table;
    // Without --format: the classic lines for what they can show, else the table.
    if (!p.formatGiven && !r.tonight && !r.phenomena && r.chart.empty() && !ClassicOnly(p))
        r.format = OutputFormat::Table;
    const bool table = r.tonight || r.phenomena || r.format != OutputFormat::Classic || !r.chart.empty();
    if (table && !p.methodGiven) r.method = MethodKind::Accurate;
    if (p.sitesGiven) {
        // The sites of the file, each with its place and zone.
        if (p.latitudeGiven || p.longitudeGiven || p.lat || p.lon || p.place)
            throw BadOption{"--sites: not with --place, --lat/--lon or --latitude/--longitude (each site of the file "
                            "has its own)",
                            false};
        if (r.tonight) throw BadOption{"--tonight: one site, not with --sites", false};
        // The same file by device and inode, through links too: the results
        // would replace the sites they were computed from. Refused before
        // the sites are looked up.
        if (p.outputGiven && p.sitesFile != "-" && SameOutputFile(r.output, p.sitesFile))
            throw BadOption{"--output: not the sites file of --sites (the run reads it)", false};
        try {
            ResolvedSites resolved = ResolveSites(p.siteRows, p.sitesFile, gazetteer, p.zoneGiven || p.tzGiven, r.jobs);
            r.sites = std::move(resolved.sites);
            if (resolved.zonesOfNearest > 0)
                r.notes.push_back("--sites: " + std::to_string(resolved.zonesOfNearest) +
                                  (resolved.zonesOfNearest == 1 ? " site" : " sites") +
                                  " without tz took the zone of the nearest place (a tz column, --tz or --zone "
                                  "for another)");
        } catch (const SitesFileError& e) {
            throw BadOption{e.message, false};
        }
    } else {
        ResolveSite(SiteOptions{p.latitudeGiven, p.longitudeGiven, p.lat, p.lon, p.place, p.zoneGiven, p.tzGiven}, r,
                    gazetteer);
    }
    if (r.tonight) return CheckTonight(std::move(p));
    if (r.phenomena) return CheckPhenomenaRun(std::move(p));
    if (r.bodies.empty()) throw BadOption{"--planet: missing (1-7 or a planet's name)"};
    if (r.events.empty()) throw BadOption{"--event: missing (rise, set or transit)"};
    if (p.windowGiven) throw BadOption{"--min-altitude, --sun-altitude: for --tonight only", false};
    if (p.zoneGiven && p.tzGiven) throw BadOption{"--tz: not with --zone (one zone for the site)", false};
    const bool sun = std::find(r.bodies.begin(), r.bodies.end(), Body::Sun) != r.bodies.end();
    const bool moon = std::find(r.bodies.begin(), r.bodies.end(), Body::Moon) != r.bodies.end();
    if (r.sky.deltaTSeconds && r.method != MethodKind::Accurate)
        throw BadOption{"--delta-t: for --method accurate (the classic method keeps its own time)", false};
    CheckSkyMethod(p);
    CheckPhenomena(p);
    bool askedTwilight = false;
    for (const std::string& item : Items(p.eventText)) {
        const std::optional<Phenomenon> e = PhenomenonOfWord(item);
        askedTwilight = askedTwilight || (e && IsTwilight(*e));
    }
    if (p.sitesGiven) {
        if (!r.chart.empty()) throw BadOption{"--chart: one site per chart, not with --sites", false};
        const bool heights = std::any_of(r.sites.begin(), r.sites.end(), [](const RunSite& s) { return s.elevation; });
        if (heights && r.method == MethodKind::Classic)
            throw BadOption{"--sites: the elevation column needs --method accurate (the classic method keeps its "
                            "own horizon circles)", false};
        if (r.format == OutputFormat::Classic)
            throw BadOption{"--format classic: one site; with --sites use --format table, csv, json or ics", false};
    }
    if (!r.chart.empty()) {
        // A chart is a run of the table pipeline: the classic default does not apply.
        if (p.formatGiven && r.format == OutputFormat::Classic)
            throw BadOption{"--chart: not with --format classic (a chart goes with table, csv or json, or alone)",
                            false};
        if (!p.formatGiven) r.format = OutputFormat::Svg;
        if (p.daysGiven && r.days > MaxChartDays)
            throw BadOption{"--chart: at most " + std::to_string(MaxChartDays) + " dates (a century) on one page",
                            false};
        if (r.format == OutputFormat::Svg && p.outputGiven)
            throw BadOption{"--output: for the table of --format table, csv or json (--chart alone writes none)",
                            false};
        if (p.outputGiven && SameOutputFile(r.output, r.chart))
            throw BadOption{"--output: not the file of --chart (each needs its own)", false};
    }
    if (r.format == OutputFormat::Classic) {
        const std::size_t planetEvents =
            static_cast<std::size_t>(std::count_if(r.events.begin(), r.events.end(), [](Phenomenon e) {
                return !IsTwilight(e);
            }));
        const Phenomenon first = r.events.front();
        const bool lineKind = RowOf(first).classicLine != 0;
        if (r.bodies.size() > 1 || sun || moon || planetEvents != 1 || askedTwilight || !lineKind)
            throw BadOption{"--format classic: one planet and one phenomenon; for several, the Sun or the Moon use "
                            "--format table, csv or json", false};
        if (p.outputGiven) throw BadOption{"--output: for --format table, csv or json (classic writes its result file)", false};
        r.settings.planet = PlanetIndexOf(r.bodies.front());
        r.settings.eventKind = RowOf(r.events.front()).classicLine;
    } else if (p.dirGiven || r.quiet) {
        const std::string option = p.dirGiven ? "--dir" : "--quiet";
        if (!p.formatGiven)
            throw BadOption{option + ": for the classic result file only; this run writes a table (the classic "
                                     "file holds one planet and one of rise, set, transit at a --latitude/--longitude "
                                     "site)",
                            false};
        throw BadOption{option + ": for --format classic only", false};
    }
    if (p.widthGiven && !FormatRowOf(r.format).width)
        throw BadOption{"--width: for --format " + FormatNames([](const FormatRow& f) { return f.width; }) +
                            " (the almanac's grid has its own width)",
                        false};
    if (p.precisionGiven && r.precision == Precision::Milliseconds && !FormatRowOf(r.format).precision)
        throw BadOption{"--precision ms: for --format " +
                            FormatNames([](const FormatRow& f) { return f.precision; }) +
                            " (the table and the almanac show minutes, iCalendar whole seconds)",
                        false};
    if (p.layoutGiven && !FormatRowOf(r.format).layouts)
        throw BadOption{"--layout: for --format " + FormatNames([](const FormatRow& f) { return f.layouts; }), false};
    if (!p.startGiven) {
        const FixedZone fixed(r.site.timeZone * 3600);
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
    if (r.format == OutputFormat::Ics) {
        if (firstDay < DayNumberOfDate(FirstIcsDate) || firstDay + r.days - 1 > DayNumberOfDate(LastIcsDate))
            throw BadOption{"--format ics: dates from 0001-01-04 to 3000-12-30", false};
        r.stamp = RunStamp();
    }
    r.settings.startDay = r.start.day;
    r.settings.startMonth = r.start.month;
    r.settings.startYear = r.start.year;
    return std::move(r);
}

}  // namespace pe
