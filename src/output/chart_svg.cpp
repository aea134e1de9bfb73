#include "output/chart_svg.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "calendar/calendar.hpp"
#include "calendar/day_number.hpp"
#include "common/event_names.hpp"
#include "output/chart_sky.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

// The page: A4 landscape in units of a quarter millimetre.
constexpr double PageWidth = 1188;
constexpr double PageHeight = 840;
constexpr double PlotLeft = 96;
constexpr double PlotTop = 124;
constexpr double PlotRight = 896;
constexpr double PlotBottom = 790;
constexpr double PlotWidth = PlotRight - PlotLeft;
constexpr double PlotHeight = PlotBottom - PlotTop;
constexpr double LegendLeft = 924;
constexpr double LegendRight = 1168;
constexpr double HoursAcross = 24;
constexpr double NoonHours = 12;

constexpr double TitleSize = 21;
constexpr double SubtitleSize = 12.5;
constexpr double LabelSize = 11;
constexpr double SmallSize = 8.5;
constexpr double LegendLine = 15;
// The widest mean advance of the usual sans-serif faces (DejaVu Sans, which
// Debian's renderers fall back to; Helvetica and Arial are narrower), as a
// share of the size, measured on the chart's words: for wrapping the notes
// and keeping the names on the curves apart.
constexpr double CharWidth = 0.6;
constexpr double BoldCharWidth = 0.68;

// A curve jumping more than this from one row to the next is broken rather
// than drawn as a long slanted stroke (a body whose rising runs away near the
// circumpolar limit changes by hours a day).
constexpr double MaxStepHours = 6;

constexpr std::string_view DayColour = "#e8eef7";
constexpr std::string_view TwilightColour = "#93a4c3";
constexpr std::string_view NightColour = "#2e3b57";

// Mid-lightness colours that stay visible on the pale day and the dark night.
struct BodyStyle {
    std::string_view id;    // data-body
    std::string_view name;  // the legend's word
    std::string_view colour;
};
constexpr std::array<BodyStyle, 9> BodyStyles = {{
    {"mercury", "Mercury", "#11a8a0"},
    {"venus", "Venus", "#e8b400"},
    {"mars", "Mars", "#e8362c"},
    {"jupiter", "Jupiter", "#f07c14"},
    {"saturn", "Saturn", "#a96ee0"},
    {"uranus", "Uranus", "#56c23a"},
    {"neptune", "Neptune", "#3a86ff"},
    {"sun", "Sun", "#d9a400"},
    {"moon", "Moon", "#8c8c8c"},
}};

const BodyStyle& StyleOf(Body body) { return BodyStyles.at(static_cast<std::size_t>(body) - 1); }

const ChartStyle& StyleOf(Phenomenon event) { return RowOf(event).chart; }

constexpr std::array<std::string_view, 12> MonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> LongMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// By Sky: the classic three classes, Unknown (never drawn), then the
// twilight's three when it is told apart.
constexpr std::array<std::string_view, 7> SkyNames = {"day",   "twilight", "night",       "",
                                                      "civil", "nautical", "astronomical"};
constexpr std::array<std::string_view, 7> SkyColours = {DayColour, TwilightColour, NightColour, "#ffffff",
                                                        "#bccadf", "#8a9cbd", "#5f7096"};

// The classes drawn, from the day down: three, or five with the civil and
// nautical twilights in the rows.
std::vector<Sky> SkiesDrawn(bool fiveClasses)
{
    if (fiveClasses) return {Sky::Day, Sky::Civil, Sky::Nautical, Sky::Astronomical, Sky::Night};
    return {Sky::Day, Sky::Twilight, Sky::Night};
}

bool HasFiveClasses(const std::vector<EventRow>& rows)
{
    for (const EventRow& row : rows)
        if (row.body == Body::Sun && (RowOf(row.event).circle == Circle::Civil ||
                                      RowOf(row.event).circle == Circle::Nautical))
            return true;
    return false;
}

// The text of a number with two decimals, as coordinates are written.
void AppendNumber(std::string& out, double value)
{
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.2f", value);
    out.append(buffer, static_cast<std::size_t>(n));
}

