// Chart runs of the real binary: the SVG read back against the CSV of the
// same run, a chart alone, the default span, refused options, a file that
// cannot be written, a terminated run, and the picture as a renderer draws it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calendar/day_number.hpp"
#include "child_process.hpp"
#include "support/svg_reading.hpp"
#include "support/temp_dir.hpp"

namespace pe::e2e {
namespace {

using test::TempDir;
using test::ReadFile;

namespace fs = std::filesystem;
using test::Elements;

constexpr const char* Python = "/usr/bin/python3";

std::size_t Files(const fs::path& dir)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

std::vector<test::PathPoint> CurvePoints(const std::string& svg, const std::string& body, const std::string& event)
{
    return test::PointsOf(test::CurvePath(svg, body, event));
}

DayNumber DayOf(const std::string& date)
{
    int y = 0, m = 0, d = 0;
    std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d);
    return DayNumberOfDate({static_cast<Int16>(d), static_cast<Int16>(m), static_cast<Int16>(y)});
}

struct CsvEvent {
    DayNumber day;
    double hours;
    std::string line;
};

// The CSV's rows: all of them, and those with an event.
std::vector<std::vector<std::string>> CsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) f.push_back(field);
        if (line.back() == ',') f.emplace_back();
        rows.push_back(f);
    }
    return rows;
}

const std::vector<std::string> JupiterYear = {"--planet", "jupiter", "--event", "transit", "--tz", "Europe/Bucharest",
                                              "--latitude", "44.4139", "--longitude", "1.7397541", "--start", "2027-01-01"};

// The points of the chart read back through the axes' scale are the CSV's
// local dates and times of the same run, within a pixel; the CSV holds the
// columns asked for and none of the Sun's that shade the chart.
TEST(ChartRun, PointsReadBackToTheCsvOfTheSameRunWithinAPixel)
{
    const TempDir temp("chart");
    const fs::path& dir = temp.path();
    const BatchRun run = RunBatchIn(dir, With(JupiterYear, {"--chart", "x.svg", "--format", "csv"}));
    ASSERT_EQ(run.ending, ExitedWith(0)) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string svg = ReadFile(dir / "x.svg");
    ASSERT_FALSE(svg.empty());

    std::vector<CsvEvent> events;
    std::map<std::string, int> dates;
    for (const auto& f : CsvRows(run.out)) {
        ASSERT_EQ(f.size(), 7u);
        EXPECT_EQ(f[1] + " " + f[2], "jupiter transit");
        ++dates[f[0]];
        if (f[6] != "event") continue;
        int h = 0, m = 0, s = 0;
        std::sscanf(f[3].c_str(), "%d:%d:%d", &h, &m, &s);
        events.push_back({DayOf(f[0]), h + m / 60.0 + s / 3600.0, f[0] + " " + f[3]});
    }
    // The default span of a chart: the year of the start date.
    EXPECT_EQ(dates.size(), 365u);
    EXPECT_EQ(dates.begin()->first, "2027-01-01");
    EXPECT_EQ(dates.rbegin()->first, "2027-12-31");

    const test::Plot plot = test::PlotOf(svg);
    EXPECT_EQ(plot.firstDay, DayOf("2027-01-01"));
    EXPECT_EQ(plot.lastDay, DayOf("2027-12-31"));
    const std::vector<test::PathPoint> points = CurvePoints(svg, "jupiter", "transit");
    ASSERT_EQ(points.size(), events.size());
    const double pixelHours = 24.0 / plot.width;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto row = static_cast<long>(std::floor((points[i].y - plot.top) / plot.RowHeight()));
        const double fromNoon = (points[i].x - plot.left) / plot.width * 24;
        const DayNumber night = plot.firstDay - 1 + row;
        const DayNumber day = fromNoon >= 12 ? night + 1 : night;
        const double hours = fromNoon >= 12 ? fromNoon - 12 : fromNoon + 12;
        EXPECT_EQ(day, events[i].day) << events[i].line;
        EXPECT_NEAR(hours, events[i].hours, pixelHours) << events[i].line;
    }
    // The Sun's rows shade the chart without showing in the table.
    std::map<std::string, int> bands;
    for (auto& path : Elements(svg, "path"))
        if (path.count("data-band")) ++bands[path["data-band"]];
    EXPECT_EQ(bands.size(), 5u);  // the accurate method's day, three twilights and night
    EXPECT_EQ(Elements(svg, "path").size(), 1 + [&] {
        std::size_t n = 0;
        for (auto& [band, count] : bands) n += static_cast<std::size_t>(count);
        return n;
    }());
    EXPECT_EQ(Files(dir), 1u);
}

