// Runs over many sites (--sites) and the iCalendar format, with the real
// binary: a sites run is the single-site runs one after another, the same
// for every --jobs; a bad row stops it before anything is written; the
// iCalendar file is read back by libical and agrees with the CSV of the
// same run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libical/ical.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "support/temp_dir.hpp"

namespace pe::e2e {
namespace {

namespace fs = std::filesystem;

// A fixed DTSTAMP, so that two runs can be compared byte for byte.
const std::string Epoch = "SOURCE_DATE_EPOCH=1798761600";

struct Town {
    const char* name;       // as the sites file writes it
    const char* plainName;  // as the CSV writes it
    const char *lat, *lon;  // the file's degrees
    const char *latitude, *longitudeHours, *tz;  // the same site as single-run options
};
// Longitudes whose hours are exact, so the two spellings are the same site.
const Town Towns[] = {
    {"Bucureşti", "Bucureşti", "44.5N", "26.25E", "44.5", "1.75", "Europe/Bucharest"},
    {"\"NY, US\"", "\"NY, US\"", "40.75", "74.25W", "40.75", "-4.95", "America/New_York"},
    {"Hobart", "Hobart", "42.875S", "147.375", "-42.875", "9.825", "Australia/Hobart"},
};

std::string TownsFile()
{
    std::string text = "# name, degrees and zone\nname,lat,lon,tz\n";
    for (const Town& t : Towns) text += std::string(t.name) + "," + t.lat + "," + t.lon + "," + t.tz + "\n";
    return text;
}

BatchRun RunIn(const fs::path& dir, const std::vector<std::string>& args, int in = DevNull)
{
    ChildSetup setup;
    setup.args = args;
    setup.directory = dir;
    setup.environment = {Epoch};
    setup.in = in;
    ChildProcess child(setup);
    const Ending ending = child.WaitForEnd();
    return {ending, child.Out(), child.Err()};
}

const std::vector<std::string> Span = {"--planet", "sun,moon", "--event", "rise,set", "--method", "accurate",
                                       "--start",  "2027-03-25", "--days", "10"};

// A single-site table's heading words after its first ("Site"), to stand
// after a listed site's name: the words are wrapped again at 100 columns,
// as the table wraps them.
std::string Heading(const std::string& table, std::size_t end)
{
    std::string words = table.substr(table.find(' '), end - table.find(' '));
    for (char& c : words)
        if (c == '\n') c = ' ';
    return words;
}

// The sites run of every text format is the single-site runs, in the file's
// order: CSV and JSON with the site first on each row and one header, the
// table and the almanac with a heading per site, the wide layouts too.
// Three zones, two of them changing their clocks in the span (New York's
// already changed: none).
TEST(SitesRun, IsTheSingleSiteRunsOneAfterAnother)
{
    const test::TempDir dir("sites");
    const std::string sites = dir.Write("towns.csv", TownsFile());
    struct Format {
        const char* format;
        const char* layout;
    } formats[] = {{"csv", nullptr}, {"jsonl", nullptr}, {"csv", "wide"}, {"jsonl", "wide"}, {"table", nullptr},
                   {"almanac", nullptr}};
    for (const Format& f : formats) {
        const std::string format = f.format;
        auto args = With(Span, {"--format", f.format});
        if (f.layout) args = With(args, {"--layout", f.layout});
        const BatchRun all = RunIn(dir.path(), With(args, {"--sites", sites}));
        ASSERT_EQ(all.ending, ExitedWith(0)) << all.err;
        EXPECT_EQ(all.err, "");
        std::string expected;
        for (std::size_t i = 0; i < std::size(Towns); ++i) {
            const Town& t = Towns[i];
            const BatchRun one =
                RunIn(dir.path(), With(args, {"--latitude", t.latitude, "--longitude", t.longitudeHours, "--tz", t.tz}));
            ASSERT_EQ(one.ending, ExitedWith(0)) << one.err;
            const std::string name = t.plainName;
            const std::string bare = name.front() == '"' ? name.substr(1, name.size() - 2) : name;
            if (format == "table") {
                // The heading names the site (its lines wrap with the name's length); the rest is the same.
                const std::size_t rest = one.out.find("\nLocal clock time");
                ASSERT_NE(rest, std::string::npos) << one.out;
                expected += (i == 0 ? "" : "\n") + bare + "," + Heading(one.out, rest) + one.out.substr(rest);
                continue;
            }
            if (format == "almanac") {
                // Every page names the site where a single run says "Site"; a form feed between pages.
                std::string pages = one.out;
                for (std::size_t at = 0; (at = pages.find("\nSite ", at)) != std::string::npos;)
                    pages.replace(at, 6, "\n" + bare + ", ");
                expected += (i == 0 ? "" : "\f") + pages;
                continue;
            }
            const std::vector<std::string> lines = Lines(one.out);
            for (std::size_t k = 0; k < lines.size(); ++k) {
                if (format == "csv") {
                    if (k == 0) {
                        if (i == 0) expected += "site," + lines[0] + "\n";
                        continue;
                    }
                    expected += name + "," + lines[k] + "\n";
                } else {
                    expected += "{\"site\":\"" + bare + "\"," + lines[k].substr(1) + "\n";
                }
            }
        }
        EXPECT_EQ(all.out, expected) << f.format << " " << (f.layout ? f.layout : "");
    }
}

// Sites and dates spread over the threads give the same bytes for every
// --jobs: more sites than threads, spans longer than one run of dates,
// every format.
TEST(SitesRun, TheSameBytesForEveryNumberOfJobs)
{
    const test::TempDir dir("sites");
    std::string text = "name,lat,lon\n";
    for (int i = 0; i < 11; ++i)
        text += "s" + std::to_string(i) + "," + std::to_string(-60 + 12 * i) + "," + std::to_string(-170 + 31 * i) + "\n";
    const std::string sites = dir.Write("grid.csv", text);
    for (const char* format : {"csv", "ics", "table", "json"}) {
        const auto args = With({"--planet", "sun", "--event", "all", "--method", "accurate", "--start", "2026-12-01",
                                "--days", "300", "--tz", "Europe/Paris", "--sites", sites, "--format", format},
                               {"--jobs"});
        const BatchRun one = RunIn(dir.path(), With(args, {"1"}));
        ASSERT_EQ(one.ending, ExitedWith(0)) << one.err;
        for (const char* jobs : {"2", "5", "16"}) {
            const BatchRun many = RunIn(dir.path(), With(args, {jobs}));
            EXPECT_EQ(many.ending, one.ending);
            EXPECT_TRUE(many.out == one.out) << format << " --jobs " << jobs;
        }
    }
}

// A bad row: one line naming the file, the line and the column, exit 2,
// nothing written (no output file either); the file may be standard input.
TEST(SitesRun, ABadRowStopsTheRunBeforeAnythingIsWritten)
{
    const test::TempDir dir("sites");
    const std::string bad = dir.Write("bad.csv", "name,lat,lon\nA,44,26\nB,44,200\n");
    const std::string out = (dir.path() / "out.csv").string();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--sites", bad, "--format", "csv", "--output", out},
         "planet-events: " + bad + " line 3, column lon: expected degrees from -180 to 180, or 0 to 180 with E or W (26.1E), got '200'\n"},
        {{"--sites", dir.Write("tz.csv", "name,lat,lon,tz\nA,44,26,Europe/Nowhere\n"), "--format", "ics"},
         "planet-events: " + (dir.path() / "tz.csv").string() + " line 2, column tz: no zone 'Europe/Nowhere' in the tz database\n"},
        {{"--sites", dir.Write("place.csv", "name,place\nA,Bucharets\n")},
         "planet-events: " + (dir.path() / "place.csv").string() +
             " line 2, column place: no place 'Bucharets' in the gazetteer; did you mean 'Bucharest, RO'?\n"},
        {{"--sites", bad, "--format", "classic"}, "planet-events: " + bad + " line 3, column lon: expected degrees from -180 to 180, or 0 to 180 with E or W (26.1E), got '200'\n"},
        {{"--sites", dir.Write("ok.csv", "name,lat,lon\nA,44,26\n"), "--format", "classic"},
         "planet-events: --format classic: one site; with --sites use --format table, csv, json or ics\n"},
        {{"--sites", (dir.path() / "ok.csv").string(), "--chart", "c.svg"},
         "planet-events: --chart: one site per chart, not with --sites\n"},
        {{"--sites", (dir.path() / "ok.csv").string(), "--latitude", "10"},
         "planet-events: --sites: not with --place, --lat/--lon or --latitude/--longitude (each site of the file has its own)\n"},
        // The reason the file cannot be read; a file without end is bounded.
        {{"--sites", (dir.path() / "none.csv").string()},
         "planet-events: --sites: cannot read '" + (dir.path() / "none.csv").string() + "': No such file or directory\n"},
        {{"--sites", dir.path().string()}, "planet-events: --sites: cannot read '" + dir.path().string() + "': Is a directory\n"},
        {{"--sites", "/dev/zero"}, "planet-events: /dev/zero line 1: longer than 4096 bytes (the most a line of a sites file has)\n"},
        {{"--sites", dir.Write("nul.csv", std::string("name,lat,lon\nA\0B,44,26\n", 23))},
         "planet-events: " + (dir.path() / "nul.csv").string() + " line 2, column name: a control character (U+0000) at character 2\n"},
        {{"--sites", dir.Write("right.csv", "name,lat,lon,tz\nA,44,26,right/UTC\n")},
         "planet-events: " + (dir.path() / "right.csv").string() +
             " line 2, column tz: 'right/UTC': a clock that counts leap seconds; use the zone without right/\n"},
        {{"--format", "ics", "--method", "classic", "--start", "3000-12-29", "--days", "3", "--output", out},
         "planet-events: --format ics: dates from 0001-01-04 to 3000-12-30\n"},
    };
    for (const Case& c : cases) {
        const BatchRun run = RunIn(dir.path(), With({"--planet", "sun", "--event", "rise", "--method", "accurate", "--days", "3"}, c.args));
        EXPECT_EQ(run.ending, ExitedWith(2)) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(out));
    }
    const int in = open(bad.c_str(), O_RDONLY);
    const BatchRun piped = RunIn(dir.path(), {"--planet", "sun", "--event", "rise", "--sites", "-"}, in);
    close(in);
    EXPECT_EQ(piped.ending, ExitedWith(2));
    EXPECT_EQ(piped.err, "planet-events: standard input line 3, column lon: expected degrees from -180 to 180, or 0 to 180 with E or W (26.1E), got '200'\n");
}