std::string Number(double value, int decimals)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string DateText(DayNumber day, bool longMonth)
{
    const auto date = CivilDateOfDayNumber(day);
    const auto month = static_cast<std::size_t>(date.month - 1);
    return std::to_string(date.day) + " " +
           std::string(longMonth ? LongMonthNames.at(month) : MonthNames.at(month)) + " " +
           std::to_string(date.year);
}

std::string OffsetText(int seconds)
{
    const char sign = seconds < 0 ? '-' : '+';
    const int magnitude = std::abs(seconds) / 60;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", sign, magnitude / 60, magnitude % 60);
    return buffer;
}

std::string Degrees(double value, char positive, char negative)
{
    // U+00B0 DEGREE SIGN in UTF-8.
    return Number(std::fabs(value), 4) + "\xC2\xB0 " + (value < 0 ? negative : positive);
}

// Splits text into lines of at most width characters at blanks.
std::vector<std::string> Wrapped(std::string_view text, std::size_t width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line.append(word);
        start = end + 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void AppendText(std::string& out, double x, double y, double size, std::string_view anchor, std::string_view text,
                std::string_view extra = {})
{
    out += "<text x=\"" + Number(x, 1) + "\" y=\"" + Number(y, 1) + "\" font-size=\"" + Number(size, 1) + '"';
    if (anchor != "start") out += " text-anchor=\"" + std::string(anchor) + '"';
    if (!extra.empty()) {
        out += ' ';
        out += extra;
    }
    out += '>' + MarkupText(text) + "</text>\n";
}

void AppendLine(std::string& out, double x1, double y1, double x2, double y2, std::string_view attributes)
{
    out += "<line x1=\"" + Number(x1, 2) + "\" y1=\"" + Number(y1, 2) + "\" x2=\"" + Number(x2, 2) + "\" y2=\"" +
           Number(y2, 2) + "\" ";
    out += attributes;
    out += "/>\n";
}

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

// The shaded bands: the intervals of one class in consecutive rows that
// overlap are joined into one outline, stepped at the rows' edges.
void AppendBands(std::string& out, const Geometry& g, const std::vector<std::vector<SkyStretch>>& rowIntervals,
                 bool fiveClasses)
{
    struct Chain {
        Sky sky;
        long firstRow;
        std::vector<SkyStretch> intervals;
    };
    std::vector<Chain> done;
    std::vector<Chain> open;
    for (long r = 0; r < static_cast<long>(rowIntervals.size()); ++r) {
        std::vector<Chain> extended;
        std::vector<bool> taken(open.size(), false);
        for (const SkyStretch& in : rowIntervals[static_cast<std::size_t>(r)]) {
            bool joined = false;
            for (std::size_t c = 0; c < open.size() && !joined; ++c) {
                if (taken[c] || open[c].sky != in.sky) continue;  // a taken chain has moved on
                const SkyStretch& prev = open[c].intervals.back();
                if (std::max(prev.from, in.from) < std::min(prev.to, in.to)) {
                    taken[c] = true;
                    open[c].intervals.push_back(in);
                    extended.push_back(std::move(open[c]));
                    joined = true;
                }
            }
            if (!joined) extended.push_back({in.sky, r, {in}});
        }
        for (std::size_t c = 0; c < open.size(); ++c)
            if (!taken[c]) done.push_back(std::move(open[c]));
        open = std::move(extended);
    }
    for (Chain& c : open) done.push_back(std::move(c));

    for (const Sky drawn : SkiesDrawn(fiveClasses)) {
        const int sky = static_cast<int>(drawn);
        out += "<g fill=\"";
        out += SkyColours[static_cast<std::size_t>(sky)];
        out += "\" shape-rendering=\"crispEdges\">\n";
        for (const Chain& c : done) {
            if (static_cast<int>(c.sky) != sky) continue;
            out += "<path data-band=\"";
            out += SkyNames[static_cast<std::size_t>(sky)];
            out += "\" d=\"";
            // Down the left edge, then up the right one; a point between two
            // of the same x adds nothing and is left out.
            std::vector<std::pair<double, double>> points;
            const long n = static_cast<long>(c.intervals.size());
            for (long i = 0; i < n; ++i) {
                const double x = g.X(c.intervals[static_cast<std::size_t>(i)].from);
                points.emplace_back(x, g.RowTop(c.firstRow + i));
                points.emplace_back(x, g.RowTop(c.firstRow + i + 1));
            }
            for (long i = n - 1; i >= 0; --i) {
                const double x = g.X(c.intervals[static_cast<std::size_t>(i)].to);
                points.emplace_back(x, g.RowTop(c.firstRow + i + 1));
                points.emplace_back(x, g.RowTop(c.firstRow + i));
            }
            for (std::size_t i = 0; i < points.size(); ++i) {
                const bool inner = i > 0 && i + 1 < points.size() && points[i - 1].first == points[i].first &&
                                   points[i + 1].first == points[i].first;
                if (inner) continue;
                out += i == 0 ? 'M' : 'L';
                AppendNumber(out, points[i].first);
                out += ' ';
                AppendNumber(out, points[i].second);
            }
            out += "Z\"/>\n";
        }
        out += "</g>\n";
    }
}

// A point of a curve: its row and its hours from the row's noon.
struct RowPoint {
    long row;
    double hours;
};
using Segment = std::vector<RowPoint>;

// One curve: the events of a body's phenomenon, joined from row to row.
// Returns its unbroken pieces.
std::vector<Segment> AppendCurve(std::string& out, const Geometry& g, const ChartCurve& curve,
                                 const std::vector<EventRow>& rows)
{
    struct Point {
        double at;
        int offset;
    };
    std::vector<Point> points;
    for (const EventRow& row : rows)
        if (row.body == curve.body && row.event == curve.event && row.state == DayState::Event) {
            // Rows of the dates beside the span reach only its first and last rows.
            const double at = g.ChartHours(row.localDay, row.localHours);
            if (g.RowOf(at) < 0 || g.RowOf(at) >= g.rows) continue;
            points.push_back({at, row.offsetSeconds});
        }
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.at < b.at; });

    const BodyStyle& body = StyleOf(curve.body);
    const ChartStyle& event = StyleOf(curve.event);
    out += "<path data-body=\"";
    out += body.id;
    out += "\" data-event=\"";
    out += PhenomenonName(curve.event);
    out += "\" stroke=\"";
    out += body.colour;
    out += '"';
    if (!event.dash.empty()) {
        out += " stroke-dasharray=\"";
        out += event.dash;
        out += '"';
    }
    out += " d=\"";
    std::vector<Segment> segments;
    long previousRow = 0;
    double previousHours = 0;
    int previousOffset = 0;
    bool first = true;
    for (const Point& p : points) {
        const long row = g.RowOf(p.at);
        // The rows of the dates beside the span (the Sun's, for the shading)
        // fall outside the plot and are not drawn.
        if (row < 0 || row >= g.rows) {
            first = true;
            continue;
        }
        const double hours = p.at - static_cast<double>(row) * HoursAcross;
        // A change of the clock is a step, not a slanted stroke that would
        // read as a swerve of the body.
        const bool joined = !first && row == previousRow + 1 && p.offset == previousOffset &&
                            std::fabs(hours - previousHours) <= MaxStepHours;
        out += joined ? 'L' : 'M';
        AppendNumber(out, g.X(hours));
        out += ' ';
        AppendNumber(out, g.RowCentre(row));
        if (!joined) out += "l0 0";  // a dot where the event stands alone
        if (!joined) segments.emplace_back();
        segments.back().push_back({row, hours});
        previousRow = row;
        previousHours = hours;
        previousOffset = p.offset;
        first = false;
    }
    out += "\"/>\n";
    return segments;
}