// A chart alone: no table on the standard output, no result file; the span
// without --days is the year of the start date, from the start given or, without
// --start, from 1 January of today's year.
TEST(ChartRun, AloneWritesTheChartOnlyOverTheYearOfTheStart)
{
    const auto now = std::chrono::system_clock::now();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // UTC: mid-year today gives the same year in any zone; near New Year the case is skipped.
    const CivilDate today = CivilDateOfDayNumber(2440588 + seconds / 86400);
    const struct {
        std::vector<std::string> span;
        std::string first, last;
    } cases[] = {
        {{"--start", "2027-03-20"}, "2027-03-20", "2027-12-31"},
        {{"--start", "2027-03-20", "--days", "30"}, "2027-03-20", "2027-04-18"},
        {{"--start", "2028-01-01"}, "2028-01-01", "2028-12-31"},
        {{}, std::to_string(today.year) + "-01-01", std::to_string(today.year) + "-12-31"},
    };
    for (const auto& c : cases) {
        if (c.span.empty() && ((today.month == 12 && today.day == 31) || (today.month == 1 && today.day == 1)))
            continue;
        const TempDir temp("chart");
        const fs::path& dir = temp.path();
        const BatchRun run = RunBatchIn(dir, With({"--chart", "c.svg", "--planet", "all", "--event", "all", "--zone", "2", "--latitude", "44.4139"}, c.span));
        ASSERT_EQ(run.ending, ExitedWith(0)) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(Files(dir), 1u) << "the chart and nothing beside it";
        const test::Plot plot = test::PlotOf(ReadFile(dir / "c.svg"));
        EXPECT_EQ(plot.firstDay, DayOf(c.first)) << c.first;
        EXPECT_EQ(plot.lastDay, DayOf(c.last)) << c.last;
    }
}

TEST(ChartRun, BadCombinationsExitTwoWithOneLineAndTouchNoFile)
{
    const std::vector<std::string> base = {"--planet", "jupiter", "--event", "transit", "--start", "2027-01-01"};
    // A combination refused says its one line; a missing value is followed by the usage.
    const struct {
        std::vector<std::string> more;
        bool oneLine;
    } bad[] = {
        {{"--chart", "x.svg", "--format", "classic"}, true},
        {{"--chart", "x.svg", "--output", "t.csv"}, true},
        {{"--chart", "x.svg", "--dir", "."}, true},
        {{"--chart", "x.svg", "--quiet"}, true},
        {{"--chart", "x.svg", "--days", "36601"}, true},
        {{"--chart", "x.svg", "--tz", "Europe/Bucharest", "--zone", "2"}, true},
        {{"--chart", ""}, false},
    };
    for (const auto& [more, oneLine] : bad) {
        const TempDir temp("chart");
        const fs::path& dir = temp.path();
        const BatchRun run = RunBatchIn(dir, With(base, more));
        std::string shown;
        for (const auto& a : more) shown += a + " ";
        EXPECT_EQ(run.ending, ExitedWith(2)) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(run.err.rfind("planet-events: --", 0), 0u) << shown << run.err;
        if (oneLine) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
        }
        EXPECT_EQ(Files(dir), 0u) << shown;
    }
}

// A chart that cannot be written: one line naming it, the I/O code, before
// anything else is written; a terminated run leaves neither the chart nor a
// temporary file.
TEST(ChartRun, AFileThatCannotBeWrittenOrATerminatedRunLeavesNoChart)
{
    const TempDir temp("chart");
    const fs::path& dir = temp.path();
    const BatchRun failed = RunBatchIn(dir, With(JupiterYear, {"--chart", "missing/x.svg", "--format", "csv"}));
    EXPECT_EQ(failed.ending, ExitedWith(2)) << failed.err;  // no such directory
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find("missing/x.svg"), std::string::npos) << failed.err;
    EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
    EXPECT_EQ(Files(dir), 0u);

    ChildSetup setup;
    setup.args = {"--chart", "all.svg", "--planet", "all", "--event", "all", "--start", "2000-01-01",
                  "--days", "36600"};
    setup.directory = dir;
    ChildProcess run(setup);
    // Until the temporary file exists, so the signal comes during the run.
    for (int i = 0; i < 500 && Files(dir) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.WaitForEnd(), ExitedWith(128 + SIGTERM));
    EXPECT_EQ(Files(dir), 0u);
}

