// Batch runs of the real binary for the observer's sky: the twilights, the
// chosen horizon, height and air, the lower transit, the Moon's phases and
// --tonight.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "support/svg_reading.hpp"
#include "support/temp_dir.hpp"

namespace pe::e2e {
namespace {

namespace fs = std::filesystem;
using pe::test::Elements;
using pe::test::PathPoint;
using pe::test::PointsOf;
using pe::test::CurvePath;
using pe::test::PlotOf;

class SkyRun : public ::testing::Test {
protected:
    BatchRun Batch(const std::vector<std::string>& args) { return RunBatchIn(dir_, args); }
    test::TempDir temp_{"sky"};
    const fs::path& dir_ = temp_.path();
};

const std::vector<std::string> Accurate = {"--method", "accurate", "--tz", "Europe/Bucharest", "--start", "2027-03-14",
                                           "--days", "3"};

TEST_F(SkyRun, RefusalsExitTwoNamingTheOption)
{
    const struct {
        std::vector<std::string> args;
        std::string firstLine;
    } cases[] = {
        {{"--method", "classic", "--planet", "sun", "--event", "rise", "--format", "csv", "--horizon", "6"},
         "planet-events: --horizon, "},
        {{"--method", "classic", "--planet", "sun", "--event", "civil-dusk", "--format", "csv"},
         "planet-events: --event civil-dusk: needs"},
        {{"--method", "classic", "--planet", "mars", "--event", "lower-transit", "--format", "csv"},
         "planet-events: --event lower-transit: "},
        {{"--tonight", "--method", "classic"}, "planet-events: --tonight: needs the accurate method"},
        {{"--tonight", "--end", "2027-03-16"}, "planet-events: --tonight: one night"},
        {With(Accurate, {"--planet", "mars", "--event", "amurg-nautic", "--format", "csv"}),
         "planet-events: --event amurg-nautic: the twilights"},
        {With(Accurate, {"--planet", "sun", "--event", "full-moon", "--format", "csv"}),
         "planet-events: --event full-moon: the phases"},
        {With(Accurate, {"--planet", "sun", "--event", "rise", "--format", "csv", "--horizon", "90"}),
         "planet-events: --horizon: "},
        {With(Accurate, {"--planet", "sun", "--event", "rise", "--format", "csv", "--elevation", "-1"}),
         "planet-events: --elevation: "},
        {With(Accurate, {"--planet", "sun", "--event", "rise", "--format", "csv", "--pressure", "0"}),
         "planet-events: --pressure: "},
        {With(Accurate, {"--planet", "sun", "--event", "rise", "--format", "csv", "--min-altitude", "5"}),
         "planet-events: --min-altitude, "},
        {{"--tonight", "--planet", "mars"}, "planet-events: --tonight: not with --planet"},
        {{"--tonight", "--format", "csv"}, "planet-events: --tonight: --format table or json"},
        {{"--tonight", "--days", "2"}, "planet-events: --tonight: one night"},
        {{"--tonight", "0999-06-01"}, "planet-events: --tonight: the accurate method covers"},
        {{"--tonight", "2027-02-30"}, "planet-events: --tonight: expected an existing date"},
        // A date the site's clocks skipped had no evening of its own.
        {{"--tonight", "2011-12-30", "--place", "Apia"},
         "planet-events: --tonight: 2011-12-30 did not exist in Pacific/Apia (its clocks went from 2011-12-29 to "
         "2011-12-31); ask for the night of either"},
        {{"--tonight", "2011-12-30", "--lat", "13.8S", "--lon", "171.8W", "--tz", "Pacific/Apia"},
         "planet-events: --tonight: 2011-12-30 did not exist in Pacific/Apia"},
    };
    for (const auto& c : cases) {
        const BatchRun r = Batch(c.args);
        SCOPED_TRACE(c.firstLine);
        EXPECT_EQ(r.ending, ExitedWith(2));
        EXPECT_EQ(r.err.rfind(c.firstLine, 0), 0u) << r.err;
    }
}

// The options at their defaults, or a horizon of 0 (refraction 34' there),
// change no byte.
TEST_F(SkyRun, DefaultsAndAZeroHorizonGiveTheSameBytes)
{
    const std::vector<std::string> run =
        With(Accurate, {"--planet", "sun,moon,mars", "--event", "rise,set", "--format", "csv"});
    const BatchRun plain = Batch(run);
    ASSERT_EQ(plain.ending, ExitedWith(0)) << plain.err;
    // The element type is spelled out because a loop over nested bare braces has no type to
    // deduce. The second set gives height, pressure and temperature together, so a failure there
    // doesn't tell which of the three changed the output.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--horizon", "0"},
          std::vector<std::string>{"--elevation", "0", "--pressure", "1010", "--temperature", "10"}}) {
        const BatchRun r = Batch(With(run, extra));
        ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
        EXPECT_EQ(r.out, plain.out) << extra[0];
    }
}

