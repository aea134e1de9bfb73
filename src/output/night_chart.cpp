// The chart of one night.
#include "output/night_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "common/event_names.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

// Builds one SVG page as a string, altitude plotted against local time. NightChartSvg writes the
// title, returns early with a message when there is nothing to plot, and otherwise derives two
// mappings, x from time and y from altitude, which the rest of the plot shares. The bands, grid,
// altitude line, curves and key follow in that order, because SVG paints later elements over
// earlier ones. The sample times are the common axis: the Sun's altitudes and those of each curve
// are read by the same index.
constexpr double Width = 1188, Height = 840;  // 4 units a millimetre
constexpr double Left = 70, Right = 880, Top = 80, Bottom = 770;
constexpr double TopAltitude = 90;

// The Sun's classes and the altitudes of their lower edges (its centre;
// the day's edge is the 50' of the upper limb at the horizon).
struct Band {
    const char* name;
    const char* colour;
    const char* key;
    double below;  // the class holds while the Sun is at or above this
};
// Ordered from the highest Sun to the lowest: BandOf takes the first entry that holds, and the
// drawing of the bands takes neighbours in the table to be neighbours in the sky. The last edge,
// -1000, lies below any real altitude, so the search stops inside the table.
constexpr Band Bands[] = {
    {"day", "#cfe3f7", "Day: the Sun up", -50.0 / 60},
    {"civil", "#93b4d8", "Civil twilight: the Sun 0-6\u00b0 down", -6},
    {"nautical", "#56749f", "Nautical twilight: 6-12\u00b0 down", -12},
    {"astronomical", "#2c3e66", "Astronomical twilight: 12-18\u00b0 down", -18},
    {"night", "#111a30", "Night: the Sun more than 18\u00b0 down", -1000},
};

int BandOf(double sunAltitude)
{
    // An altitude of -7 fails the edges at -50' and -6 and holds at -12, which gives 2, nautical.
    // An altitude exactly on an edge belongs to the upper class.
    int b = 0;
    while (sunAltitude < Bands[b].below) ++b;
    return b;
}

const char* Colour(Body body)
{
    switch (body) {
    case Body::Mercury: return "#c9a26b";
    case Body::Venus: return "#fff3b0";
    case Body::Mars: return "#ff6a4d";
    case Body::Jupiter: return "#ffc46b";
    case Body::Saturn: return "#e8d98a";
    case Body::Uranus: return "#7fe0d6";
    case Body::Neptune: return "#7f9cff";
    case Body::Moon: return "#f4f4f4";
    case Body::Sun: return "#ffffff";
    }
    // Reached only by a value outside the enumerators; without it such a value would run off the
    // end of the function.
    return "#ffffff";
}

std::string Num(double v)
{
    char text[32];
    // One decimal is a tenth of a unit, a fortieth of a millimetre on the page, which keeps the
    // long paths short without a visible step.
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// The site's line runs above the key's panel to the page's margin: its
// font is made smaller for a line too long at 15 (a character taken at
// 0.6 of the size, the widest average of the sans-serif faces).
constexpr double SiteLineRoom = Width - 12 - Left;
double SiteLineSize(const std::string& line)
{
    // Counts characters, not bytes: a UTF-8 continuation byte has the top bits 10 and is passed
    // over, so a degree sign or an accented letter counts once.
    const auto characters = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
    // The room is 1188 - 12 - 70 = 1106 units. A line of 150 characters gets 1106 / 90 = 12.28,
    // cut to 12.2; up to 122 characters keep the full 15. The count is taken as at least 1 so that
    // an empty line does not divide by zero.
    const double fits = SiteLineRoom / (0.6 * static_cast<double>(std::max<long>(characters, 1)));
    // Down to the tenth written, so that the size written still fits.
    return std::clamp(std::floor(fits * 10) / 10, 8.0, 15.0);
}

// Whole degrees without a fraction, else one decimal.
std::string Degrees(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, v == std::round(v) ? "%.0f" : "%.1f", v);
    return text;
}

}  // namespace