// The output is never the run's own input: the sites file by its name, a
// symbolic link to it or a hard link of it is refused, and left as it was.
TEST(SitesRun, AnOutputThatIsTheSitesFileIsRefused)
{
    const test::TempDir dir("sites");
    const std::string towns = dir.Write("towns.csv", TownsFile());
    fs::create_symlink(towns, dir.path() / "link.csv");
    fs::create_hard_link(towns, dir.path() / "hard.csv");
    for (const std::string& output : {towns, std::string("towns.csv"), (dir.path() / "link.csv").string(),
                                     (dir.path() / "hard.csv").string()}) {
        const BatchRun run = RunIn(dir.path(), With(Span, {"--sites", towns, "--format", "csv", "--output", output}));
        EXPECT_EQ(run.ending, ExitedWith(2)) << output;
        EXPECT_EQ(run.err, "planet-events: --output: not the sites file of --sites (the run reads it)\n") << output;
        std::ifstream in(towns, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), TownsFile()) << output;
    }
}

// Names of the gazetteer bring their coordinates and zones; a tz column
// wins over the place's zone; degrees without a zone take the nearest
// place's, as --lat and --lon do, and standard error says so.
TEST(SitesRun, PlacesBringTheirCoordinatesAndZones)
{
    const test::TempDir dir("sites");
    const std::string sites =
        dir.Write("p.csv", "name,place,tz,lat,lon\nCluj,\"Cluj-Napoca, RO\",,,\nTokyo,Tokyo,UTC,,\nFjord,,,59.9N,10.7E\n");
    const BatchRun run = RunIn(dir.path(), {"--planet", "sun", "--event", "rise", "--method", "accurate", "--start",
                                        "2027-06-21", "--days", "1", "--sites", sites, "--format", "table"});
    ASSERT_EQ(run.ending, ExitedWith(0)) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    std::vector<std::string> headings;
    for (const std::string& l : lines)
        if (l.find(", zone ") != std::string::npos) headings.push_back(l.substr(0, l.find(", method")));
    ASSERT_EQ(headings.size(), 3u) << run.out;
    EXPECT_NE(headings[2].find("zone Europe/Oslo"), std::string::npos) << headings[2];
    EXPECT_EQ(run.err,
              "planet-events: --sites: 1 site without tz took the zone of the nearest place (a tz column, --tz or "
              "--zone for another)\n");
    EXPECT_EQ(headings[0].substr(0, 11), "Cluj, 46.76");
    EXPECT_NE(headings[0].find("zone Europe/Bucharest"), std::string::npos) << headings[0];
    EXPECT_EQ(headings[1].substr(0, 12), "Tokyo, 35.68");
    EXPECT_NE(headings[1].find("zone UTC"), std::string::npos) << headings[1];
}