// --event all for the Sun: the nine columns in the order of the day.
TEST_F(SkyRun, EveryTwilightOfTheSunInTimeOrder)
{
    const BatchRun r = Batch(With(Accurate, {"--planet", "sun", "--event", "all", "--format", "csv"}));
    ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
    // Both the set of events and their order are checked against this list: a missing, extra or
    // misplaced row makes the vectors differ.
    const std::vector<std::string> order = {"dawn", "nautical-dawn", "civil-dawn", "rise", "transit",
                                            "set",  "civil-dusk",    "nautical-dusk", "dusk"};
    std::vector<std::string> events, times;
    for (const std::string& line : Lines(r.out))
        if (line.rfind("2027-03-15,", 0) == 0) {
            // Splits the row at its commas: date, body, event, local time and so on, hence f[2]
            // for the event and f[3] for the time.
            std::stringstream in(line);
            std::vector<std::string> f;
            for (std::string x; std::getline(in, x, ',');) f.push_back(x);
            events.push_back(f[2]);
            times.push_back(f[3]);
        }
    EXPECT_EQ(events, order);
    // The times are compared as text, which works because they are zero-padded and all nine fall
    // on the same civil date; an event past midnight would sort first.
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
}

// The height lowers the horizon: the Sun rises earlier seen from 100 m and
// from 3000 m (the dip, 17.6' and 96.4', and the site's height).
TEST_F(SkyRun, TheHeightBringsTheSunriseForward)
{
    std::vector<std::string> rises;
    for (const char* metres : {"0", "100", "3000"}) {
        const BatchRun r = Batch(With(Accurate, {"--planet", "sun", "--event", "rise", "--format", "csv",
                                                 "--elevation", metres}));
        ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
        rises.push_back(Lines(r.out).at(2).substr(20, 8));  // 2027-03-15's local time
    }
    // Only the run at height 0 is pinned to the second; for the other two the order alone is
    // checked, as text, which for zero-padded times is the order in time.
    EXPECT_EQ(rises[0], "06:28:47");
    EXPECT_GT(rises[0], rises[1]);
    EXPECT_GT(rises[1], rises[2]);
}

TEST_F(SkyRun, TonightAtBucharestAsATableAndAsJson)
{
    const BatchRun table = Batch({"--tonight", "2027-03-15", "--tz", "Europe/Bucharest"});
    ASSERT_EQ(table.ending, ExitedWith(0)) << table.err;
    const std::string& t = table.out;
    for (const char* text : {"  18:21  sunset", "  18:50  civil dusk", "  19:24  nautical dusk",
                             "  19:58  astronomical dusk", "  06:27  sunrise", "Moon: first quarter"})
        EXPECT_NE(t.find(text), std::string::npos) << text;
    // The windows by their start: Mars and Jupiter from nautical dusk.
    const std::size_t mars = t.find("\nMars "), jupiter = t.find("\nJupiter "), notSeen = t.find("Not seen tonight:");
    // The text searched for starts with a newline, so only a line that begins with the planet's
    // name counts, not a mention of it further along.
    ASSERT_NE(mars, std::string::npos);
    ASSERT_NE(jupiter, std::string::npos);
    EXPECT_LT(jupiter, notSeen);
    // The window opens at 19:24, the nautical dusk found above, and closes the next morning, which
    // is why its end is the smaller number.
    EXPECT_NE(t.find("19:24-04:40"), std::string::npos);
    EXPECT_NE(t.find("Neptune  too close to the Sun"), std::string::npos);
    // The date as --start, and JSON.
    EXPECT_EQ(Batch({"--tonight", "--start", "2027-03-15", "--tz", "Europe/Bucharest"}).out, t);
    const BatchRun json = Batch({"--tonight", "2027-03-15", "--tz", "Europe/Bucharest", "--format", "json"});
    ASSERT_EQ(json.ending, ExitedWith(0)) << json.err;
    // The whole night is a single line of JSON. Its times carry a date as well, since a night
    // covers two.
    EXPECT_EQ(Lines(json.out).size(), 1u);
    EXPECT_NE(json.out.find("\"civil_dusk\":{\"local\":\"18:50\",\"date\":\"2027-03-15\""), std::string::npos);
    EXPECT_NE(json.out.find("{\"planet\":\"mars\""), std::string::npos);
}