// The names of the bodies written on their curves, each where it overlaps
// no other name, on a halo of the band beneath so that it reads on any band.
void AppendCurveLabels(std::string& out, const Geometry& g, const std::vector<ChartCurve>& curves,
                       const std::vector<std::vector<Segment>>& segments,
                       const std::vector<std::vector<SkyStretch>>& sky)
{
    constexpr double Size = 9;
    constexpr double Gap = 1.5;
    // Many curves: one name each, so that the names do not crowd the plot.
    const int maxPerCurve = curves.size() > 9 ? 1 : 2;
    // Where along a piece a name is tried; each curve starts elsewhere in the
    // list, so that the names of curves broken on the same dates (the clock's
    // changes) do not line up in one row.
    constexpr std::array<double, 7> Along = {0.5, 0.3, 0.7, 0.2, 0.8, 0.4, 0.6};
    struct Box {
        double left, top, right, bottom;
    };
    std::vector<Box> placed;
    const long minRows = std::max<long>(8, g.rows / 8);

    auto halo = [&](const RowPoint& p) {
        for (const SkyStretch& in : sky[static_cast<std::size_t>(p.row)])
            if (p.hours >= in.from && p.hours < in.to) return SkyColours[static_cast<std::size_t>(in.sky)];
        return std::string_view("#ffffff");
    };

    out += "<g font-family=\"sans-serif\" font-weight=\"bold\" text-anchor=\"middle\" stroke-width=\"2.6\" "
           "stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
    for (std::size_t c = 0; c < curves.size(); ++c) {
        std::vector<const Segment*> pieces;
        for (const Segment& s : segments[c])
            if (static_cast<long>(s.size()) >= minRows) pieces.push_back(&s);
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Segment* a, const Segment* b) { return a->size() > b->size(); });
        const BodyStyle& body = StyleOf(curves[c].body);
        const double halfWidth = static_cast<double>(body.name.size()) * BoldCharWidth * Size / 2 + 1;
        int written = 0;
        for (const Segment* piece : pieces) {
            if (written == maxPerCurve) break;
            for (std::size_t k = 0; k < Along.size(); ++k) {
                const double share = Along[(k + 3 * c) % Along.size()];
                const RowPoint& p = (*piece)[static_cast<std::size_t>(share * static_cast<double>(piece->size() - 1))];
                const double x = g.X(p.hours);
                const double y = g.RowCentre(p.row);
                const Box box{x - halfWidth, y - Size / 2, x + halfWidth, y + Size / 2};
                if (box.left < PlotLeft + Gap || box.right > PlotRight - Gap || box.top < PlotTop + Gap ||
                    box.bottom > PlotBottom - Gap)
                    continue;
                const bool clear = std::none_of(placed.begin(), placed.end(), [&](const Box& o) {
                    return box.left < o.right + Gap && o.left < box.right + Gap && box.top < o.bottom + Gap &&
                           o.top < box.bottom + Gap;
                });
                // On one band only, so that the halo does not show as a patch.
                const double halfHours = halfWidth / (PlotWidth / HoursAcross);
                const std::string_view under = halo(p);
                if (!clear || halo({p.row, p.hours - halfHours}) != under || halo({p.row, p.hours + halfHours}) != under)
                    continue;
                placed.push_back(box);
                AppendText(out, x, y + Size * 0.35, Size, "start", body.name,
                           "data-role=\"curve-label\" fill=\"" + std::string(body.colour) + "\" stroke=\"" +
                               std::string(halo(p)) + '"');
                ++written;
                break;
            }
        }
    }
    out += "</g>\n";
}