// A height in the elevation column is the site's, as --elevation gives it
// to a run of one site; an empty one is the run's.
TEST(SitesRun, AnElevationColumnIsTheSitesHeight)
{
    const test::TempDir dir("sites");
    const std::string sites = dir.Write("h.csv", "name,lat,lon,tz,elevation\nPeak,45.5,25.25,Europe/Bucharest,2500\n"
                                                  "Plain,45.5,25.25,Europe/Bucharest,\n");
    const std::vector<std::string> span = {"--planet", "sun", "--event", "rise,set", "--start", "2027-06-21",
                                           "--days", "2", "--format", "csv"};
    const BatchRun all = RunIn(dir.path(), With(span, {"--sites", sites, "--elevation", "100"}));
    ASSERT_EQ(all.ending, ExitedWith(0)) << all.err;
    std::string expected = "site,date,body,event,local_time,utc_offset,ut,state\n";
    for (const auto& [name, height] : {std::pair{"Peak", "2500"}, std::pair{"Plain", "100"}}) {
        const BatchRun one = RunIn(dir.path(), With(span, {"--lat", "45.5", "--lon", "25.25", "--tz", "Europe/Bucharest",
                                                         "--elevation", height}));
        ASSERT_EQ(one.ending, ExitedWith(0)) << one.err;
        const std::vector<std::string> lines = Lines(one.out);
        for (std::size_t k = 1; k < lines.size(); ++k) expected += std::string(name) + "," + lines[k] + "\n";
    }
    EXPECT_EQ(all.out, expected);
    const std::vector<std::string> lines = Lines(all.out);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NE(lines[1].substr(lines[1].find(',')), lines[5].substr(lines[5].find(','))) << "the peak sees the Sun earlier";
    const BatchRun classic = RunIn(dir.path(), With(span, {"--sites", sites, "--method", "classic"}));
    EXPECT_EQ(classic.ending, ExitedWith(2));
    EXPECT_EQ(classic.err, "planet-events: --sites: the elevation column needs --method accurate (the classic method "
                           "keeps its own horizon circles)\n");
}

