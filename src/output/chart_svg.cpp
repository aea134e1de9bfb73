/*
 * Renders a rise-and-set chart as one SVG string, with a row per night and hours from noon to noon
 * across. ChartSvg fixes the geometry and the list of curves, then appends elements in paint
 * order, since SVG lays later ones over earlier ones: background, sky bands, time axis, curves,
 * names, frame, date axis, marks and legend. The stretches from NightSkies are used twice, by
 * AppendBands for the shading and by AppendCurveLabels to match each name's halo to its band.
 * AppendCurve returns the pieces it drew, and the names are placed along those.
 */
#include "output/chart_svg.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "common/event_names.hpp"
#include "common/text.hpp"
#include "output/chart_layout.hpp"
#include "output/chart_sky.hpp"
#include "output/row_writer.hpp"

namespace pe {

using namespace chart;

namespace {

// The shaded bands: the intervals of one class in consecutive rows that
// overlap are joined into one outline, stepped at the rows' edges.
void AppendBands(std::string& out, const Geometry& g, const std::vector<std::vector<SkyStretch>>& rowIntervals,
                 bool fiveClasses)
{
    // A chain holds exactly one interval per row without gaps, so intervals[i] belongs to row
    // firstRow + i. The outline below relies on this, as no row number is stored with the
    // intervals.
    struct Chain {
        Sky sky;
        long firstRow;
        std::vector<SkyStretch> intervals;
    };
    std::vector<Chain> done;
    // Chains whose last interval lies in the row just before r; only these can still grow.
    std::vector<Chain> open;
    for (long r = 0; r < static_cast<long>(rowIntervals.size()); ++r) {
        std::vector<Chain> extended;
        std::vector<bool> taken(open.size(), false);
        for (const SkyStretch& in : rowIntervals[static_cast<std::size_t>(r)]) {
            bool joined = false;
            for (std::size_t c = 0; c < open.size() && !joined; ++c) {
                if (taken[c] || open[c].sky != in.sky) continue;  // a taken chain has moved on
                const SkyStretch& prev = open[c].intervals.back();
                // The overlap must have width: 6 to 8 above 8 to 9 gives 8 < 8 and stays apart.
                // Where an evening twilight of 6 to 8 and a morning one of 16 to 18 meet a single
                // 7 to 17 in the next row, the interval joins the first chain (7 < 8) and the
                // second one ends.
                if (std::max(prev.from, in.from) < std::min(prev.to, in.to)) {
                    // Set before the chain is moved out, because its interval list may then be
                    // empty and back() on it would be undefined.
                    taken[c] = true;
                    open[c].intervals.push_back(in);
                    extended.push_back(std::move(open[c]));
                    joined = true;
                }
            }
            // An interval that continues nothing starts its own chain here, as does the second of
            // two that overlap the same chain.
            if (!joined) extended.push_back({in.sky, r, {in}});
        }
        // Chains that found no interval in row r are complete. They must be saved before open is
        // replaced, or their bands would vanish.
        for (std::size_t c = 0; c < open.size(); ++c)
            if (!taken[c]) done.push_back(std::move(open[c]));
        open = std::move(extended);
    }
    // Chains that reach the last row have no later row to close them.
    for (Chain& c : open) done.push_back(std::move(c));

    // One group per class, so the fill is written once; a class that SkiesDrawn does not list gets
    // no band.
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
            // Each row gives two points on its left edge, top and bottom. Where the next row
            // starts at another x, its top point has the same height, which makes the horizontal
            // step.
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
                // The test looks at the full list, not at the points kept so far. Three rows
                // running from 0 to 24 give 12 points, of which only the four corners are written.
                const bool inner = i > 0 && i + 1 < points.size() && points[i - 1].first == points[i].first &&
                                   points[i + 1].first == points[i].first;
                if (inner) continue;
                out += i == 0 ? 'M' : 'L';
                AppendNumber(out, points[i].first);
                out += ' ';
                AppendNumber(out, points[i].second);
            }
            // Closing the path draws the top edge, from the last right-hand point back to the
            // first left-hand one.
            out += "Z\"/>\n";
        }
        out += "</g>\n";
    }
}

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
    // The joining below compares each point only with the one before it, so the points must be in
    // time order.
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.at < b.at; });

    const BodyStyle& body = StyleOf(curve.body);
    const ChartStyle& event = StyleOf(curve.event);
    out += "<path data-body=\"";
    out += BodyName(curve.body);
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
    // The previous values mean something only while first is false.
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
        // Joining needs the very next row. An event at hour 23.9 of row 5 that comes 24.2 hours
        // later the next time falls at hour 0.1 of row 7, so the curve breaks there instead of
        // crossing the whole plot.
        out += joined ? 'L' : 'M';
        AppendNumber(out, g.X(hours));
        out += ' ';
        AppendNumber(out, g.RowCentre(row));
        // A bare move paints nothing; the zero-length line shows as a dot because ChartSvg's group
        // sets round line caps.
        if (!joined) out += "l0 0";  // a dot where the event stands alone
        // The first point is never joined, so a piece exists before back() is called.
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
    // Shorter pieces get no name: a chart of 366 rows asks for 45 points, one of 40 rows for the
    // minimum of 8.
    const long minRows = std::max<long>(8, g.rows / 8);

    auto halo = [&](const RowPoint& p) {
        // The end is exclusive, so a moment where two stretches meet takes the colour of the later
        // one.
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
        // Longest first, so that the few names allowed go to the longest pieces.
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Segment* a, const Segment* b) { return a->size() > b->size(); });
        const BodyStyle& body = StyleOf(curves[c].body);
        const std::string name = BodyTitle(curves[c].body);
        // An estimate from the byte count of the name and a mean character width, as no font is
        // measured here.
        const double halfWidth = static_cast<double>(name.size()) * BoldCharWidth * Size / 2 + 1;
        int written = 0;
        for (const Segment* piece : pieces) {
            if (written == maxPerCurve) break;
            for (std::size_t k = 0; k < Along.size(); ++k) {
                // Curves 0, 1 and 2 start at 0.5, 0.2 and 0.6. As 3 and 7 share no factor, seven
                // successive curves start at seven different places, and each still tries the
                // whole list.
                const double share = Along[(k + 3 * c) % Along.size()];
                // The index is cut to a whole number: share 0.3 of a 45-point piece gives 13.2, so
                // point 13.
                const RowPoint& p = (*piece)[static_cast<std::size_t>(share * static_cast<double>(piece->size() - 1))];
                const double x = g.X(p.hours);
                const double y = g.RowCentre(p.row);
                const Box box{x - halfWidth, y - Size / 2, x + halfWidth, y + Size / 2};
                if (box.left < PlotLeft + Gap || box.right > PlotRight - Gap || box.top < PlotTop + Gap ||
                    box.bottom > PlotBottom - Gap)
                    continue;
                // The boxes of all curves are kept together, so curves earlier in the list get the
                // first choice of place.
                const bool clear = std::none_of(placed.begin(), placed.end(), [&](const Box& o) {
                    return box.left < o.right + Gap && o.left < box.right + Gap && box.top < o.bottom + Gap &&
                           o.top < box.bottom + Gap;
                });
                // On one band only, so that the halo does not show as a patch.
                const double halfHours = halfWidth / (PlotWidth / HoursAcross);
                // The colours at the point and at both ends of the name, all in the point's row,
                // must agree.
                const std::string_view under = halo(p);
                if (!clear || halo({p.row, p.hours - halfHours}) != under || halo({p.row, p.hours + halfHours}) != under)
                    continue;
                placed.push_back(box);
                AppendText(out, x, y + Size * 0.35, Size, "start", name,
                           "data-role=\"curve-label\" fill=\"" + std::string(body.colour) + "\" stroke=\"" +
                               std::string(halo(p)) + '"');
                // Leaving the loop over places limits a piece to one name; a second name goes to
                // the next longest piece.
                ++written;
                break;
            }
        }
    }
    out += "</g>\n";
}

}  // namespace

