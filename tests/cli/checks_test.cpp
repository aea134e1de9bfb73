// The checks of the options' combinations: every refusal, with the one line
// that says why.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/bad_option.hpp"
#include "cli/checks.hpp"
#include "cli/options.hpp"
#include "gazetteer/gazetteer.hpp"
#include "support/temp_dir.hpp"

namespace pe {
namespace {

// One command line and the exact text it must be refused with. The texts are compared whole and by
// content, since RefusalOf returns a std::string, so a change of wording in the checks needs the
// same change here.
struct Refusal {
    std::vector<std::string> args;
    const char* message;
};

// The message CheckOptions refuses args with (given after a start date), or
// "" when it takes them.
std::string RefusalOf(const std::vector<std::string>& given)
{
    // An empty gazetteer is enough: the cases give their sites by coordinates, by file or not at
    // all, and none by name.
    const Gazetteer none({});
    // The start date goes first so that a case's own --start comes after it and takes effect:
    // --start 0900-01-01 must be refused for its year, which 2027 would not be. The date matters
    // to other cases too: --end 2026-12-31 lies one day before it, and --year 2027 is refused
    // because a --start is present.
    std::vector<std::string> args = {"--start", "2027-01-01"};
    args.insert(args.end(), given.begin(), given.end());
    try {
        // Parsing is inside the try as well, so a BadOption thrown by either call counts as the
        // refusal. The lambda's written return type matters: without it none would be returned as
        // a copy, not by reference.
        CheckOptions(ParseOptions(args), [&]() -> const Gazetteer& { return none; });
    } catch (const BadOption& bad) {
        return bad.message;
    }
    return "";
}

// A sites file of one site with its zone (and a height when asked).
std::string SitesFile(const test::TempDir& dir, const char* name, bool elevation)
{
    const std::string path = (dir / name).string();
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before the path is handed back. The outer parentheses are needed because << binds
    // tighter than ?:.
    std::ofstream(path) << (elevation ? "name,lat,lon,tz,elevation\nA,44.4,26.1,Europe/Bucharest,80\n"
                                      : "name,lat,lon,tz\nA,44.4,26.1,Europe/Bucharest\n");
    return path;
}

TEST(CheckOptions, RefusesEachCombinationItCannotRunInItsOwnWords)
{
    // Stays in scope for the whole test, because the rows hold only the paths of the two sites
    // files in it.
    const test::TempDir dir("checks");
    const std::string sites = SitesFile(dir, "sites.csv", false);
    const std::string heights = SitesFile(dir, "heights.csv", true);
    // A complete request on its own, as the check after the loop confirms, so a refusal comes from
    // what the case adds to it.
    const std::vector<std::string> jupiter = {"--planet", "jupiter", "--event", "rise"};
    // more is taken by value and the Jupiter options go in front, so the case's own options come
    // last and the shared list is not changed. A case that must lack a planet or an event spells
    // out its options instead.
    const auto with = [&jupiter](std::vector<std::string> more) {
        more.insert(more.begin(), jupiter.begin(), jupiter.end());
        return more;
    };
    // Some rows rest on counts. From 2000-01-01 to the end of 2099 there are 36525 days, and 2100,
    // no leap year, adds 365: 36890, above 36600, while --days 36601 is past the limit by one. Ten
    // days from 3000-12-25 end on 3001-01-03, after the last date --format ics takes. The two csv
    // rows of the year 0900 differ only in --method accurate: the message has to blame the option
    // when it was typed and the default method when it was not.
    const Refusal refusals[] = {
        // What to search.
        {{"--event", "rise"}, "--planet: missing (1-7 or a planet's name)"},
        {{"--planet", "mars"}, "--event: missing (rise, set or transit)"},
        {{"--planet", "mars", "--event", "civil-dawn"},
         "--event civil-dawn: the twilights are the Sun's only (--planet sun)"},
        {{"--planet", "sun", "--event", "full-moon"}, "--event full-moon: the phases are the Moon's only (--planet moon)"},
        {{"--planet", "moon", "--event", "rise", "--method", "classic"},
         "--planet moon: the Moon needs --method accurate (the classic method has no Moon)"},
        {{"--planet", "sun", "--event", "civil-dawn", "--method", "classic"},
         "--event civil-dawn: needs --method accurate (the classic method has dawn, rise, transit, set and dusk only)"},
        // The span.
        {with({"--end", "2027-02-01", "--days", "3"}), "--end: not with --days (the span is one or the other)"},
        {with({"--end", "2026-12-31"}), "--end: before the start date"},
        // The zone and the method's options.
        {with({"--zone", "3", "--tz", "Europe/Bucharest"}), "--tz: not with --zone (one zone for the site)"},
        {with({"--min-altitude", "5"}), "--min-altitude, --sun-altitude: for --tonight only"},
        {with({"--method", "classic", "--delta-t", "69"}),
         "--delta-t: for --method accurate (the classic method keeps its own time)"},
        {with({"--method", "classic", "--format", "csv", "--elevation", "100"}),
         "--horizon, --elevation, --pressure, --temperature: need --method accurate (the classic method keeps its "
         "own horizon circles)"},
        {with({"--format", "csv", "--start", "0900-01-01"}),
         "the default method of tables and charts: the accurate method covers the years 1000 to 3000 (the span of "
         "its planetary theory); choose dates within them, or give --method classic"},
        {with({"--format", "csv", "--method", "accurate", "--start", "0900-01-01"}),
         "--method accurate: the accurate method covers the years 1000 to 3000 (the span of its planetary theory); "
         "choose dates within them"},
        // The formats and their options.
        {{"--planet", "mars,venus", "--event", "rise", "--format", "classic"},
         "--format classic: one planet and one phenomenon; for several, the Sun or the Moon use --format table, csv "
         "or json"},
        {with({"--format", "classic", "--output", "out.txt"}),
         "--output: for --format table, csv or json (classic writes its result file)"},
        // Without --format a format is never named as if it had been given.
        {with({"--quiet", "--width", "80"}),
         "--quiet: for the classic result file only; this run writes a table (the classic file holds one planet and "
         "one of rise, set, transit at a --latitude/--longitude site)"},
        {with({"--format", "csv", "--dir", "d"}), "--dir: for --format classic only"},
        {with({"--format", "csv", "--quiet"}), "--quiet: for --format classic only"},
        {with({"--format", "csv", "--width", "80"}), "--width: for --format table (the almanac's grid has its own width)"},
        {with({"--format", "table", "--layout", "wide"}), "--layout: for --format csv, json or jsonl"},
        {with({"--format", "ics", "--method", "classic", "--start", "3000-12-25", "--days", "10"}),
         "--format ics: dates from 0001-01-04 to 3000-12-30"},
        // The chart.
        {with({"--chart", "c.svg", "--format", "classic"}),
         "--chart: not with --format classic (a chart goes with table, csv or json, or alone)"},
        {with({"--chart", "c.svg", "--days", "36601"}), "--chart: at most 36600 dates (a century) on one page"},
        {with({"--chart", "c.svg", "--start", "2000-01-01", "--end", "2100-12-31"}),
         "--chart: at most 36600 dates (a century) on one page"},
        {with({"--chart", "c.svg", "--output", "t.txt"}),
         "--output: for the table of --format table, csv or json (--chart alone writes none)"},
        {with({"--chart", "c.svg", "--format", "csv", "--output", "c.svg"}),
         "--output: not the file of --chart (each needs its own)"},
        // Many sites.
        {with({"--sites", sites, "--latitude", "44"}),
         "--sites: not with --place, --lat/--lon or --latitude/--longitude (each site of the file has its own)"},
        {with({"--sites", sites, "--chart", "c.svg"}), "--chart: one site per chart, not with --sites"},
        {with({"--sites", sites, "--format", "classic"}),
         "--format classic: one site; with --sites use --format table, csv, json or ics"},
        {with({"--sites", heights, "--method", "classic"}),
         "--sites: the elevation column needs --method accurate (the classic method keeps its own horizon circles)"},
        // One night.
        {{"--tonight", "--planet", "mars"}, "--tonight: not with --planet or --event (the night's sky is every body's)"},
        {{"--tonight", "--sites", sites}, "--tonight: one site, not with --sites"},
        {{"--tonight", "--zone", "3", "--tz", "Europe/Bucharest"}, "--tz: not with --zone (one zone for the site)"},
        {{"--tonight", "--days", "2"}, "--tonight: one night (not with --days or --end)"},
        {{"--tonight", "--end", "2027-01-02"}, "--tonight: one night (not with --days or --end)"},
        {{"--tonight", "--method", "classic"},
         "--tonight: needs the accurate method (the classic method has no Moon and no civil or nautical twilight)"},
        {{"--tonight", "--quiet"}, "--tonight: not with --dir or --quiet (the classic result file's)"},
        {{"--tonight", "--format", "csv"}, "--tonight: --format table or json"},
        {{"--tonight", "--chart", "n.svg", "--output", "t.txt"},
         "--output: for the table of --format table or json (--chart alone writes none)"},
        {{"--tonight=0900-01-01"},
         "--tonight: the accurate method covers the years 1000 to 3000 (the span of its planetary theory); choose "
         "dates within them"},
        // The year's phenomena.
        {{"--phenomena", "--method", "classic"},
         "--phenomena: needs the accurate method (the classic method has none of the year's phenomena)"},
        {{"--phenomena", "--event", "rise"}, "--phenomena: not with --event (the list says which phenomena)"},
        {{"--phenomena", "--format", "almanac"}, "--phenomena: --format table, csv, json or ics"},
        {{"--phenomena", "--sites", sites}, "--phenomena: one site, not with --sites"},
        {{"--phenomena", "--chart", "p.svg"}, "--chart: not with --phenomena (a list, not a chart)"},
        {{"--phenomena", "--year", "2027"}, "--year: not with --start, --days or --end (the year is its dates)"},
        {{"--phenomena", "--start", "3001-01-01"},
         "--phenomena: the accurate method covers the years 1000 to 3000 (the span of its planetary theory); "
         "choose dates within them"},
        {with({"--max-separation", "2"}), "--max-separation: for --phenomena only (the appulses' widest)"},
        {with({"--event", "opposition"}), "--event opposition: one of the year's phenomena, listed by --phenomena opposition"},
        {{"--phenomena", "eclipse"},
         "--phenomena: expected all, seasons, apsides, conjunctions, oppositions, elongations, stations, appulses, "
         "eclipses, transits or a phenomenon's name (opposition, lunar-eclipse, ...), got 'eclipse'"},
    };
    for (const Refusal& r : refusals) {
        std::string typed;
        for (const std::string& a : r.args) typed += a + " ";
        // A row fails when the text differs or when the options are accepted, which shows as an
        // empty string; typed then tells which row it was.
        EXPECT_EQ(RefusalOf(r.args), r.message) << typed;
    }
    // And the same options without the fault are taken.
    EXPECT_EQ(RefusalOf(jupiter), "");
    // The same file is refused above together with --latitude, --chart or the classic format; with
    // nothing but the Jupiter request it has to pass.
    EXPECT_EQ(RefusalOf(with({"--sites", sites})), "");
    // Above, a chart together with --output is refused; alone it passes, and the --start that
    // RefusalOf puts in front is no obstacle to --tonight.
    EXPECT_EQ(RefusalOf({"--tonight", "--chart", "n.svg"}), "");
    // A group and a single phenomenon may share one list: the plural eclipses is accepted where
    // eclipse is refused above. --format ics goes with the list, while --format almanac does not.
    EXPECT_EQ(RefusalOf({"--phenomena", "eclipses,opposition", "--days", "30", "--format", "ics"}), "");
}

// Without --format: the classic lines for what they show, one planet and one
// of rise, transit and set at a site of the classic options; a table for
// anything else.
TEST(CheckOptions, TheDefaultFormatIsClassicOnlyForWhatTheClassicLinesShow)
{
    const Gazetteer none({});
    struct Case {
        std::vector<std::string> args;
        // The format CheckOptions settles on; only the csv row has it typed.
        OutputFormat format;
    };
    // The second row's site, 47.16 and 1.84 hours, is nearly that of the fourth, as 1.84 * 15 =
    // 27.6 degrees; giving it by --lat and --lon is enough to make a table. --tz and --method
    // accurate keep the classic lines, whereas a second event, --elevation or --output ends them.
    // --chart without --format gives Svg.
    const Case cases[] = {
        {{"--planet", "jupiter", "--event", "rise"}, OutputFormat::Classic},
        {{"--planet", "5", "--event", "3", "--latitude", "47.16", "--longitude", "1.84", "--zone", "2", "--days",
          "3", "--dir", "d", "--quiet"},
         OutputFormat::Classic},
        {{"--planet", "mars", "--event", "transit", "--tz", "Europe/Bucharest", "--method", "accurate"},
         OutputFormat::Classic},
        {{"--planet", "mars", "--event", "rise", "--lat", "47.16N", "--lon", "27.59E", "--zone", "2"},
         OutputFormat::Table},
        {{"--planet", "mars,venus", "--event", "rise"}, OutputFormat::Table},
        {{"--planet", "all", "--event", "rise"}, OutputFormat::Table},
        {{"--planet", "sun", "--event", "rise"}, OutputFormat::Table},
        {{"--planet", "moon", "--event", "rise"}, OutputFormat::Table},
        {{"--planet", "mars", "--event", "rise,set"}, OutputFormat::Table},
        {{"--planet", "mars", "--event", "lower-transit"}, OutputFormat::Table},
        {{"--planet", "mars", "--event", "rise", "--elevation", "100"}, OutputFormat::Table},
        {{"--planet", "mars", "--event", "rise", "--output", "t.txt"}, OutputFormat::Table},
        {{"--planet", "mars", "--event", "rise", "--chart", "c.svg"}, OutputFormat::Svg},
        {{"--planet", "mars", "--event", "rise", "--format", "csv"}, OutputFormat::Csv},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--start", "2027-01-01"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string typed;
        for (const std::string& a : c.args) typed += a + " ";
        // Nothing catches BadOption here, so a row that CheckOptions refuses ends the test with an
        // exception, not with a mismatched format: every row has to be a valid request.
        EXPECT_EQ(CheckOptions(ParseOptions(args), [&]() -> const Gazetteer& { return none; }).format, c.format)
            << typed;
    }
}

}  // namespace
}  // namespace pe
