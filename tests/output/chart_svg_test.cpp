/*
 * Checks the text that ChartSvg writes by reading it back: requests and event rows go in, and the
 * bands, curves, labels and headings found in the markup are compared with them. MakeChart joins
 * request, rows and drawing, and several tests share one chart of a whole year that is built once.
 * PlotOf recovers the axes from the drawing, so that points can be turned into dates and hours and
 * dates and hours into points. The last two tests turn the drawing into pixels with external
 * programs and compare colours; they are skipped where those programs are absent, as is the XML
 * check without Python.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "calendar/calendar.hpp"
#include "output/chart_svg.hpp"
#include "support/classic_chart_rows.hpp"
#include "support/svg_reading.hpp"

namespace pe {
namespace {

using test::CurvePath;
using test::Elements;
using test::PathPoint;
using test::Plot;
using test::PlotOf;
using test::PointsOf;

// A full path, since Executable looks at this very file and does not search PATH as a shell would.
constexpr const char* Python = "/usr/bin/python3";

DayNumber Day(Int16 day, Int16 month, Int16 year)
{
    // The cast drops the fraction, so a midnight, whose Julian date ends in .5, becomes the whole
    // number of the noon after it: 2451544.5 gives 2451545.
    return static_cast<DayNumber>(JulianDayOfDate(day, month, year) + 0.5);
}

// Bucharest with its zone's rule, 78 N and 33.9 S.
constexpr ClassicChartSite Bucharest{44.4139, 26.0963115, 2, true};
constexpr ClassicChartSite Svalbard{78.0, 15.0, 1, false};

// The request and rows stay beside the drawing so that a test can compare points with rows, or
// alter the request and draw again without computing the rows anew.
struct Chart {
    ChartRequest request;
    std::vector<EventRow> rows;
    std::string svg;
};

// The zone name goes only into the request. The rows take their times from the site, so a caller
// with another site passes a name that fits it, as the polar charts do with UT+1.
Chart MakeChart(const ClassicChartSite& site, DayNumber first, DayNumber last, std::vector<ChartCurve> curves,
                std::string zone = "Europe/Bucharest")
{
    Chart c;
    c.request.latitude = site.latitude;
    c.request.longitude = site.longitude;
    c.request.zoneName = std::move(zone);
    c.request.firstDay = first;
    c.request.lastDay = last;
    c.request.methodName = "classic";
    c.request.curves = std::move(curves);
    // Reads the curves from the request, because the parameter was moved from just above.
    c.rows = ClassicChartRows(site, first, last, c.request.curves);
    c.svg = ChartSvg(c.request, c.rows);
    return c;
}

// Built at the first call and then shared by reference for the rest of the run, hence const; a
// test that needs a variation makes its own chart.
const Chart& BucharestYear()
{
    static const Chart chart = MakeChart(Bucharest, Day(1, 1, 2027), Day(31, 12, 2027), AllPlanetCurves());
    return chart;
}

// The status is the command's exit code, or -1 if it could not be started or did not exit by
// itself, for example when a signal ended it.
struct Command {
    int status;
    std::string output;
};

// The pipe carries standard output only, so callers that want error messages in their failure text
// add 2>&1 to the command.
Command RunShell(const std::string& command)
{
    Command result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    // Closed only after the output has been read to its end; a command still writing into a closed
    // pipe would be stopped and report a false failure.
    const int status = pclose(pipe);
    // WEXITSTATUS has a meaning only for a process that exited normally, so that is asked first.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool Executable(const char* path) { return access(path, X_OK) == 0; }

// Owns a uniquely named file for the length of a scope: the constructor creates it empty, others
// fill it by name, and the destructor removes it.
class TempFile {
public:
    explicit TempFile(const std::string& suffix)
    {
        std::string pattern = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + std::string("/chartXXXXXX") + suffix;
        // mkstemps writes the chosen letters over the six X in place, so it needs a writable copy
        // that ends in a null character.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // The suffix length tells mkstemps how many characters after the X to leave alone: 4 for
        // ".svg".
        const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
        // Only the name is needed from here on; WriteFile and rsvg-convert open the file
        // themselves.
        if (fd >= 0) close(fd);
        path_ = name.data();
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so a command started next reads the whole text.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The local date and hours of a point, read back through the axes' scale.
struct Reading {
    DayNumber day;
    double hours;
};

// The inverse of the chart's scale, in which a row runs from noon to noon and the first row is the
// night before the first date. With firstDay D, row 0 at 18 hours from noon reads as 06:00 on D,
// and row 1 at 6 hours as 18:00 on D.
Reading ReadPoint(const Plot& plot, double x, double y)
{
    const auto row = static_cast<long>(std::floor((y - plot.top) / plot.RowHeight()));
    const double fromNoon = (x - plot.left) / plot.width * 24.0;
    const DayNumber night = plot.firstDay - 1 + row;
    // The right half of a row lies after midnight and so belongs to the next date; midnight itself
    // reads as hour 0 of that date.
    return fromNoon >= 12.0 ? Reading{night + 1, fromNoon - 12.0} : Reading{night, fromNoon + 12.0};
}

TEST(ChartSvg, ParsesAsXmlWithEveryNameEscaped)
{
    if (!Executable(Python)) GTEST_SKIP() << Python << " is absent: the XML check needs it";
    Chart chart = MakeChart(Bucharest, Day(1, 3, 2027), Day(30, 4, 2027), {{Body::Jupiter, Phenomenon::Transit}});
    // Holds angle brackets, an ampersand and double quotes, which would break the markup if they
    // were written as they are.
    chart.request.zoneName = "Test/<A&B> \"zone\"";
    chart.request.methodName = "classic & co";
    for (const std::string& svg : {BucharestYear().svg, ChartSvg(chart.request, chart.rows)}) {
        TempFile file(".svg");
        WriteFile(file.path(), svg);
        const Command parse = RunShell(std::string(Python) +
                                  " -c 'import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot();"
                                  " print(r.tag, r.get(\"viewBox\"))' " +
                                  file.path() + " 2>&1");
        EXPECT_EQ(parse.status, 0) << parse.output;
        // ElementTree puts the namespace in braces before the tag, so this checks the namespace
        // too. The view box is the size that the label test and the renderer count on.
        EXPECT_EQ(parse.output, "{http://www.w3.org/2000/svg}svg 0 0 1188 840\n");
    }
}

TEST(ChartSvg, StandsAloneWithBandsAndOneCurvePerBodyAndPhenomenon)
{
    const std::string& svg = BucharestYear().svg;
    // Nothing fetched: no links, no style sheets, no named font without a generic fallback.
    for (const char* outside : {"href", "url(", "@import", "<style", "<image", "<script"})
        EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
    for (auto& text : Elements(svg, "g"))
        if (text.count("font-family")) {
            EXPECT_EQ(text["font-family"], "sans-serif");
        }

    std::map<std::string, int> bands;
    std::map<std::string, int> curves;
    for (auto& path : Elements(svg, "path")) {
        // A band may consist of several separate areas and is only required to appear, whereas a
        // curve must be a single path however often it breaks.
        if (path.count("data-band")) ++bands[path["data-band"]];
        if (path.count("data-body")) ++curves[path["data-body"] + " " + path["data-event"]];
    }
    for (const char* band : {"day", "twilight", "night"}) EXPECT_GE(bands[band], 1) << band;
    // The lookups above insert any missing name, so this size can only reveal a band beyond the
    // three.
    EXPECT_EQ(bands.size(), 3u);
    // Seven planets times three phenomena. Counted before the loop below, whose lookups would add
    // missing names to the map.
    EXPECT_EQ(curves.size(), 21u);
    for (const char* body : {"mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune"})
        for (const char* event : {"rise", "transit", "set"}) EXPECT_EQ((curves[std::string(body) + " " + event]), 1);
}

// The heading gives the site in degrees with its hemispheres (and not the
// classic method's hours).
TEST(ChartSvg, TheHeadingGivesTheSiteInDegrees)
{
    ChartRequest request;
    request.latitude = -33.45;
    request.longitude = -70.65;
    request.zoneName = "America/Santiago";
    request.firstDay = Day(1, 1, 2027);
    request.lastDay = Day(31, 1, 2027);
    request.methodName = "accurate";
    // No rows are needed, as the heading comes from the request alone.
    const std::string svg = ChartSvg(request, {});
    EXPECT_NE(svg.find(">Site 33.4500\u00b0 S, 70.6500\u00b0 W "), std::string::npos);
    EXPECT_EQ(svg.find(" h)"), std::string::npos);
}

// A row is a night from noon: a week from 1 March begins with the night of
// 28 February to 1 March (for 1 March's mornings), and says so; a year's rows
// keep the days of the month.
TEST(ChartSvg, TheRowsOfSomeWeeksAreNamedByTheirNights)
{
    // Texts anchored at their end are taken to be the row labels.
    const std::regex label("<text [^>]*text-anchor=\"end\"[^>]*>([^<]*)</text>");
    const auto labels = [&](const std::string& svg) {
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1]);
        return found;
    };
    // Eight labels for seven dates, because the morning of the first date lies in the row of the
    // night before.
    const std::vector<std::string> week = {"28 Feb\u20131 Mar", "1\u20132 Mar", "2\u20133 Mar", "3\u20134 Mar",
                                           "4\u20135 Mar",      "5\u20136 Mar", "6\u20137 Mar", "7\u20138 Mar"};
    const Chart chart = MakeChart(Bucharest, Day(1, 3, 2026), Day(7, 3, 2026), AllPlanetCurves());
    EXPECT_EQ(labels(chart.svg), week);
    EXPECT_NE(chart.svg.find("named by its two"), std::string::npos);
    const std::vector<std::string> year = labels(BucharestYear().svg);
    EXPECT_NE(std::find(year.begin(), year.end(), "Jan 2027"), year.end());
    // The en dash stands only in labels that name a night by its two dates, so a year's labels
    // must have none.
    EXPECT_EQ(std::find_if(year.begin(), year.end(), [](const std::string& t) { return t.find("\u2013") != t.npos; }),
              year.end());
}

TEST(ChartSvg, PointsReadBackToTheRowsTimesWithinAPixel)
{
    const Chart& chart = BucharestYear();
    const Plot plot = PlotOf(chart.svg);
    const struct {
        ChartCurve curve;
        const char* body;
        const char* event;
    } cases[] = {
        {{Body::Jupiter, Phenomenon::Transit}, "jupiter", "transit"},
        {{Body::Mercury, Phenomenon::Rise}, "mercury", "rise"},
        {{Body::Venus, Phenomenon::Set}, "venus", "set"},
    };
    for (const auto& c : cases) {
        // Rows that carry a state instead of a time give no point; the remaining ones must match
        // the path's points one to one and in the same order.
        std::vector<const EventRow*> events;
        for (const EventRow& row : chart.rows)
            if (row.body == c.curve.body && row.event == c.curve.event && row.state == DayState::Event)
                events.push_back(&row);
        const std::vector<PathPoint> points = PointsOf(CurvePath(chart.svg, c.body, c.event));
        // Must stop the test on a mismatch, since the loop below indexes both lists together.
        ASSERT_EQ(points.size(), events.size());
        // One unit of the drawing expressed in hours, the tolerance for times read back.
        const double pixelHours = 24.0 / plot.width;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Reading r = ReadPoint(plot, points[i].x, points[i].y);
            EXPECT_EQ(r.day, events[i]->localDay) << i;
            EXPECT_NEAR(r.hours, static_cast<double>(events[i]->localHours), pixelHours) << i;
            if (i == 0) continue;
            EXPECT_GE(points[i].y, points[i - 1].y) << "points in date order";
            // Two events in one row wrap across noon: the curve starts again.
            if (points[i].y == points[i - 1].y) {
                // For example, a transit at 12:03 opens the row of its date, and the next one at
                // 11:59 on the following date closes that same row; a line between them would
                // cross the whole chart.
                EXPECT_EQ(points[i].command, 'M') << i;
            }
            // The clock's change is a step: the curve starts again.
            if (events[i]->offsetSeconds != events[i - 1]->offsetSeconds) {
                EXPECT_EQ(points[i].command, 'M') << i;
            }
        }
    }
}

TEST(ChartSvg, CurvesNeverJoinAcrossNoon)
{
    // Mercury's transit wraps across noon again and again.
    const Chart& chart = BucharestYear();
    const Plot plot = PlotOf(chart.svg);
    int breaks = 0;
    for (auto& path : Elements(chart.svg, "path")) {
        // The sky bands are paths as well, but carry no body.
        if (!path.count("data-body")) continue;
        const std::vector<PathPoint> points = PointsOf(path["d"]);
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (points[i].command == 'M') {
                ++breaks;
                continue;
            }
            // A joined step goes one row down and at most a few hours across.
            EXPECT_NEAR(points[i].y - points[i - 1].y, plot.RowHeight(), 0.02) << path["data-body"];
            // A quarter of the width is six hours, far less than the jump of nearly a full row
            // that a line joined across noon would make.
            EXPECT_LT(std::fabs(points[i].x - points[i - 1].x), plot.width / 4) << path["data-body"];
        }
    }
    // Shows that the loop really met breaks; without any, the checks on joined steps would say
    // nothing about noon.
    EXPECT_GT(breaks, 30);
}

TEST(ChartSvg, NoTwoLabelsOverlap)
{
    // Each text's box from its position, size and length, with the advance of
    // the widest usual sans-serif face (DejaVu Sans: 0.59 of the size a
    // character, bold 0.67) and the face's height above and below the baseline.
    struct Box {
        double left, top, right, bottom;
        std::string text;
    };
    const std::regex text("<text ([^>]*)>([^<]*)</text>");
    const std::regex attribute("([a-z-]+)=\"([^\"]*)\"");
    // A year with both clock changes, a polar year, three weeks (days labelled
    // one by one), and the planets with the Sun's five curves (the longest title).
    Chart withSun = MakeChart(Bucharest, Day(1, 1, 2027), Day(31, 12, 2027), AllPlanetCurves());
    // The Sun's curves join the request after the rows were computed, and the chart is then drawn
    // from those same rows.
    for (Phenomenon e : {Phenomenon::Dawn, Phenomenon::Rise, Phenomenon::Transit, Phenomenon::Set, Phenomenon::Dusk})
        withSun.request.curves.push_back({Body::Sun, e});
    const std::string charts[] = {
        BucharestYear().svg,
        MakeChart(Svalbard, Day(1, 1, 2027), Day(31, 12, 2027), AllPlanetCurves(), "UT+1").svg,
        MakeChart(Bucharest, Day(20, 3, 2027), Day(10, 4, 2027), AllPlanetCurves()).svg,
        ChartSvg(withSun.request, withSun.rows),
    };
    for (const std::string* svg = std::begin(charts); svg != std::end(charts); ++svg) {
        std::vector<Box> boxes;
        // The enclosing group's bold and anchor apply to the curves' names.
        for (auto it = std::sregex_iterator(svg->begin(), svg->end(), text); it != std::sregex_iterator(); ++it) {
            std::map<std::string, std::string> a;
            const std::string attributes = (*it)[1];
            for (auto m = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
                 m != std::sregex_iterator(); ++m)
                a[(*m)[1]] = (*m)[2];
            const std::string content = (*it)[2];
            std::size_t characters = 0;
            // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and
            // are passed over, so the three bytes of an en dash count once.
            for (unsigned char c : content) characters += (c & 0xC0) != 0x80;
            // A curve's name gets its weight and anchor from the group around it, which the
            // expression for single texts does not see, so both are supplied here.
            const bool curveName = a["data-role"] == "curve-label";
            const bool bold = a["font-weight"] == "bold" || curveName;
            const double size = std::stod(a["font-size"]);
            // Seven characters at size 10 give 41.3 units in the normal face and 46.9 in bold.
            const double width = static_cast<double>(characters) * size * (bold ? 0.67 : 0.59);
            const std::string anchor = curveName ? "middle" : a.count("text-anchor") ? a["text-anchor"] : "start";
            const double x = std::stod(a["x"]);
            const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
            const double y = std::stod(a["y"]);
            boxes.push_back({left, y - 0.76 * size, left + width, y + 0.24 * size, content});
        }
        // Guards against an expression that no longer matches the markup, with which the loops
        // below would pass on an empty list.
        ASSERT_GT(boxes.size(), 50u);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].left, 0) << boxes[i].text;
            EXPECT_LE(boxes[i].right, 1188) << boxes[i].text;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                // Two boxes overlap only if they do so in both directions; the strict comparisons
                // let boxes touch at an edge.
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << "'" << a.text << "' overlaps '" << b.text << "'";
            }
        }
    }
}

TEST(ChartSvg, ClockChangesAreNamedAndMarked)
{
    const std::string& svg = BucharestYear().svg;
    EXPECT_NE(svg.find("Europe/Bucharest; the clocks change on 28 Mar 2027 (UT+02:00 to +03:00) and 31 Oct 2027 "
                       "(UT+03:00 to +02:00)"),
              std::string::npos);
    EXPECT_NE(svg.find(">+1h</text>"), std::string::npos);
    // The bytes are the UTF-8 minus sign, U+2212. The literal is split because a hexadecimal
    // escape would otherwise take in the digit 1 that follows.
    EXPECT_NE(svg.find(">\xE2\x88\x92" "1h</text>"), std::string::npos);
}

TEST(ChartSvg, PolarSpansAreWholeDaysOrDarkWithoutABandToClose)
{
    // June at 78 N: the Sun never sets; December: it never rises.
    const Chart june = MakeChart(Svalbard, Day(1, 6, 2027), Day(30, 6, 2027), {{Body::Mars, Phenomenon::Rise}}, "UT+1");
    const Chart december =
        MakeChart(Svalbard, Day(1, 12, 2027), Day(31, 12, 2027), {{Body::Mars, Phenomenon::Rise}}, "UT+1");
    // Collects the outlines under their band's name, so that a missing band shows as a missing
    // key.
    auto bands = [](const std::string& svg) {
        std::map<std::string, std::vector<std::string>> found;
        for (auto& path : Elements(svg, "path"))
            if (path.count("data-band")) found[path["data-band"]].push_back(path["d"]);
        return found;
    };
    const auto summer = bands(june.svg);
    // One key and one outline mean that neither twilight nor night was drawn anywhere in the
    // month.
    ASSERT_EQ(summer.size(), 1u);
    ASSERT_EQ(summer.at("day").size(), 1u);
    // One rectangle over the whole span: from the first date's midnight (the
    // first row's middle) to the last date's midnight at the bottom.
    const Plot plot = PlotOf(june.svg);
    const std::vector<PathPoint> outline = PointsOf(summer.at("day")[0]);
    // The limits start beyond any coordinate of the chart, so the first point replaces them all.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const PathPoint& p : outline) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, plot.left, 0.01);
    EXPECT_NEAR(maxX, plot.left + plot.width, 0.01);
    EXPECT_NEAR(minY, plot.top, 0.01);
    EXPECT_NEAR(maxY, plot.top + plot.height, 0.01);

    const auto winter = bands(december.svg);
    EXPECT_EQ(winter.count("day"), 0u);
    EXPECT_EQ(winter.count("twilight"), 1u);  // the Sun comes within 18 degrees at noon
    EXPECT_EQ(winter.count("night"), 1u);
}

// Pixels of a chart rendered at one pixel per unit of its viewBox.
class Rendered {
public:
    // The image's temporary file is a member and lives as long as the object, for later calls of
    // At; the drawing's file is needed only during the conversion. Failures are reported with
    // EXPECT, as the ASSERT macros cannot be used in a constructor.
    explicit Rendered(const std::string& svg) : png_(".png")
    {
        TempFile file(".svg");
        WriteFile(file.path(), svg);
        // The size equals that of the view box, so chart coordinates serve directly as pixel
        // positions.
        const Command render = RunShell("rsvg-convert -w 1188 -h 840 -o " + png_.path() + " " + file.path() + " 2>&1");
        EXPECT_EQ(render.status, 0) << render.output;
    }
    // The colours at the points, in order.
    std::vector<std::array<int, 3>> At(const std::vector<std::pair<double, double>>& points) const
    {
        // PE_SOURCE_DIR must be a string literal, as it is joined with its neighbours at compile
        // time.
        std::string command = std::string(Python) + " " PE_SOURCE_DIR "/tests/output/png_pixels.py " + png_.path();
        for (const auto& [x, y] : points)
            command += " " + std::to_string(static_cast<int>(std::floor(x))) + " " + std::to_string(static_cast<int>(std::floor(y)));
        const Command read = RunShell(command + " 2>&1");
        EXPECT_EQ(read.status, 0) << read.output;
        std::vector<std::array<int, 3>> colours;
        std::istringstream in(read.output);
        std::array<int, 3> c{};
        while (in >> c[0] >> c[1] >> c[2]) colours.push_back(c);
        // Reading stops at the first word that is not a number, so an error message in the output
        // shows here as missing colours.
        EXPECT_EQ(colours.size(), points.size());
        return colours;
    }

private:
    TempFile png_;
};

// Compares each channel by itself; the tolerance allows for small differences in rendering.
bool Near(const std::array<int, 3>& c, int r, int g, int b, int tolerance = 12)
{
    return std::abs(c[0] - r) <= tolerance && std::abs(c[1] - g) <= tolerance && std::abs(c[2] - b) <= tolerance;
}

std::string Text(const std::array<int, 3>& c)
{
    return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
}

// The shell searches PATH for rsvg-convert, while Python must be at its fixed place.
bool CanRender()
{
    return RunShell("command -v rsvg-convert >/dev/null 2>&1").status == 0 && Executable(Python);
}

TEST(ChartSvgRendered, NightDayAndATransitShowInTheirColours)
{
    if (!CanRender()) GTEST_SKIP() << "rsvg-convert (Debian librsvg2-bin) or " << Python << " is absent: no render test";
    // The bands alone, and Jupiter's transit over them.
    const Chart sky = MakeChart(Bucharest, Day(1, 1, 2027), Day(31, 12, 2027), {});
    const Chart jupiter = MakeChart(Bucharest, Day(1, 1, 2027), Day(31, 12, 2027), {{Body::Jupiter, Phenomenon::Transit}});
    const Plot plot = PlotOf(sky.svg);

    // 00:20 in mid-December (beside the midnight line) and 12:20 in mid-June.
    const Rendered bands(sky.svg);
    const auto colours = bands.At({plot.At(Day(16, 12, 2027), 0.33), plot.At(Day(15, 6, 2027), 12.33),
                                   plot.At(Day(15, 6, 2027), 21.5)});
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_TRUE(Near(colours[0], 0x2e, 0x3b, 0x57)) << "night: " << Text(colours[0]);
    EXPECT_TRUE(Near(colours[1], 0xe8, 0xee, 0xf7)) << "day: " << Text(colours[1]);
    EXPECT_TRUE(Near(colours[2], 0x93, 0xa4, 0xc3)) << "twilight: " << Text(colours[2]);

    // The transit of 1 March 2027 (a night transit): the dotted curve's orange
    // lies within two pixels of its point, and is absent from the bands alone.
    const EventRow* transit = nullptr;
    // The pointer refers into the chart's own rows, which outlive its use here.
    for (const EventRow& row : jupiter.rows)
        if (row.body == Body::Jupiter && row.localDay == Day(1, 3, 2027) && row.state == DayState::Event) transit = &row;
    ASSERT_NE(transit, nullptr);
    const auto [x, y] = plot.At(transit->localDay, static_cast<double>(transit->localHours));
    std::vector<std::pair<double, double>> around;
    // A square of 25 points, since the curve is dotted and its exact point may fall into a gap.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) around.emplace_back(x + dx, y + dy);
    auto orange = [](const std::vector<std::array<int, 3>>& cs) {
        int n = 0;
        // The wide tolerance also accepts pixels in which the orange is partly blended with the
        // sky behind it.
        for (const auto& c : cs) n += Near(c, 0xf0, 0x7c, 0x14, 30);
        return n;
    };
    EXPECT_GT(orange(Rendered(jupiter.svg).At(around)), 0);
    // The same points without the curve: this proves that the orange found above comes from the
    // transit and not from the bands.
    EXPECT_EQ(orange(bands.At(around)), 0);
}

TEST(ChartSvgRendered, NoNightAcrossTheDayWhereTheLastDawnIsLacking)
{
    if (!CanRender()) GTEST_SKIP() << "rsvg-convert (Debian librsvg2-bin) or " << Python << " is absent: no render test";
    // 78 N: the night of 4 March 2027 has the last dusk before the white
    // nights but no dawn; by 10:00 the Sun is well up.
    const Chart chart = MakeChart(Svalbard, Day(1, 2, 2027), Day(30, 4, 2027), {}, "UT+1");
    const Plot plot = PlotOf(chart.svg);
    // The temporary image is removed at the end of this statement; the colours are returned by
    // value and remain.
    const auto colours = Rendered(chart.svg).At({plot.At(Day(5, 3, 2027), 10.0),
                                                  plot.At(Day(5, 3, 2027), 6.0),
                                                  plot.At(Day(19, 4, 2027), 6.0)});
    ASSERT_EQ(colours.size(), 3u);
    // A night left open for want of a dawn would colour this point dark, as it lies in the row
    // that begins at noon on 4 March.
    EXPECT_TRUE(Near(colours[0], 0xe8, 0xee, 0xf7)) << "day at 10:00: " << Text(colours[0]);
    EXPECT_TRUE(Near(colours[1], 0x93, 0xa4, 0xc3)) << "twilight at 06:00: " << Text(colours[1]);
    // The morning after the last setting before the midnight Sun is day.
    EXPECT_TRUE(Near(colours[2], 0xe8, 0xee, 0xf7)) << "day after the last setting: " << Text(colours[2]);
}

}  // namespace
}  // namespace pe