// The changes of the zone's offset in the rows: local date, offset before, after.
struct OffsetChange {
    DayNumber day;      // the local date of the first event at the new offset
    double chartHours;  // that event on the chart's clock
    int from, to;       // seconds
};

std::vector<OffsetChange> OffsetChanges(const Geometry& g, const std::vector<EventRow>& rows)
{
    // In order of UT, so that a repeated hour cannot look like a change back and forth.
    std::vector<const EventRow*> events;
    for (const EventRow& row : rows)
        if (row.state == DayState::Event) events.push_back(&row);
    std::stable_sort(events.begin(), events.end(), [](const EventRow* a, const EventRow* b) {
        return a->ut.day != b->ut.day ? a->ut.day < b->ut.day : a->ut.hours < b->ut.hours;
    });
    std::vector<OffsetChange> changes;
    for (std::size_t i = 1; i < events.size(); ++i) {
        if (events[i]->offsetSeconds != events[i - 1]->offsetSeconds)
            changes.push_back({events[i]->localDay, g.ChartHours(events[i]->localDay, events[i]->localHours),
                               events[i - 1]->offsetSeconds, events[i]->offsetSeconds});
    }
    return changes;
}

std::string ClockNote(const ChartRequest& request, const std::vector<EventRow>& rows,
                      const std::vector<OffsetChange>& changes)
{
    std::string note = "Times are the local clock time of " + request.zoneName;
    if (changes.empty()) {
        if (rows.empty()) return note + ".";
        const std::string offset = "UT" + OffsetText(rows.front().offsetSeconds);
        // A fixed zone is named by its offset: said once.
        if (request.zoneName == offset) return "Times are the local clock time, " + offset + " throughout the span.";
        return note + " (" + offset + " throughout the span).";
    }
    constexpr std::size_t MaxListed = 4;
    if (changes.size() <= MaxListed) {
        note += "; the clocks change on ";
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (i > 0) note += i + 1 == changes.size() ? " and " : ", ";
            note += DateText(changes[i].day, false) + " (UT" + OffsetText(changes[i].from) + " to " +
                    OffsetText(changes[i].to) + ")";
        }
        return note + ", where bands and curves step with the clock.";
    }
    return note + "; the clocks change " + std::to_string(changes.size()) +
           " times in the span, where bands and curves step with the clock.";
}