// The fields of a CSV's rows after its header (a run of one site: no field
// holds a comma).
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::vector<std::string> fields;
        std::istringstream in(lines[k]);
        for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
        fields.resize(9);
        rows.push_back(fields);
    }
    return rows;
}

struct IcsEvent {
    std::string uid, dtstart, summary;
};

std::vector<IcsEvent> ParseIcs(const std::string& text)
{
    std::vector<IcsEvent> events;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    EXPECT_NE(calendar, nullptr);
    if (!calendar) return events;
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
        events.push_back({icalcomponent_get_uid(e), icaltime_as_ical_string(icalcomponent_get_dtstart(e)),
                          icalcomponent_get_summary(e)});
    icalcomponent_free(calendar);
    return events;
}

// The iCalendar file of a run across Bucharest's clock change: one VEVENT
// per event row of the CSV of the same run, at the CSV's UT instants; the
// UIDs unique, and the same in a run made at another moment (another
// DTSTAMP); the sites' runs named in their UIDs.
TEST(IcsRun, OneEventPerCsvEventRowAtItsInstantWithStableUids)
{
    const test::TempDir dir("sites");
    const std::vector<std::string> span = {"--planet", "sun,moon,venus", "--event", "all", "--method", "accurate",
                                           "--start", "2027-03-26", "--days", "5", "--tz", "Europe/Bucharest",
                                           "--latitude", "44.4268", "--longitude", "1.74016667"};
    const BatchRun csv = RunIn(dir.path(), With(span, {"--format", "csv"}));
    const BatchRun ics = RunIn(dir.path(), With(span, {"--format", "ics"}));
    ASSERT_EQ(csv.ending, ExitedWith(0)) << csv.err;
    ASSERT_EQ(ics.ending, ExitedWith(0)) << ics.err;
    std::vector<std::string> instants;  // the CSV's ut of its event rows, in iCalendar's basic form
    bool changed = false;
    for (const std::vector<std::string>& row : CsvRows(csv.out)) {
        if (row[6] != "event") continue;  // date,body,event,local_time,utc_offset,ut,state[,the Moon's light]
        std::string basic;
        for (const char c : row[5])
            if (c != '-' && c != ':') basic += c;
        instants.push_back(basic);
        changed = changed || row[4] == "+03:00";
    }
    EXPECT_TRUE(changed) << "the span crosses the change to summer time";
    const std::vector<IcsEvent> events = ParseIcs(ics.out);
    ASSERT_EQ(events.size(), instants.size());
    std::set<std::string> uids;
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].dtstart, instants[i]) << events[i].summary;
        uids.insert(events[i].uid);
    }
    EXPECT_EQ(uids.size(), events.size());

    ChildSetup later;
    later.args = With(span, {"--format", "ics"});
    later.directory = dir.path();
    later.environment = {"SOURCE_DATE_EPOCH=1830297600"};
    ChildProcess child(later);
    ASSERT_EQ(child.WaitForEnd(), ExitedWith(0));
    EXPECT_NE(child.Out(), ics.out) << "another DTSTAMP";
    const std::vector<IcsEvent> again = ParseIcs(child.Out());
    ASSERT_EQ(again.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(again[i].uid, events[i].uid);

    const std::string sites = dir.Write("towns.csv", TownsFile());
    const BatchRun many = RunIn(dir.path(), With(Span, {"--sites", sites, "--format", "ics"}));
    ASSERT_EQ(many.ending, ExitedWith(0)) << many.err;
    std::set<std::string> manyUids;
    for (const IcsEvent& e : ParseIcs(many.out)) manyUids.insert(e.uid);
    const BatchRun manyCsv = RunIn(dir.path(), With(Span, {"--sites", sites, "--format", "csv"}));
    std::size_t eventRows = 0;
    const std::vector<std::string> manyLines = Lines(manyCsv.out);
    for (std::size_t k = 1; k < manyLines.size(); ++k) {  // the state "event", before the Moon's light if any
        const std::string& line = manyLines[k];
        eventRows += line.find(",event,") != std::string::npos ||
                     (line.size() > 6 && line.compare(line.size() - 6, 6, ",event") == 0);
    }
    EXPECT_EQ(manyUids.size(), eventRows);
}

}  // namespace
}  // namespace pe::e2e
