/*
 * Builds the SVG around the plot as text appended to one caller-owned string: dates at the left,
 * hours above and below, offset marks at the right edge and the legend beyond. The parts keep no
 * state between calls, and each opens and closes its own group. The date axis and the offset marks
 * take their heights from the same Geometry, which must be the one the curves use. SVG paints in
 * document order, so the date and hour lines that cross the plot show only over what was appended
 * before them. NightLabels chooses both the form of the date axis and the legend's wording about
 * rows.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "calendar/calendar.hpp"
#include "calendar/day_number.hpp"
#include "common/text.hpp"
#include "output/chart_layout.hpp"
#include "output/row_writer.hpp"

// The parts of the chart around its plot, and the primitives they are drawn with.

namespace pe::chart {

// The text is escaped here, but anchor and extra go in as they are, so callers must pass ready
// attribute text in them. In SVG y is the baseline of the text and not its top, which is why
// callers add a share of the font size to it.
void AppendText(std::string& out, double x, double y, double size, std::string_view anchor, std::string_view text,
                std::string_view extra)
{
    out += "<text x=\"" + Number(x, 1) + "\" y=\"" + Number(y, 1) + "\" font-size=\"" + Number(size, 1) + '"';
    // SVG's default anchor is "start", so it is left out to keep the output short.
    if (anchor != "start") out += " text-anchor=\"" + std::string(anchor) + '"';
    if (!extra.empty()) {
        out += ' ';
        out += extra;
    }
    out += '>' + MarkupText(text) + "</text>\n";
}

// Coordinates keep two decimals, against one for texts, because rows may be less than a unit high.
// The attributes are written unescaped and must be complete name="value" pairs.
void AppendLine(std::string& out, double x1, double y1, double x2, double y2, std::string_view attributes)
{
    out += "<line x1=\"" + Number(x1, 2) + "\" y1=\"" + Number(y1, 2) + "\" x2=\"" + Number(x2, 2) + "\" y2=\"" +
           Number(y2, 2) + "\" ";
    out += attributes;
    out += "/>\n";
}

// Whether the rows are few enough to be named each by its night ("28 Feb–1
// Mar"): a span of some weeks, where a row that begins the day before the
// first date would otherwise read as a date not asked for.
bool NightLabels(long rows) { return rows <= 62 && PlotHeight / static_cast<double>(rows) >= LabelSize + 2; }

// The date axis: lines at the months' first nights, month names, and the
// days of the month where the rows leave room for them; for a span of some
// weeks, each row named by the two dates of its night.
void AppendDateAxis(std::string& out, const Geometry& g)
{
    // The height test is the tighter one: a label needs 13 units, and 666 / 51 is 13.06 while 666
    // / 52 is 12.8, so 51 rows are the most that are named night by night.
    if (NightLabels(g.rows)) {
        out += "<g font-family=\"sans-serif\" fill=\"#222\">\n";
        // From 22 units a row the labels take the full size. Closer rows take the small one, so
        // that neighbours stay apart.
        const double size = g.rowHeight >= 2 * LabelSize ? LabelSize : SmallSize;
        for (long r = 0; r < g.rows; ++r) {
            const auto evening = CivilDateOfDayNumber(g.firstNight + r);
            const auto morning = CivilDateOfDayNumber(g.firstNight + r + 1);
            // The line lies on the top of the row whose evening is the 1st. On row 0 it would only
            // repeat the plot's upper edge.
            if (evening.day == 1 && r > 0)
                AppendLine(out, PlotLeft - 5, g.RowTop(r), PlotRight, g.RowTop(r),
                           "stroke=\"#000\" stroke-opacity=\"0.3\" stroke-width=\"0.5\"");
            // The evening's month is given only where it differs from the morning's: "3–4 Mar",
            // but "28 Feb–1 Mar".
            std::string label = std::to_string(evening.day);
            if (evening.month != morning.month) label += " " + std::string(ShortMonthName(evening.month));
            label += "\xE2\x80\x93" + std::to_string(morning.day) + " " + std::string(ShortMonthName(morning.month));
            // Lowering the baseline by about a third of the size makes the digits look centred on
            // the row.
            AppendText(out, PlotLeft - 4, g.RowCentre(r) + size * 0.35, size, "end", label);
        }
        out += "</g>\n";
        return;
    }
    // The smallest step whose rows together reach 10.5 units is taken. With rows of 1.82 units (a
    // year of 366 nights), 5 rows give 9.1 and fail, 10 give 18.2 and pass. If even 10 rows are
    // too low the step stays 0, which means no day numbers at all.
    constexpr double MinGap = LabelSize + 1;
    constexpr std::array<int, 4> DaySteps = {1, 2, 5, 10};
    int dayStep = 0;
    for (int step : DaySteps) {
        if (g.rowHeight * step >= SmallSize + 2) {
            dayStep = step;
            break;
        }
    }
    // Month names move further left when day numbers stand between them and the plot.
    const double monthX = PlotLeft - (dayStep ? 16 : 5);
    // Judged by the shortest month: 28 rows must hold 12 units, so rows under about 0.43 units
    // lose the month names.
    const bool monthLabels = g.rowHeight * 28 >= MinGap;

    // The start of a stretch of rows within one month. Its end is the next mark's row, or the end
    // of the plot for the last.
    struct Mark {
        long row;
        CivilDate date;
    };
    std::vector<Mark> months;
    for (long r = 0; r < g.rows; ++r) {
        const auto date = CivilDateOfDayNumber(g.firstNight + r);
        // Row 0 always gets a mark, even in mid-month, so that the partial first month can be
        // named too.
        if (date.day == 1 || r == 0) months.push_back({r, date});
    }

    out += "<g font-family=\"sans-serif\" fill=\"#222\">\n";
    // A value far below the plot's coordinates means that no label has been written yet. The year
    // test below relies on it as well as the spacing tests.
    double lastLabel = -1e9;
    for (std::size_t i = 0; i < months.size(); ++i) {
        const Mark& m = months[i];
        // False for a first row in mid-month, which is named but gets no line, as no month begins
        // there.
        const bool boundary = m.date.day == 1;
        // Too many months for names: the years' lines alone.
        if (boundary && (monthLabels || m.date.month == 1)) {
            const bool year = m.date.month == 1;
            AppendLine(out, PlotLeft - (year ? 14 : 5), g.RowTop(m.row), PlotRight, g.RowTop(m.row),
                       year ? "stroke=\"#000\" stroke-opacity=\"0.55\" stroke-width=\"0.8\""
                            : "stroke=\"#000\" stroke-opacity=\"0.3\" stroke-width=\"0.5\"");
        }
        const long end = i + 1 < months.size() ? months[i + 1].row : g.rows;
        const double mid = (g.RowTop(m.row) + g.RowTop(end)) / 2;
        // The first label actually written carries the year, as does each January. If a short
        // first month is skipped below, lastLabel is unchanged and the next month takes the year
        // over.
        const bool showYear = m.date.month == 1 || lastLabel < -1e8;
        std::string label(ShortMonthName(m.date.month));
        if (showYear) label += " " + std::to_string(m.date.year);
        if (monthLabels) {
            // A partial month at either end may be too low for its name. Its line has been drawn
            // already, so only the text is dropped.
            if (g.RowTop(end) - g.RowTop(m.row) < MinGap || mid - lastLabel < MinGap) continue;
            AppendText(out, monthX, mid + LabelSize * 0.35, LabelSize, "end", label,
                       m.date.month == 1 ? "font-weight=\"bold\"" : "");
            lastLabel = mid;
        } else if (m.date.month == 1 && (boundary || i == 0)) {
            // Too many months for names: the years alone, where they fit.
            const double y = g.RowTop(m.row) + LabelSize * 0.35;
            if (y - lastLabel < MinGap) continue;
            AppendText(out, monthX, y, LabelSize, "end", std::to_string(m.date.year));
            lastLabel = y;
        }
    }
    if (dayStep) {
        double lastDay = -1e9;
        for (long r = 0; r < g.rows; ++r) {
            const auto date = CivilDateOfDayNumber(g.firstNight + r);
            // Every day, or its multiples of the step short of the month's
            // end, where the next month's first days follow closely.
            if ((dayStep > 1 && (date.day % dayStep != 0 || date.day > 28))) continue;
            const double y = g.RowCentre(r);
            if (y - lastDay < SmallSize + 1) continue;
            AppendText(out, PlotLeft - 3, y + SmallSize * 0.35, SmallSize, "end", std::to_string(date.day),
                       "fill=\"#555\"");
            AppendLine(out, PlotLeft - 2, y, PlotLeft, y, "stroke=\"#555\" stroke-width=\"0.5\"");
            lastDay = y;
        }
    }
    out += "</g>\n";
}

// The time axis: a line at every hour, the hours above and below the plot.
void AppendTimeAxis(std::string& out, const std::string& zoneName)
{
    out += "<g font-family=\"sans-serif\" fill=\"#222\">\n";
    // The loop runs to 24 inclusive, as both edges of the plot are noon and both need a tick and a
    // label. The lines across are left to the hours between, the edges having none.
    for (int h = 0; h <= 24; ++h) {
        const double x = PlotLeft + h * (PlotWidth / HoursAcross);
        const bool midnight = h == 12;
        if (h > 0 && h < 24)
            AppendLine(out, x, PlotTop, x, PlotBottom,
                       midnight ? "stroke=\"#fff\" stroke-opacity=\"0.55\" stroke-width=\"0.9\""
                                : "stroke=\"#fff\" stroke-opacity=\"0.3\" stroke-width=\"0.5\"");
        AppendLine(out, x, PlotTop - 4, x, PlotTop, "stroke=\"#222\" stroke-width=\"0.6\"");
        AppendLine(out, x, PlotBottom, x, PlotBottom + 4, "stroke=\"#222\" stroke-width=\"0.6\"");
        // The left edge is noon: h = 0 gives 12, h = 12 gives 00 and h = 24 gives 12 again.
        const int clock = (h + 12) % 24;
        char label[8];
        std::snprintf(label, sizeof label, "%02d", clock);
        AppendText(out, x, PlotTop - 7, LabelSize, "middle", label);
        AppendText(out, x, PlotBottom + 4 + LabelSize, LabelSize, "middle", label);
    }
    AppendText(out, PlotLeft + PlotWidth / 2, PlotBottom + 4 + 2.3 * LabelSize, LabelSize, "middle",
               "local clock time (" + zoneName + "), noon to noon; midnight in the middle");
    out += "</g>\n";
}

// The changes of the clock, marked beside the plot's right edge.
void AppendOffsetMarks(std::string& out, const Geometry& g, const std::vector<OffsetChange>& changes)
{
    out += "<g font-family=\"sans-serif\" fill=\"#222\" data-role=\"clock-changes\">\n";
    double last = -1e9;
    for (const OffsetChange& c : changes) {
        // The mark stands at the night of the first event at the new offset, not at the instant
        // the clocks changed. RowOf rounds down, so an event before noon belongs to the night that
        // began the day before.
        const double y = g.RowCentre(g.RowOf(c.chartHours));
        // Of changes too close to be labelled apart the first is kept. This relies on their coming
        // in order of time, as OffsetChanges returns them.
        if (y - last < SmallSize + 1) continue;
        const int minutes = (c.to - c.from) / 60;
        std::string label = minutes < 0 ? "\xE2\x88\x92" : "+";  // U+2212 MINUS SIGN
        // Whole hours are written as hours and the rest in minutes: 3600 to 7200 seconds gives
        // "+1h", a half hour "+30m" and an hour and a half "+90m".
        label += std::abs(minutes) % 60 == 0 ? std::to_string(std::abs(minutes) / 60) + "h"
                                             : std::to_string(std::abs(minutes)) + "m";
        AppendLine(out, PlotRight, y, PlotRight + 4, y, "stroke=\"#222\" stroke-width=\"0.8\"");
        AppendText(out, PlotRight + 5, y + SmallSize * 0.35, SmallSize, "start", label);
        last = y;
    }
    out += "</g>\n";
}

void AppendLegend(std::string& out, const ChartRequest& request, const std::vector<ChartCurve>& curves,
                  bool clockChanges, bool fiveClasses)
{
    // Bodies and events are listed once each, in the order in which the curves first bring them.
    std::vector<Body> bodies;
    std::vector<Phenomenon> events;
    for (const ChartCurve& c : curves) {
        if (std::find(bodies.begin(), bodies.end(), c.body) == bodies.end()) bodies.push_back(c.body);
        if (std::find(events.begin(), events.end(), c.event) == events.end()) events.push_back(c.event);
    }
    // The pen of the whole legend: each entry is drawn at y and then moves it down, so a block
    // added in the middle pushes all later ones towards the plot's bottom, where the notes are
    // cut.
    double y = PlotTop + 4;
    const double sampleTo = LegendLeft + 34;
    const double textX = LegendLeft + 42;
    out += "<g font-family=\"sans-serif\" fill=\"#222\" data-role=\"legend\">\n";
    auto heading = [&](std::string_view text) {
        AppendText(out, LegendLeft, y + LabelSize, LabelSize + 1, "start", text, "font-weight=\"bold\"");
        y += LegendLine + 5;
    };
    // A chart without curves shows the sky alone, so both headings are left out with their lists.
    if (!bodies.empty()) {
        heading("Bodies");
        for (Body b : bodies) {
            AppendLine(out, LegendLeft, y + 6, sampleTo, y + 6,
                       "stroke=\"" + std::string(StyleOf(b).colour) + "\" stroke-width=\"3.5\"");
            AppendText(out, textX, y + 10, LabelSize, "start", BodyTitle(b));
            y += LegendLine;
        }
        y += 10;
        heading("Events");
        for (Phenomenon e : events) {
            std::string attributes = "stroke=\"#333\" stroke-width=\"2\"";
            // A phenomenon with no dash pattern is drawn solid, without the attribute.
            if (!StyleOf(e).dash.empty()) attributes += " stroke-dasharray=\"" + std::string(StyleOf(e).dash) + '"';
            AppendLine(out, LegendLeft, y + 6, sampleTo, y + 6, attributes);
            AppendText(out, textX, y + 10, LabelSize, "start", StyleOf(e).word);
            y += LegendLine;
        }
        y += 10;
    }
    heading("Sky");
    // The classes and their order must match SkiesDrawn for the same flag. The literals are split
    // before "50" because a hexadecimal escape takes in every hex digit that follows, and would
    // swallow the minutes.
    const std::vector<std::pair<Sky, std::string_view>> skyWords =
        fiveClasses ? std::vector<std::pair<Sky, std::string_view>>{
                          {Sky::Day, "day: the Sun above the horizon"},
                          {Sky::Civil, "civil twilight: 0\xC2\xB0" "50\xE2\x80\xB2 to 6\xC2\xB0 below"},
                          {Sky::Nautical, "nautical twilight: 6\xC2\xB0 to 12\xC2\xB0 below"},
                          {Sky::Astronomical, "astronomical twilight: 12\xC2\xB0 to 18\xC2\xB0"},
                          {Sky::Night, "night: more than 18\xC2\xB0 below"}}
                    : std::vector<std::pair<Sky, std::string_view>>{
                          {Sky::Day, "day: the Sun above the horizon"},
                          {Sky::Twilight, "twilight: 0\xC2\xB0" "50\xE2\x80\xB2 to 18\xC2\xB0 below"},
                          {Sky::Night, "night: more than 18\xC2\xB0 below"}};
    // Each sample takes its fill from SkyColours by the value of its Sky, so the order of the enum
    // and of that table must agree.
    for (const auto& [sky, words] : skyWords) {
        out += "<rect x=\"" + Number(LegendLeft, 1) + "\" y=\"" + Number(y, 1) +
               "\" width=\"34\" height=\"12\" stroke=\"#888\" stroke-width=\"0.5\" fill=\"" +
               std::string(SkyColours[static_cast<std::size_t>(sky)]) + "\"/>\n";
        AppendText(out, textX, y + 10, LabelSize, "start", words);
        y += LegendLine + 1;
    }
    y += 10;
    heading("Reading the chart");
    // About 244 / 6.6, cut down to 36 characters a line.
    const auto width = static_cast<std::size_t>((LegendRight - LegendLeft) / (LabelSize * CharWidth));
    // The span's days plus the night before the first date: a single date gives 2 rows. This must
    // equal the row count in the Geometry given to AppendDateAxis, or the note would describe
    // labels other than those drawn.
    const std::string notes[] = {
        NightLabels(static_cast<long>(request.lastDay - request.firstDay) + 2)
            ? "Each row is a night, from noon to the next noon, named by its two dates."
            : "Each row is the night that begins on its date, from noon to the next noon.",
        "Where a curve lies in the dark band, the body is up at night.",
        clockChanges ? "Times are clock times: where the clock changes (marked at the right edge) the bands "
                       "and curves step with it."
                     : "Times are clock times of " + request.zoneName + ".",
        "Method: " + request.methodName + ".",
    };
    // The break leaves only the inner loop, but y never decreases, so once a line does not fit
    // none of the later notes is drawn either. The least important note therefore belongs last.
    for (const std::string& note : notes) {
        for (const std::string& line : Wrapped(note, width)) {
            if (y + LabelSize > PlotBottom) break;
            AppendText(out, LegendLeft, y + LabelSize, LabelSize, "start", line);
            y += LabelSize + 3;
        }
        y += 5;
    }
    out += "</g>\n";
}

}  // namespace pe::chart