// The date axis: lines at the months' first nights, month names, and the
// days of the month where the rows leave room for them.
void AppendDateAxis(std::string& out, const Geometry& g)
{
    constexpr double MinGap = LabelSize + 1;
    constexpr std::array<int, 4> DaySteps = {1, 2, 5, 10};
    int dayStep = 0;
    for (int step : DaySteps) {
        if (g.rowHeight * step >= SmallSize + 2) {
            dayStep = step;
            break;
        }
    }
    const double monthX = PlotLeft - (dayStep ? 16 : 5);
    const bool monthLabels = g.rowHeight * 28 >= MinGap;

    struct Mark {
        long row;
        CivilDate date;
    };
    std::vector<Mark> months;
    for (long r = 0; r < g.rows; ++r) {
        const auto date = CivilDateOfDayNumber(g.firstNight + r);
        if (date.day == 1 || r == 0) months.push_back({r, date});
    }

    out += "<g font-family=\"sans-serif\" fill=\"#222\">\n";
    double lastLabel = -1e9;
    for (std::size_t i = 0; i < months.size(); ++i) {
        const Mark& m = months[i];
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
        const bool showYear = m.date.month == 1 || lastLabel < -1e8;
        std::string label(MonthNames.at(static_cast<std::size_t>(m.date.month - 1)));
        if (showYear) label += " " + std::to_string(m.date.year);
        if (monthLabels) {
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
    for (int h = 0; h <= 24; ++h) {
        const double x = PlotLeft + h * (PlotWidth / HoursAcross);
        const bool midnight = h == 12;
        if (h > 0 && h < 24)
            AppendLine(out, x, PlotTop, x, PlotBottom,
                       midnight ? "stroke=\"#fff\" stroke-opacity=\"0.55\" stroke-width=\"0.9\""
                                : "stroke=\"#fff\" stroke-opacity=\"0.3\" stroke-width=\"0.5\"");
        AppendLine(out, x, PlotTop - 4, x, PlotTop, "stroke=\"#222\" stroke-width=\"0.6\"");
        AppendLine(out, x, PlotBottom, x, PlotBottom + 4, "stroke=\"#222\" stroke-width=\"0.6\"");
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
        const double y = g.RowCentre(g.RowOf(c.chartHours));
        if (y - last < SmallSize + 1) continue;
        const int minutes = (c.to - c.from) / 60;
        std::string label = minutes < 0 ? "\xE2\x88\x92" : "+";  // U+2212 MINUS SIGN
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
    std::vector<Body> bodies;
    std::vector<Phenomenon> events;
    for (const ChartCurve& c : curves) {
        if (std::find(bodies.begin(), bodies.end(), c.body) == bodies.end()) bodies.push_back(c.body);
        if (std::find(events.begin(), events.end(), c.event) == events.end()) events.push_back(c.event);
    }
    double y = PlotTop + 4;
    const double sampleTo = LegendLeft + 34;
    const double textX = LegendLeft + 42;
    out += "<g font-family=\"sans-serif\" fill=\"#222\" data-role=\"legend\">\n";
    auto heading = [&](std::string_view text) {
        AppendText(out, LegendLeft, y + LabelSize, LabelSize + 1, "start", text, "font-weight=\"bold\"");
        y += LegendLine + 5;
    };
    if (!bodies.empty()) {
        heading("Bodies");
        for (Body b : bodies) {
            AppendLine(out, LegendLeft, y + 6, sampleTo, y + 6,
                       "stroke=\"" + std::string(StyleOf(b).colour) + "\" stroke-width=\"3.5\"");
            AppendText(out, textX, y + 10, LabelSize, "start", StyleOf(b).name);
            y += LegendLine;
        }
        y += 10;
        heading("Events");
        for (Phenomenon e : events) {
            std::string attributes = "stroke=\"#333\" stroke-width=\"2\"";
            if (!StyleOf(e).dash.empty()) attributes += " stroke-dasharray=\"" + std::string(StyleOf(e).dash) + '"';
            AppendLine(out, LegendLeft, y + 6, sampleTo, y + 6, attributes);
            AppendText(out, textX, y + 10, LabelSize, "start", StyleOf(e).word);
            y += LegendLine;
        }
        y += 10;
    }
    heading("Sky");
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
    for (const auto& [sky, words] : skyWords) {
        out += "<rect x=\"" + Number(LegendLeft, 1) + "\" y=\"" + Number(y, 1) +
               "\" width=\"34\" height=\"12\" stroke=\"#888\" stroke-width=\"0.5\" fill=\"" +
               std::string(SkyColours[static_cast<std::size_t>(sky)]) + "\"/>\n";
        AppendText(out, textX, y + 10, LabelSize, "start", words);
        y += LegendLine + 1;
    }
    y += 10;
    heading("Reading the chart");
    const auto width = static_cast<std::size_t>((LegendRight - LegendLeft) / (LabelSize * CharWidth));
    const std::string notes[] = {
        "Each row is the night that begins on its date, from noon to the next noon.",
        "Where a curve lies in the dark band, the body is up at night.",
        clockChanges ? "Times are clock times: where the clock changes (marked at the right edge) the bands "
                       "and curves step with it."
                     : "Times are clock times of " + request.zoneName + ".",
        "Method: " + request.methodName + ".",
    };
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

std::string TitleText(const std::vector<ChartCurve>& curves)
{
    std::vector<Body> bodies;
    std::vector<Phenomenon> events;
    for (const ChartCurve& c : curves) {
        if (std::find(bodies.begin(), bodies.end(), c.body) == bodies.end()) bodies.push_back(c.body);
        if (std::find(events.begin(), events.end(), c.event) == events.end()) events.push_back(c.event);
    }
    if (bodies.empty()) return "Day, twilight and night";
    // All seven planets are "the planets", with the Sun or the Moon beside
    // them named: a list of eight names would not fit on the line.
    const auto planets = std::count_if(bodies.begin(), bodies.end(), IsPlanet);
    std::vector<std::string> names;
    if (planets == 7) names.emplace_back("the planets");
    for (Body b : bodies)
        if (planets != 7 || !IsPlanet(b))
            names.emplace_back(b == Body::Sun || b == Body::Moon ? "the " + std::string(StyleOf(b).name)
                                                                 : std::string(StyleOf(b).name));
    std::string title;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) title += i + 1 == names.size() ? " and " : ", ";
        title += names[i];
    }
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    title += ": ";
    std::sort(events.begin(), events.end(),
              [](Phenomenon a, Phenomenon b) { return RowOf(a).dayOrder < RowOf(b).dayOrder; });
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) title += i + 1 == events.size() ? " and " : ", ";
        title += StyleOf(events[i]).word;
    }
    return title;
}

}  // namespace