std::string ChartSvg(const ChartRequest& request, const std::vector<EventRow>& rows)
{
    Geometry g;
    g.firstNight = request.firstDay - 1;
    // The same count as in NightSkies, so a row number here also indexes its result: days 100 to
    // 102 give 4 rows, from night 99. The minimum of 1 keeps the row height finite for a reversed
    // span.
    g.rows = std::max<long>(1, static_cast<long>(request.lastDay - g.firstNight + 1));
    g.rowHeight = PlotHeight / static_cast<double>(g.rows);

    std::vector<ChartCurve> curves = request.curves;
    // Without requested curves, each pair of body and phenomenon in the rows gets one, in order of
    // first appearance. The Sun is left to the shading and has curves only on request.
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
    // The estimated width is size times characters times mean width; solved for the size, it gives
    // the largest that fits.
    const double titleSize = std::min(TitleSize, (PageWidth - PlotLeft - 20) /
                                                     (static_cast<double>(heading.size()) * BoldCharWidth));
    AppendText(out, PlotLeft, 40, titleSize, "start", heading, "font-weight=\"bold\"");
    const std::string site = CoordinateText(request.latitude, Axis::Latitude, DegreeStyle::Marked) + ", " +
                             CoordinateText(request.longitude, Axis::Longitude, DegreeStyle::Marked);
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
    // This must agree with the choice NightSkies makes from the same rows, because a stretch of a
    // class outside the drawn set would get no band.
    const bool fiveClasses = HasFiveClasses(rows);
    AppendBands(out, g, sky, fiveClasses);
    AppendTimeAxis(out, request.zoneName);

    out += "<g fill=\"none\" stroke-width=\"1.7\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    std::vector<std::vector<Segment>> segments;
    // One entry per curve, even when it has no points, since AppendCurveLabels pairs the two lists
    // by index.
    for (const ChartCurve& c : curves) segments.push_back(AppendCurve(out, g, c, rows));
    out += "</g>\n";
    AppendCurveLabels(out, g, curves, segments, sky);

    // The frame comes after the bands and curves so that they do not cover its line.
    out += "<rect x=\"" + Number(PlotLeft, 2) + "\" y=\"" + Number(PlotTop, 2) + "\" width=\"" + Number(PlotWidth, 2) +
           "\" height=\"" + Number(PlotHeight, 2) + "\" fill=\"none\" stroke=\"#222\" stroke-width=\"0.8\"/>\n";
    AppendDateAxis(out, g);
    AppendOffsetMarks(out, g, changes);
    AppendLegend(out, request, curves, !changes.empty(), fiveClasses);
    out += "</svg>\n";
    return out;
}

}  // namespace pe
