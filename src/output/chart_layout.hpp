// The chart's layout: the page and its plot, the rows of the picture, the
// styles of bodies, phenomena and skies, and the texts of the title and the
// notes; with the SVG primitives and the parts drawn around the plot
// (chart_axes.cpp). Only the chart's own files include this.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/event_names.hpp"
#include "output/chart_svg.hpp"
#include "output/chart_sky.hpp"

namespace pe::chart {

// The page: A4 landscape in units of a quarter millimetre.
inline constexpr double PageWidth = 1188;
inline constexpr double PageHeight = 840;
inline constexpr double PlotLeft = 96;
inline constexpr double PlotTop = 124;
inline constexpr double PlotRight = 896;
inline constexpr double PlotBottom = 790;
inline constexpr double PlotWidth = PlotRight - PlotLeft;
inline constexpr double PlotHeight = PlotBottom - PlotTop;
inline constexpr double LegendLeft = 924;
inline constexpr double LegendRight = 1168;
inline constexpr double HoursAcross = 24;
inline constexpr double NoonHours = 12;

inline constexpr double TitleSize = 21;
inline constexpr double SubtitleSize = 12.5;
inline constexpr double LabelSize = 11;
inline constexpr double SmallSize = 8.5;
inline constexpr double LegendLine = 15;
// The widest mean advance of the usual sans-serif faces (DejaVu Sans, which
// Debian's renderers fall back to; Helvetica and Arial are narrower), as a
// share of the size, measured on the chart's words: for wrapping the notes
// and keeping the names on the curves apart.
inline constexpr double CharWidth = 0.6;
inline constexpr double BoldCharWidth = 0.68;

// A curve jumping more than this from one row to the next is broken rather
// than drawn as a long slanted stroke (a body whose rising runs away near the
// circumpolar limit changes by hours a day).
inline constexpr double MaxStepHours = 6;

inline constexpr std::string_view DayColour = "#e8eef7";
inline constexpr std::string_view TwilightColour = "#93a4c3";
inline constexpr std::string_view NightColour = "#2e3b57";

// Mid-lightness colours that stay visible on the pale day and the dark night.
struct BodyStyle {
    std::string_view colour;
};
const BodyStyle& StyleOf(Body body);
// A phenomenon's curve: its row's (the word of the legend and the title, the dash).
const ChartStyle& StyleOf(Phenomenon event);

// By Sky: the classic three classes, Unknown (never drawn), then the
// twilight's three when it is told apart.
extern const std::array<std::string_view, SkyCount> SkyNames;
extern const std::array<std::string_view, SkyCount> SkyColours;

// The classes drawn, from the day down: three, or five with the civil and
// nautical twilights in the rows.
std::vector<Sky> SkiesDrawn(bool fiveClasses);
bool HasFiveClasses(const std::vector<EventRow>& rows);

// The rows of the picture: row r is the night beginning on firstNight + r.
struct Geometry {
    DayNumber firstNight = 0;
    long rows = 1;
    double rowHeight = PlotHeight;

    // Hours along the chart's clock: from noon of the first night's date.
    double ChartHours(DayNumber localDay, long double localHours) const
    {
        return static_cast<double>(localDay - firstNight) * HoursAcross +
               static_cast<double>(localHours) - NoonHours;
    }
    long RowOf(double chartHours) const { return static_cast<long>(std::floor(chartHours / HoursAcross)); }
    double X(double hoursFromNoon) const { return PlotLeft + hoursFromNoon * (PlotWidth / HoursAcross); }
    double RowTop(long row) const { return PlotTop + static_cast<double>(row) * rowHeight; }
    double RowCentre(long row) const { return RowTop(row) + rowHeight / 2; }
};

// A point of a curve: its row and its hours from the row's noon.
struct RowPoint {
    long row;
    double hours;
};
using Segment = std::vector<RowPoint>;

// The changes of the zone's offset in the rows: local date, offset before, after.
struct OffsetChange {
    DayNumber day;      // the local date of the first event at the new offset
    double chartHours;  // that event on the chart's clock
    int from, to;       // seconds
};

std::vector<OffsetChange> OffsetChanges(const Geometry& g, const std::vector<EventRow>& rows);

// The note under the title: the zone of the clock times and its changes.
std::string ClockNote(const ChartRequest& request, const std::vector<EventRow>& rows,
                      const std::vector<OffsetChange>& changes);

// The title: the bodies drawn and their phenomena in the order of a night.
std::string TitleText(const std::vector<ChartCurve>& curves);

// Texts: a number with two decimals appended, as coordinates are written; a
// number with the given decimals; "2 January 2027" (short months: "2 Jan
// 2027"); text split into lines of at most width characters at blanks.
void AppendNumber(std::string& out, double value);
std::string Number(double value, int decimals);
std::string DateText(DayNumber day, bool longMonth);
std::vector<std::string> Wrapped(std::string_view text, std::size_t width);

// SVG primitives: a text (escaped) and a line.
void AppendText(std::string& out, double x, double y, double size, std::string_view anchor, std::string_view text,
                std::string_view extra = {});
void AppendLine(std::string& out, double x1, double y1, double x2, double y2, std::string_view attributes);

// The parts around the plot (chart_axes.cpp): the date axis, the time axis,
// the clock's changes beside the right edge, the legend.
void AppendDateAxis(std::string& out, const Geometry& g);
void AppendTimeAxis(std::string& out, const std::string& zoneName);
void AppendOffsetMarks(std::string& out, const Geometry& g, const std::vector<OffsetChange>& changes);
void AppendLegend(std::string& out, const ChartRequest& request, const std::vector<ChartCurve>& curves,
                  bool clockChanges, bool fiveClasses);

}  // namespace pe::chart