std::string ChartSvg(const ChartRequest& request, const std::vector<EventRow>& rows)
{
    Geometry g;
    g.firstNight = request.firstDay - 1;
    g.rows = std::max<long>(1, static_cast<long>(request.lastDay - g.firstNight + 1));
    g.rowHeight = PlotHeight / static_cast<double>(g.rows);

    std::vector<ChartCurve> curves = request.curves;
    if (curves.empty()) {
        for (const EventRow& row : rows) {
            if (row.body == Body::Sun) continue;
            const bool known = std::any_of(curves.begin(), curves.end(), [&](const ChartCurve& c) {
                return c.body == row.body && c.event == row.event;
            });
            if (!known) curves.push_back({row.body, row.event});
        }
    }

    std::string out;
    out.reserve(64 * 1024 + rows.size() * 24);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"297mm\" height=\"210mm\" viewBox=\"0 0 " +
           Number(PageWidth, 0) + " " + Number(PageHeight, 0) + "\">\n";
    const std::string title = TitleText(curves);
    const std::string span = DateText(request.firstDay, true) + " to " + DateText(request.lastDay, true);
    out += "<title>" + MarkupText(title + ", " + span + ", " + request.zoneName) + "</title>\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";

    out += "<g font-family=\"sans-serif\" fill=\"#111\">\n";
    // A long title (many bodies, all phenomena) is set smaller to stay on the page.
    const std::string heading = title + ", " + span;
    const double titleSize = std::min(TitleSize, (PageWidth - PlotLeft - 20) /
                                                     (static_cast<double>(heading.size()) * BoldCharWidth));
    AppendText(out, PlotLeft, 40, titleSize, "start", heading, "font-weight=\"bold\"");
    const std::string site = Degrees(request.latitude, 'N', 'S') + ", " + Degrees(request.longitude * 15.0, 'E', 'W') +
                             " (" + Number(request.longitude, 4) + " h)";
    AppendText(out, PlotLeft, 62, SubtitleSize, "start",
               "Site " + site + "   \xC2\xB7   zone " + request.zoneName + "   \xC2\xB7   method " + request.methodName);
    const std::vector<OffsetChange> changes = OffsetChanges(g, rows);
    const std::string clockNote = ClockNote(request, rows, changes);
    const auto noteWidth = static_cast<std::size_t>((PageWidth - PlotLeft - 20) / (LabelSize * CharWidth));
    double noteY = 82;
    for (const std::string& line : Wrapped(clockNote, noteWidth)) {
        if (noteY > 96) break;  // two lines at most above the hours
        AppendText(out, PlotLeft, noteY, LabelSize, "start", line, "fill=\"#444\"");
        noteY += LabelSize + 2;
    }
    out += "</g>\n";

    out += "<rect data-role=\"plot\" x=\"" + Number(PlotLeft, 2) + "\" y=\"" + Number(PlotTop, 2) + "\" width=\"" +
           Number(PlotWidth, 2) + "\" height=\"" + Number(PlotHeight, 2) + "\" data-first-day=\"" +
           std::to_string(request.firstDay) + "\" data-last-day=\"" + std::to_string(request.lastDay) +
           "\" fill=\"#fafafa\"/>\n";

    const std::vector<std::vector<SkyStretch>> sky = NightSkies(request.firstDay, request.lastDay, rows);
    const bool fiveClasses = HasFiveClasses(rows);
    AppendBands(out, g, sky, fiveClasses);
    AppendTimeAxis(out, request.zoneName);

    out += "<g fill=\"none\" stroke-width=\"1.7\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    std::vector<std::vector<Segment>> segments;
    for (const ChartCurve& c : curves) segments.push_back(AppendCurve(out, g, c, rows));
    out += "</g>\n";
    AppendCurveLabels(out, g, curves, segments, sky);

    out += "<rect x=\"" + Number(PlotLeft, 2) + "\" y=\"" + Number(PlotTop, 2) + "\" width=\"" + Number(PlotWidth, 2) +
           "\" height=\"" + Number(PlotHeight, 2) + "\" fill=\"none\" stroke=\"#222\" stroke-width=\"0.8\"/>\n";
    AppendDateAxis(out, g);
    AppendOffsetMarks(out, g, changes);
    AppendLegend(out, request, curves, !changes.empty(), fiveClasses);
    out += "</svg>\n";
    return out;
}

}  // namespace pe