// 78.2 N: the polar night (the Sun never rises; the night is noon to noon,
// with nautical and astronomical twilight), and the midnight sun (no night).
TEST_F(SkyRun, TonightInThePolarNightAndUnderTheMidnightSun)
{
    // The longitude is in hours: 1.04 x 15 = 15.6 degrees east.
    const std::vector<std::string> site = {"--latitude", "78.2", "--longitude", "1.04", "--tz", "Arctic/Longyearbyen"};
    const BatchRun dark = Batch(With(site, {"--tonight", "2027-12-15"}));
    ASSERT_EQ(dark.ending, ExitedWith(0)) << dark.err;
    EXPECT_NE(dark.out.find("the polar night"), std::string::npos);
    EXPECT_EQ(dark.out.find("sunset"), std::string::npos);
    EXPECT_NE(dark.out.find("astronomical dusk"), std::string::npos);
    EXPECT_NE(dark.out.find("\nSaturn "), std::string::npos);
    const BatchRun bright = Batch(With(site, {"--tonight", "2027-06-21"}));
    ASSERT_EQ(bright.ending, ExitedWith(0)) << bright.err;
    EXPECT_NE(bright.out.find("The Sun does not set"), std::string::npos);
    // The spaces count: names are padded to nine columns, "Mars" with five and "Neptune" with two.
    EXPECT_NE(bright.out.find("Mars     no dark sky tonight"), std::string::npos);
}

// What a new user met: a polar night's window in two stretches (the longest
// shown, the other below it, the best moment over both), a --sun-altitude
// above the sunset circle (the window opens before sunset; under the midnight
// sun the Sun's centre still dips below 0 degrees), a planet the naked eye
// cannot see, and "up" for a planet already up when the night begins.
TEST_F(SkyRun, TonightsWindowsWhereverTheSkyIsDarkEnough)
{
    const BatchRun polar = Batch({"--tonight", "2025-12-01", "--lat", "78.22", "--lon", "15.65", "--tz",
                                  "Arctic/Longyearbyen"});
    ASSERT_EQ(polar.ending, ExitedWith(0)) << polar.err;
    for (const char* line : {"\nJupiter  up    02:58 up    15:55-09:35 02:58 33 ", "\n                           and 14:02-14:06\n",
                             "\nUranus   up    23:01 up    14:02-08:41 23:01 32 ", " 7.7  binoculars\n",
                             "\nbinoculars: fainter than magnitude 6"})
        EXPECT_NE(polar.out.find(line), std::string::npos) << line << "\n" << polar.out;
    EXPECT_EQ(polar.out.find("5.7  binoculars"), std::string::npos);  // Uranus, 5.7: the naked eye's
    const BatchRun json = Batch({"--tonight", "2025-12-01", "--lat", "78.22", "--lon", "15.65", "--tz",
                                 "Arctic/Longyearbyen", "--format", "json"});
    ASSERT_EQ(json.ending, ExitedWith(0)) << json.err;
    const std::size_t jupiter = json.out.find("{\"planet\":\"jupiter\"");
    ASSERT_NE(jupiter, std::string::npos);
    const std::string planet = json.out.substr(jupiter, json.out.find("{\"planet\"", jupiter + 1) - jupiter);
    EXPECT_NE(planet.find("\"up_at_start\":true"), std::string::npos) << planet;
    EXPECT_NE(planet.find("\"stretches\":[{\"start\":{\"local\":\"14:02\""), std::string::npos) << planet;
    EXPECT_NE(planet.find("},{\"start\":{\"local\":\"15:55\""), std::string::npos) << planet;
    EXPECT_NE(planet.find("\"naked_eye\":true"), std::string::npos) << planet;
    EXPECT_NE(json.out.find("\"magnitude\":7.7"), std::string::npos);
    EXPECT_NE(json.out.find("\"naked_eye\":false"), std::string::npos);

    // The Sun's centre at 0 degrees: at Quito 3 minutes before sunset.
    const BatchRun quito = Batch({"--tonight", "2025-03-21", "--place", "Quito", "--sun-altitude", "0"});
    ASSERT_EQ(quito.ending, ExitedWith(0)) << quito.err;
    EXPECT_NE(quito.out.find("  18:24  sunset"), std::string::npos) << quito.out;
    EXPECT_NE(quito.out.find("\nMars     up    19:46 01:48 18:21-01:02 "), std::string::npos) << quito.out;
    // At Tromsø under the midnight sun, 91 minutes of it below 0 degrees.
    const BatchRun tromso = Batch({"--tonight", "2025-05-19", "--place", "Tromso", "--sun-altitude", "0"});
    ASSERT_EQ(tromso.ending, ExitedWith(0)) << tromso.err;
    EXPECT_NE(tromso.out.find("The Sun does not set"), std::string::npos) << tromso.out;
    EXPECT_NE(tromso.out.find(" 23:54-01:26 "), std::string::npos) << tromso.out;
}