std::string NightChartSvg(const NightHeading& h, const NightSky& n)
{
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"297mm\" height=\"210mm\" viewBox=\"0 0 " << Width << ' '
        << Height << "\" font-family=\"sans-serif\">\n"
        << "<rect width=\"" << Width << "\" height=\"" << Height << "\" fill=\"#ffffff\"/>\n";
    const std::string site =
        CoordinateText(static_cast<double>(h.latitude), Axis::Latitude, DegreeStyle::Marked) + ", " +
        CoordinateText(static_cast<double>(h.longitude), Axis::Longitude, DegreeStyle::Marked);
    // Kept as plain text until it is written: SiteLineSize must measure the characters the reader
    // sees, so MarkupText is applied only on output.
    std::string line = (h.siteName.empty() ? std::string() : h.siteName + ", ") + site + ", zone " + h.zoneName;
    if (n.polarNight) line += " \u2014 the polar night: noon to noon";
    else if (!n.polarDay) line += " \u2014 sunset " + n.sunset.local + ", sunrise " + n.sunrise.local;
    svg << "<text x=\"" << Left << "\" y=\"38\" font-size=\"24\" font-weight=\"bold\">The night of " << h.date
        << "</text>\n<text data-role=\"site\" x=\"" << Left << "\" y=\"62\" font-size=\"" << Num(SiteLineSize(line))
        << "\" fill=\"#333\">" << MarkupText(line) << "</text>\n";
    // The mappings below divide by the span of the samples and the bands read the first altitude,
    // so fewer than two samples must not get past this point. The page is closed here and is a
    // complete document.
    if (n.polarDay || n.sampleTimes.size() < 2) {
        svg << "<text x=\"" << Width / 2 << "\" y=\"" << Height / 2
            << "\" font-size=\"28\" text-anchor=\"middle\">The Sun does not set: no night</text>\n</svg>\n";
        return svg.str();
    }

    const double t0 = n.sampleTimes.front(), t1 = n.sampleTimes.back();
    // Linear from the first sample at the left edge to the last at the right: a time halfway
    // through lands at 70 + 0.5 * 810 = 475.
    const auto x = [&](double t) { return Left + (t - t0) / (t1 - t0) * (Right - Left); };
    // SVG's y grows downwards, so the height is subtracted from the bottom edge: 45 degrees gives
    // 770 - 0.5 * 690 = 425. Altitudes outside 0 to 90 are held at the plot's edges.
    const auto y = [&](double a) { return Bottom - std::clamp(a, 0.0, TopAltitude) / TopAltitude * (Bottom - Top); };
    svg << "<rect data-role=\"plot\" x=\"" << Left << "\" y=\"" << Top << "\" width=\"" << Right - Left
        << "\" height=\"" << Bottom - Top << "\" data-start=\"" << n.start.utc << "\" data-end=\"" << n.end.utc
        << "\" fill=\"none\"/>\n";

    // The bands: the Sun's class between its samples, the edges where the
    // altitude crosses a class's edge (linearly between two samples).
    const std::vector<double>& ts = n.sampleTimes;
    const std::vector<double>& sun = n.sunAltitudes;
    // The band still open: it began at this time and has the class in the next variable. Nothing
    // is written for it until its end is known.
    double from = t0;
    int band = BandOf(sun[0]);
    // Writes the open band up to the given time and starts the next one there, so the bands meet
    // without a gap or an overlap. An empty stretch writes nothing and leaves the start where it
    // was.
    const auto close = [&](double to) {
        if (to <= from) return;
        svg << "<rect data-band=\"" << Bands[band].name << "\" x=\"" << Num(x(from)) << "\" y=\"" << Top
            << "\" width=\"" << Num(x(to) - x(from)) << "\" height=\"" << Bottom - Top << "\" fill=\""
            << Bands[band].colour << "\"/>\n";
        from = to;
    };
    for (std::size_t i = 1; i < ts.size(); ++i) {
        // Moves one class at a time, so a step of the samples over several classes still draws
        // each one between. From -5 to -13 the Sun crosses -6 at 1/8 of the step and -12 at 7/8,
        // and the nautical band lies between the two.
        while (BandOf(sun[i]) != band) {
            const int next = BandOf(sun[i]) > band ? band + 1 : band - 1;
            // The edge shared by two neighbours is the lower edge of the upper one, which has the
            // smaller index, whether the Sun is sinking or rising.
            const double edge = Bands[std::min(band, next)].below;
            // The open class is that of the previous sample when the loop is entered, so a
            // different class here means that the two altitudes differ and the divisor is not
            // zero.
            const double f = (edge - sun[i - 1]) / (sun[i] - sun[i - 1]);
            close(ts[i - 1] + std::clamp(f, 0.0, 1.0) * (ts[i] - ts[i - 1]));
            band = next;
        }
    }
    // The last band has no crossing to end it; without this call it would be missing from the
    // picture.
    close(t1);

    // The altitude grid and the clock.
    for (int a = 0; a <= 90; a += 10) {
        svg << "<line x1=\"" << Left << "\" x2=\"" << Right << "\" y1=\"" << Num(y(a)) << "\" y2=\"" << Num(y(a))
            << "\" stroke=\"#ffffff\" stroke-opacity=\"0.25\" stroke-width=\"1\"/>\n"
            << "<text x=\"" << Left - 8 << "\" y=\"" << Num(y(a) + 5) << "\" font-size=\"14\" text-anchor=\"end\">"
            << a << "\u00b0</text>\n";
    }
    // The samples are in days of UT; the offset moves them to the local clock and is taken off
    // again to place each line.
    const double offsetDays = n.offsetSeconds / 86400.0;
    // The day count turns over at noon, so half a day is added to make the whole hours count from
    // midnight. With a first sample at .26 of a day and an offset of one hour, (0.26 + 0.0417 +
    // 0.5) * 24 = 19.24, and the first line is that of 20:00.
    for (double hour = std::ceil((t0 + offsetDays + 0.5) * 24); hour / 24 - 0.5 - offsetDays <= t1; ++hour) {
        const double t = hour / 24 - 0.5 - offsetDays;
        // The second remainder brings a negative hour into 0 to 23 as well: -1 becomes 23.
        const int clock = static_cast<int>(std::fmod(std::fmod(hour, 24) + 24, 24));
        svg << "<line x1=\"" << Num(x(t)) << "\" x2=\"" << Num(x(t)) << "\" y1=\"" << Top << "\" y2=\"" << Bottom
            << "\" stroke=\"#ffffff\" stroke-opacity=\"0.25\" stroke-width=\"1\"/>\n";
        // Every hour named on a night of up to 14 hours, every other one on longer ones.
        if ((t1 - t0) * 24 > 14 && clock % 2 != 0) continue;
        svg << "<text x=\"" << Num(x(t)) << "\" y=\"" << Bottom + 22 << "\" font-size=\"14\" text-anchor=\"middle\">"
            << (clock < 10 ? "0" : "") << clock << ":00</text>\n";
    }
    svg << "<text x=\"" << (Left + Right) / 2 << "\" y=\"" << Bottom + 48
        << "\" font-size=\"14\" text-anchor=\"middle\">local time</text>\n"
        << "<text x=\"22\" y=\"" << (Top + Bottom) / 2 << "\" font-size=\"14\" text-anchor=\"middle\" transform=\"rotate(-90 22 "
        << (Top + Bottom) / 2 << ")\">apparent altitude</text>\n";

    // The --min-altitude line.
    svg << "<line data-role=\"min-altitude\" x1=\"" << Left << "\" x2=\"" << Right << "\" y1=\"" << Num(y(n.minAltitude))
        << "\" y2=\"" << Num(y(n.minAltitude)) << "\" stroke=\"#ffb000\" stroke-width=\"1.5\" stroke-dasharray=\"8 5\"/>\n";

    // One curve per body above the horizon, its name at its highest point
    // (moved up past the names already placed near it).
    std::vector<std::pair<double, double>> placed;
    for (const auto& curve : n.curves) {
        const std::vector<double>& alt = curve.second;
        std::string d;
        // True while the path is broken, either before the first point or below the horizon; the
        // next point above it then needs a move, not a line.
        bool down = true;
        std::size_t top = 0;
        for (std::size_t i = 0; i < alt.size(); ++i) {
            // Strictly greater, so the first of equal heights is kept. The index is used only if
            // some part of the curve was drawn, and then it is a sample at or above the horizon.
            if (alt[i] > alt[top]) top = i;
            if (alt[i] < 0) {
                if (!down && i > 0) {  // down through the horizon: end at the crossing
                    // The share of the step at which the altitude reaches 0, by a straight line:
                    // from 2 to -3 it is 2 / 5 = 0.4.
                    const double f = alt[i - 1] / (alt[i - 1] - alt[i]);
                    d += " L" + Num(x(ts[i - 1] + f * (ts[i] - ts[i - 1]))) + " " + Num(y(0));
                }
                down = true;
                continue;
            }
            double t = ts[i];
            // After the first sample a broken path means that the previous altitude was negative,
            // so the crossing lies within this step: from -1 to 3 it is at -1 / -4 = 0.25. A body
            // already up at the first sample has no crossing and starts at the plot's left edge.
            if (down && i > 0) {  // up through the horizon: start at the crossing
                const double f = alt[i - 1] / (alt[i - 1] - alt[i]);
                t = ts[i - 1] + f * (ts[i] - ts[i - 1]);
                d += (d.empty() ? "M" : " M") + Num(x(t)) + " " + Num(y(0));
                d += " L" + Num(x(ts[i])) + " " + Num(y(alt[i]));
            } else {
                d += (down ? (d.empty() ? "M" : " M") : " L") + Num(x(t)) + " " + Num(y(alt[i]));
            }
            down = false;
        }
        // A body that stays below the horizon has no path and no name in the plot, though the key
        // still lists it. An empty curve leaves here too, before its highest point is read.
        if (d.empty()) continue;
        const bool moon = curve.first == Body::Moon;
        svg << "<path data-body=\"" << BodyName(curve.first) << "\" d=\"" << d << "\" fill=\"none\" stroke=\""
            << Colour(curve.first) << "\" stroke-width=\"" << (moon ? 2 : 2.5) << "\""
            << (moon ? " stroke-dasharray=\"2 4\"" : "") << "/>\n";
        // The name above the highest point, kept inside the plot.
        const double lx = std::clamp(x(ts[top]), Left + 30, Right - 30);
        double ly = std::max(y(alt[top]) - 8, Top + 16);
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& at : placed)
                if (std::fabs(at.first - lx) < 70 && std::fabs(at.second - ly) < 17) {
                    ly = at.second - 17 < Top + 16 ? at.second + 17 : at.second - 17;
                    moved = true;
                }
        }
        placed.emplace_back(lx, ly);
        svg << "<text x=\"" << Num(lx) << "\" y=\"" << Num(ly) << "\" font-size=\"15\" font-weight=\"bold\" fill=\""
            << Colour(curve.first) << "\" text-anchor=\"middle\" stroke=\"#111a30\" stroke-width=\"3\" "
            << "paint-order=\"stroke\">" << BodyTitle(curve.first) << "</text>\n";
    }

    // The key, on a panel of the night's colour: the bands, the line, the bodies.
    // The panel begins below the site's line, which runs above it.
    svg << "<rect data-role=\"key\" x=\"" << Right + 12 << "\" y=\"" << Top << "\" width=\"" << Width - Right - 24
        << "\" height=\"" << Bottom - Top << "\" fill=\"#1b2540\" rx=\"6\"/>\n<g fill=\"#e8eefc\">\n";
    // The running height in the panel: each entry is placed from it and then moves it down, so a
    // new entry needs its own step to keep the later ones clear.
    double ky = Top + 28;
    const double kx = Right + 24;
    svg << "<text x=\"" << kx << "\" y=\"" << ky << "\" font-size=\"16\" font-weight=\"bold\">The sky</text>\n";
    ky += 14;
    for (const Band& b : Bands) {
        svg << "<rect x=\"" << kx << "\" y=\"" << ky << "\" width=\"22\" height=\"16\" fill=\"" << b.colour
            << "\" stroke=\"#555\" stroke-width=\"0.5\"/>\n<text x=\"" << kx + 30 << "\" y=\"" << ky + 13
            << "\" font-size=\"12\">" << b.key << "</text>\n";
        ky += 24;
    }
    ky += 8;
    svg << "<line x1=\"" << kx << "\" x2=\"" << kx + 22 << "\" y1=\"" << ky + 8 << "\" y2=\"" << ky + 8
        << "\" stroke=\"#ffb000\" stroke-width=\"1.5\" stroke-dasharray=\"8 5\"/>\n<text x=\"" << kx + 30 << "\" y=\""
        << ky + 13 << "\" font-size=\"12\">" << Degrees(n.minAltitude) << "\u00b0 up (--min-altitude): a planet is\n"
        << "</text>\n<text x=\"" << kx + 30 << "\" y=\"" << ky + 29 << "\" font-size=\"12\">seen above it, the Sun "
        << Degrees(-n.sunAltitude) << "\u00b0 down</text>\n";
    // Room for the two lines of text above, at 13 and 29 units, and a gap before the next title.
    ky += 52;
    svg << "<text x=\"" << kx << "\" y=\"" << ky << "\" font-size=\"16\" font-weight=\"bold\">The bodies</text>\n";
    ky += 10;
    char moonText[96];
    // The lit part is a fraction and is shown as a whole percentage: 0.437 gives 44%. A phase text
    // too long for the buffer is cut, not overrun.
    std::snprintf(moonText, sizeof moonText, "Moon: %s, %ld%% lit", n.moonPhase.c_str(),
                  std::lround(n.moonIlluminated * 100));
    for (const auto& curve : n.curves) {
        std::string text;
        if (curve.first == Body::Moon) {
            text = moonText;
        } else {
            // The planet's figures are in another list than its curve and are matched by body; a
            // curve without an entry there gets its line in the key with no text. The best time is
            // read only when the planet has a window.
            for (const PlanetNight& p : n.planets)
                if (p.planet == curve.first) {
                    text = BodyTitle(p.planet) + ", mag " + Num(p.magnitude);
                    if (p.reason == NoWindow::None) text += ", best " + p.best.local;
                    else text += " (not seen)";
                }
        }
        const bool moon = curve.first == Body::Moon;
        svg << "<line x1=\"" << kx << "\" x2=\"" << kx + 22 << "\" y1=\"" << ky + 8 << "\" y2=\"" << ky + 8
            << "\" stroke=\"" << Colour(curve.first) << "\" stroke-width=\"3\"" << (moon ? " stroke-dasharray=\"2 4\"" : "")
            << "/>\n<text x=\"" << kx + 30 << "\" y=\"" << ky + 13 << "\" font-size=\"12\">"
            << MarkupText(text) << "</text>\n";
        ky += 22;
    }
    svg << "</g>\n</svg>\n";
    return svg.str();
}

}  // namespace pe