// Every point of every curve lies inside the plot, on the shortest spans
// too, where the Sun's rows of the dates beside the span (kept for the
// shading) lie above and below it.
TEST(ChartRun, EveryPointOfEveryCurveLiesInsideThePlot)
{
    const TempDir temp("chart");
    const fs::path& dir = temp.path();
    const struct {
        const char* start;
        const char* days;
        const char* tz;
    } spans[] = {
        {"2027-06-01", "1", "Europe/Bucharest"},
        {"2027-12-31", "2", "UTC"},
        {"2027-03-27", "3", "Europe/Bucharest"},
        {"2027-06-01", "40", "Asia/Kolkata"},
    };
    for (const auto& s : spans) {
        const std::string shown = std::string(s.start) + " +" + s.days + " " + s.tz;
        const BatchRun r = RunBatchIn(dir, {"--planet", "all,sun", "--event", "all", "--chart", "e.svg", "--start",
                                            s.start, "--days", s.days, "--tz", s.tz});
        ASSERT_EQ(r.ending, ExitedWith(0)) << shown << r.err;
        const std::string svg = ReadFile(dir / "e.svg");
        const test::Plot plot = test::PlotOf(svg);
        std::size_t points = 0;
        for (const auto& path : Elements(svg, "path")) {
            if (path.count("data-body") == 0) continue;
            for (const test::PathPoint& p : test::PointsOf(path.at("d"))) {
                ++points;
                EXPECT_GE(p.x, plot.left) << shown << " " << path.at("data-body") << " " << path.at("data-event");
                EXPECT_LE(p.x, plot.left + plot.width) << shown << " " << path.at("data-body");
                EXPECT_GE(p.y, plot.top) << shown << " " << path.at("data-body") << " " << path.at("data-event");
                EXPECT_LE(p.y, plot.top + plot.height) << shown << " " << path.at("data-body") << " " << path.at("data-event");
            }
        }
        EXPECT_GT(points, 0u) << shown;
    }
}

bool Near(const std::array<int, 3>& c, int r, int g, int b, int tolerance)
{
    return std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance && std::abs(c[2] - b) <= tolerance;
}

// December at 44 N from the real program, drawn by rsvg-convert: night at
// midnight, day at noon, night in the first and last rows' parts beside the
// span, and Jupiter's orange where the CSV puts a transit.
TEST(ChartRun, RenderedDecemberAt44NorthShowsNightDayAndTheTransit)
{
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0 || access(Python, X_OK) != 0)
        GTEST_SKIP() << "rsvg-convert (Debian librsvg2-bin) or " << Python << " is absent: no render test";
    const TempDir temp("chart");
    const fs::path& dir = temp.path();
    const BatchRun run = RunBatchIn(dir, {"--chart", "d.svg", "--format", "csv", "--planet", "jupiter", "--event", "transit",
                                "--latitude", "44", "--zone", "2", "--start", "2027-12-01", "--days", "31"});
    ASSERT_EQ(run.ending, ExitedWith(0)) << run.err;
    const std::string svg = ReadFile(dir / "d.svg");
    const test::Plot plot = test::PlotOf(svg);
    ASSERT_EQ(std::system(("rsvg-convert -w 1188 -h 840 -o " + (dir / "d.png").string() + " " +
                           (dir / "d.svg").string()).c_str()),
              0);

    // A transit of the CSV, and the pixels around its point.
    std::pair<double, double> transit{};
    for (const auto& f : CsvRows(run.out))
        if (f[0] == "2027-12-15" && f[6] == "event") {
            int h = 0, m = 0, s = 0;
            std::sscanf(f[3].c_str(), "%d:%d:%d", &h, &m, &s);
            transit = plot.At(DayOf(f[0]), h + m / 60.0 + s / 3600.0);
        }
    ASSERT_GT(transit.first, 0);
    // The first row holds the evening before the span, the last the morning
    // after it: shaded from the Sun's rows of those dates, not left blank.
    std::vector<std::pair<double, double>> points = {plot.At(DayOf("2027-12-16"), 0.33),
                                                     plot.At(DayOf("2027-12-15"), 12.33),
                                                     plot.At(DayOf("2027-11-30"), 20.33),
                                                     plot.At(DayOf("2028-01-01"), 4.33)};
    constexpr std::size_t Around = 4;  // the transit's pixels after these
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) points.emplace_back(transit.first + dx, transit.second + dy);
    std::string command = std::string(Python) + " " PE_SOURCE_DIR "/tests/output/png_pixels.py " + (dir / "d.png").string();
    for (const auto& [x, y] : points)
        command += " " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::array<int, 3>> colours;
    std::array<int, 3> c{};
    while (std::fscanf(pipe, "%d %d %d", &c[0], &c[1], &c[2]) == 3) colours.push_back(c);
    EXPECT_EQ(pclose(pipe), 0);
    ASSERT_EQ(colours.size(), points.size());
    EXPECT_TRUE(Near(colours[0], 0x2e, 0x3b, 0x57, 12)) << "night at 00:20: " << colours[0][0] << " " << colours[0][1]
                                                        << " " << colours[0][2];
    EXPECT_TRUE(Near(colours[1], 0xe8, 0xee, 0xf7, 12)) << "day at 12:20";
    EXPECT_TRUE(Near(colours[2], 0x2e, 0x3b, 0x57, 12)) << "night at 20:20 the evening before the span";
    EXPECT_TRUE(Near(colours[3], 0x2e, 0x3b, 0x57, 12)) << "night at 04:20 the morning after the span";
    int orange = 0;
    for (std::size_t i = Around; i < colours.size(); ++i) orange += Near(colours[i], 0xf0, 0x7c, 0x14, 30);
    EXPECT_GT(orange, 0) << "Jupiter's transit of 15 December";
}

}  // namespace
}  // namespace pe::e2e