// The night's chart: the five bands in the order of the evening, without
// gaps, across the plot; a curve for each body above the horizon, inside it.
TEST_F(SkyRun, TonightsChartHasTheSkyBandsAndTheCurves)
{
    const std::string file = (dir_ / "night.svg").string();
    const BatchRun r = Batch({"--tonight", "2027-03-15", "--tz", "Europe/Bucharest", "--chart", file});
    ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
    EXPECT_EQ(r.out, "");  // the chart alone writes no table
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto plot = Elements(svg, "rect");
    double left = 0, right = 0, top = 0, bottom = 0;
    std::vector<std::string> bands;
    // Where the next band has to begin: the plot's left side at first, then the right side of the
    // band before. This relies on the plot's rectangle coming ahead of the bands in the file.
    double edge = 0;
    for (const auto& e : plot) {
        if (e.count("data-role") && e.at("data-role") == "plot") {
            left = std::stod(e.at("x"));
            right = left + std::stod(e.at("width"));
            top = std::stod(e.at("y"));
            bottom = top + std::stod(e.at("height"));
            edge = left;
        }
        if (!e.count("data-band")) continue;
        bands.push_back(e.at("data-band"));
        EXPECT_NEAR(std::stod(e.at("x")), edge, 0.11) << e.at("data-band");
        edge = std::stod(e.at("x")) + std::stod(e.at("width"));
    }
    // The last band has to end at the plot's right side; with the check in the loop, this leaves
    // no gap or overlap beyond the tolerances.
    EXPECT_NEAR(edge, right, 0.2);
    // Seven rectangles of four classes: the twilights darken towards the night and come back in
    // reverse order towards the morning. There is no "day" among them.
    EXPECT_EQ(bands, (std::vector<std::string>{"civil", "nautical", "astronomical", "night", "astronomical",
                                               "nautical", "civil"}));
    for (const char* body : {"moon", "mars", "jupiter", "uranus"}) {
        const auto paths = Elements(svg, "path");
        const auto curve = std::find_if(paths.begin(), paths.end(), [&](const auto& e) {
            // count comes first because at() throws for a path without the attribute.
            return e.count("data-body") && e.at("data-body") == body;
        });
        ASSERT_NE(curve, paths.end()) << body;
        for (const PathPoint& p : PointsOf(curve->at("d"))) {
            EXPECT_GE(p.x, left - 0.1);
            EXPECT_LE(p.x, right + 0.1);
            EXPECT_GE(p.y, top - 0.1);
            EXPECT_LE(p.y, bottom + 0.1);
        }
    }
    EXPECT_NE(svg.find("Moon: first quarter, 53% lit"), std::string::npos);
    EXPECT_NE(svg.find("data-role=\"min-altitude\""), std::string::npos);
}

// The site's line under the title is never under the key's panel, however
// long the place's name and the sun's words: a long name with its sunset
// and sunrise, a polar night.
TEST_F(SkyRun, TonightsSiteLineClearsTheKeyPanel)
{
    for (const std::vector<std::string>& site :
         {std::vector<std::string>{"--tonight", "2027-03-15", "--place", "Santa Cruz de la Sierra"},
          {"--tonight", "2027-12-15", "--place", "Longyearbyen"},
          // 134 characters: set smaller to fit.
          {"--tonight", "2027-06-15", "--place", "San Fernando del Valle de Catamarca"},
          {"--tonight", "2027-06-15", "--lat", "33.45S", "--lon", "70.6667W", "--tz", "America/Argentina/ComodRivadavia"}}) {
        SCOPED_TRACE(site[3]);
        const std::string file = (dir_ / "night.svg").string();
        const BatchRun r = Batch(With(site, {"--chart", file}));
        ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
        std::ifstream in(file);
        const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto texts = Elements(svg, "text");
        const auto line = std::find_if(texts.begin(), texts.end(),
                                       [](const auto& e) { return e.count("data-role") && e.at("data-role") == "site"; });
        const auto rects = Elements(svg, "rect");
        const auto key = std::find_if(rects.begin(), rects.end(),
                                      [](const auto& e) { return e.count("data-role") && e.at("data-role") == "key"; });
        ASSERT_NE(line, texts.end());
        ASSERT_NE(key, rects.end());
        // The line's characters, each at most 0.6 of the font's size wide.
        const std::size_t start = svg.find(">", svg.find("data-role=\"site\"")) + 1;
        const std::string words = svg.substr(start, svg.find("</text>", start) - start);
        const long characters = std::count_if(words.begin(), words.end(), [](char c) { return (c & 0xC0) != 0x80; });
        const double size = std::stod(line->at("font-size"));
        const double end = std::stod(line->at("x")) + 0.6 * size * static_cast<double>(characters);
        const bool beside = end <= std::stod(key->at("x"));
        const bool above = std::stod(line->at("y")) + 0.3 * size <= std::stod(key->at("y"));
        EXPECT_TRUE(above || beside) << words << " ends at " << end << ", the key at " << key->at("x") << ","
                                     << key->at("y");
        EXPECT_LE(end, 1188 - 12) << "beyond the page: " << words;
    }
}

// A file that can't be opened gives an empty string and no error, so callers notice it only when
// the elements they look for are absent.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The accurate method's chart tells the twilights apart: its bands are the
// five classes (the classic method's chart keeps day, twilight and night).
TEST_F(SkyRun, TheAccurateChartHasFiveSkyBands)
{
    const std::string file = (dir_ / "year.svg").string();
    const BatchRun r = Batch({"--method", "accurate", "--planet", "mars", "--event", "rise", "--tz",
                              "Europe/Bucharest", "--start", "2027-01-01", "--days", "60", "--chart", file});
    ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
    std::vector<std::string> names;
    // A class may be drawn as several paths, so each name is kept once, at its first appearance;
    // the comparison below is therefore also about the order of drawing.
    for (const auto& e : Elements(ReadFile(file), "path"))
        if (e.count("data-band") && std::find(names.begin(), names.end(), e.at("data-band")) == names.end())
            names.push_back(e.at("data-band"));
    EXPECT_EQ(names, (std::vector<std::string>{"day", "civil", "nautical", "astronomical", "night"}));
}

// A chart of one date draws both nights it touches whole: every curve has
// an event in each of its two rows, where the morning half was empty before.
TEST_F(SkyRun, AChartOfOneDateDrawsWholeNights)
{
    for (const char* method : {"classic", "accurate"}) {
        const std::string file = (dir_ / "day.svg").string();
        const BatchRun r = Batch({"--method", method, "--planet", "jupiter,saturn", "--event", "rise,transit,set",
                                  "--zone", "2", "--start", "2027-03-15", "--days", "1", "--chart", file});
        // Both methods write to the same file name. Stopping here on a failed run keeps the second
        // pass from reading the first one's chart.
        ASSERT_EQ(r.ending, ExitedWith(0)) << r.err;
        const std::string svg = ReadFile(file);
        const auto plot = PlotOf(svg);
        for (const char* body : {"jupiter", "saturn"})
            for (const char* event : {"rise", "transit", "set"}) {
                const auto points = PointsOf(CurvePath(svg, body, event));
                // Has to be fatal, as points[0] and points[1] are read next.
                ASSERT_EQ(points.size(), 2u) << method << " " << body << " " << event;
                // SVG's y grows downwards, so the first point lies above the line between the two
                // rows, at top + RowHeight(), and the second below it.
                EXPECT_LT(points[0].y, plot.top + plot.RowHeight());
                EXPECT_GT(points[1].y, plot.top + plot.RowHeight());
            }
    }
}

}  // namespace
}  // namespace pe::e2e
