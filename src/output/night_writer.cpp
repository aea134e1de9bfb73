// The night's sky as a table and as JSON.
#include "output/night_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/event_names.hpp"
#include "common/text.hpp"

namespace pe {

namespace {

// Writes one night in two forms from the same data: a table to be read and a JSON object for
// programs. Both take the header's site and zone, then the Sun's and Moon's events, then the
// planets, and neither changes the data. An event that did not happen is marked by its found flag:
// the Clock functions turn it into a text of fixed width for the table and Instant into null for
// the JSON. A planet's reason decides in both whether its window is written or why it has none.
std::string Clock(const NightTime& t) { return t.found ? t.local : "--:--"; }

// A rise or a set within the night; "up" where there is none because the
// planet is already up when the night begins (or still up when it ends).
std::string Clock(const NightTime& t, bool up) { return t.found || !up ? Clock(t) : "up   "; }

// Fainter than this, a planet is beyond the naked eye (binoculars or a telescope).
constexpr double NakedEyeMagnitude = 6.0;

std::string Fixed(double v, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string Site(const NightHeading& h)
{
    return CoordinateText(static_cast<double>(h.latitude), Axis::Latitude, DegreeStyle::Spaced) + ", " +
           CoordinateText(static_cast<double>(h.longitude), Axis::Longitude, DegreeStyle::Spaced);
}

// Pads on the right and never cuts: a longer text is returned whole and pushes the rest of its row
// along. The width is in bytes, so columns line up only for plain ASCII text.
std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

void WriteNightTable(const NightHeading& h, const NightSky& n, std::ostream& out)
{
    out << "The night of " << h.date << " at " << (h.siteName.empty() ? Site(h) : h.siteName + " (" + Site(h) + ")")
        << ", zone " << h.zoneName << " (local time, HH:MM)\n";
    if (n.polarDay) out << "The Sun does not set: no night.\n";
    else if (n.polarNight) out << "The Sun does not rise: the polar night, shown from noon to noon.\n";
    out << '\n';

    // The Sun's and the Moon's events in time order.
    std::vector<std::pair<const NightTime*, const char*>> events = {
        {&n.sunset, "sunset"},
        {&n.civilDusk, "civil dusk (the Sun 6 degrees down)"},
        {&n.nauticalDusk, "nautical dusk (12 degrees)"},
        {&n.astronomicalDusk, "astronomical dusk (18 degrees): night"},
        {&n.astronomicalDawn, "astronomical dawn"},
        {&n.nauticalDawn, "nautical dawn"},
        {&n.civilDawn, "civil dawn"},
        {&n.sunrise, "sunrise"},
        {&n.moonRise, "moonrise"},
        {&n.moonSet, "moonset"},
    };
    // Events that did not happen must go before the sort, which compares the instants without
    // looking at the found flag. The list holds pointers into the night, so nothing is copied and
    // it must not outlive this call.
    events.erase(std::remove_if(events.begin(), events.end(), [](const auto& e) { return !e.first->found; }),
                 events.end());
    // Sorted by the instant, not by the local text, which would put 01:10 before 23:40. Events at
    // the same instant stay in the order of the list above.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first->ut < b.first->ut; });
    for (const auto& e : events) out << "  " << e.first->local << "  " << e.second << '\n';
    if (!n.astronomicalDusk.found && !n.polarDay)
        out << "  no astronomical night: the Sun stays above 18 degrees down\n";
    out << "  Moon: " << n.moonPhase << ", " << std::lround(n.moonIlluminated * 100) << "% lit";
    // Adds the direction only where the phase's text does not already say it: a text with
    // \"waxing\" in it is left alone, while one such as \"first quarter\" gets \", waxing\". The
    // search is for lower-case letters.
    if (n.moonPhase.find("wax") == std::string::npos && n.moonPhase.find("wan") == std::string::npos)
        out << ", " << (n.moonWaxing ? "waxing" : "waning");
    out << "\n\n";

    out << "Planets at least " << Fixed(n.minAltitude, 0) << " degrees up while the Sun is below "
        << Fixed(n.sunAltitude, 0) << " degrees (--min-altitude, --sun-altitude):\n";
    out << "planet   rise  trans set   window       best  alt  elong  mag\n";
    // Gathered while the rows are written, so that the notes at the end explain only what the
    // table really shows.
    bool any = false, faint = false, several = false;
    for (const PlanetNight& p : n.planets) {
        // Planets without a window wait for the second loop, which lists them with the reason.
        if (p.reason != NoWindow::None) continue;
        any = true;
        // Compared before rounding: a magnitude of 6.04 is printed as 6.0 and still marked for
        // binoculars. Exactly 6 counts as visible to the eye, as in the JSON.
        const bool beyondTheEye = p.magnitude > NakedEyeMagnitude;
        faint = faint || beyondTheEye;
        out << Padded(BodyTitle(p.planet), 8) << ' ' << Clock(p.rise, p.upAtStart) << ' ' << Clock(p.transit) << ' '
            << Clock(p.set, p.upAtEnd) << ' ' << p.windowStart.local << '-' << p.windowEnd.local << ' '
            << p.best.local << ' ' << Padded(Fixed(p.bestAltitude, 0), 3) << "  " << Padded(Fixed(p.elongation, 0), 5)
            << "  " << (beyondTheEye ? Padded(Fixed(p.magnitude, 1), 4) + " binoculars" : Fixed(p.magnitude, 1)) << '\n';
        // The window's other stretches, each on a line of its own under it.
        for (const NightStretch& w : p.stretches) {
            // The main window is on the planet's own row already and is passed over here. The
            // instants are compared exactly, so the window's ends must be the very values of its
            // stretch; a recomputed time that differs slightly would list it twice.
            if (w.start.ut == p.windowStart.ut && w.end.ut == p.windowEnd.ut) continue;
            several = true;
            // 27 is the width before the window column: 8 for the name, three times of 5, and the
            // 4 spaces between them. It changes with those columns.
            out << std::string(27, ' ') << "and " << w.start.local << '-' << w.end.local << '\n';
        }
    }
    if (!any) out << "(none)\n";
    // The title is written with the first planet that has no window, so a night on which all are
    // seen has no empty section.
    bool header = false;
    for (const PlanetNight& p : n.planets) {
        if (p.reason == NoWindow::None) continue;
        if (!header) out << "\nNot seen tonight:\n";
        header = true;
        out << Padded(BodyTitle(p.planet), 8) << ' ' << NoWindowText(p.reason) << " (elongation "
            << Fixed(p.elongation, 0) << " degrees, magnitude " << Fixed(p.magnitude, 1) << ")\n";
    }
    out << "\nrise, trans, set: within the night (--:-- none, up: already up when the night begins, or still up\n"
           "when it ends); alt: the best moment's apparent altitude, degrees; elong: the angle from the Sun,\n"
           "degrees; mag: visual magnitude (Mallama & Hilton 2018).\n";
    if (several)
        out << "window: its longest stretch, the others below it (\"and\"); best: the highest moment of them all.\n";
    if (faint) out << "binoculars: fainter than magnitude 6, beyond the naked eye (binoculars or a telescope).\n";
}

namespace {

// Gives a whole JSON value, an object or a bare null, so callers put it straight after a key and
// every key is present whether or not the event happened.
std::string Instant(const NightTime& t)
{
    if (!t.found) return "null";
    return "{\"local\":" + JsonString(t.local) + ",\"date\":" + JsonString(t.localDate) + ",\"ut\":" + JsonString(t.utc) + "}";
}

}  // namespace

// One object on a single line, put together by hand: each piece after the first begins with its
// own comma, so a new member must do the same. Texts go through JsonString; numbers, true, false
// and null are written bare.
void WriteNightJson(const NightHeading& h, const NightSky& n, std::ostream& out)
{
    out << "{\"site\":{\"latitude\":" << Fixed(static_cast<double>(h.latitude), 4)
        << ",\"longitude\":" << Fixed(static_cast<double>(h.longitude), 4) << ",\"zone\":" << JsonString(h.zoneName) << ",\"name\":" << (h.siteName.empty() ? "null" : JsonString(h.siteName))
        << "},\"date\":" << JsonString(h.date);
    out << ",\"night\":{\"start\":" << Instant(n.start) << ",\"end\":" << Instant(n.end)
        << ",\"polar_night\":" << (n.polarNight ? "true" : "false") << ",\"polar_day\":" << (n.polarDay ? "true" : "false")
        << "}";
    out << ",\"sun\":{\"set\":" << Instant(n.sunset) << ",\"civil_dusk\":" << Instant(n.civilDusk)
        << ",\"nautical_dusk\":" << Instant(n.nauticalDusk) << ",\"astronomical_dusk\":" << Instant(n.astronomicalDusk)
        << ",\"astronomical_dawn\":" << Instant(n.astronomicalDawn) << ",\"nautical_dawn\":" << Instant(n.nauticalDawn)
        << ",\"civil_dawn\":" << Instant(n.civilDawn) << ",\"rise\":" << Instant(n.sunrise) << "}";
    // The lit part stays a fraction here, 0.437, where the table shows 44%.
    out << ",\"moon\":{\"rise\":" << Instant(n.moonRise) << ",\"set\":" << Instant(n.moonSet)
        << ",\"phase\":" << JsonString(n.moonPhase) << ",\"illuminated\":" << Fixed(n.moonIlluminated, 3)
        << ",\"waxing\":" << (n.moonWaxing ? "true" : "false") << "}";
    out << ",\"window_rule\":{\"min_altitude\":" << Fixed(n.minAltitude, 2) << ",\"sun_below\":" << Fixed(n.sunAltitude, 2)
        << "},\"planets\":[";
    for (std::size_t i = 0; i < n.planets.size(); ++i) {
        const PlanetNight& p = n.planets[i];
        out << (i ? "," : "") << "{\"planet\":" << JsonString(BodyName(p.planet)) << ",\"rise\":" << Instant(p.rise)
            << ",\"transit\":" << Instant(p.transit) << ",\"set\":" << Instant(p.set);
        // These tell apart the two cases in which a rise or a set is null: the planet was up
        // already, or still up, at the night's edge, or the event simply did not occur.
        out << ",\"up_at_start\":" << (p.upAtStart ? "true" : "false") << ",\"up_at_end\":" << (p.upAtEnd ? "true" : "false");
        // Exactly one of window and reason is null, so a reader can test either. The window's
        // times are read only in the branch where the planet has one.
        if (p.reason == NoWindow::None) {
            out << ",\"window\":{\"start\":" << Instant(p.windowStart) << ",\"end\":" << Instant(p.windowEnd)
                << ",\"best\":" << Instant(p.best) << ",\"altitude\":" << Fixed(p.bestAltitude, 1) << ",\"stretches\":[";
            for (std::size_t k = 0; k < p.stretches.size(); ++k)
                out << (k ? "," : "") << "{\"start\":" << Instant(p.stretches[k].start)
                    << ",\"end\":" << Instant(p.stretches[k].end) << "}";
            out << "]},\"reason\":null";
        } else {
            out << ",\"window\":null,\"reason\":" << JsonString(NoWindowText(p.reason));
        }
        // Written for every planet, seen or not. The flag is set from the unrounded magnitude, so
        // 6.004 appears as 6.00 with naked_eye false.
        out << ",\"elongation\":" << Fixed(p.elongation, 1) << ",\"magnitude\":" << Fixed(p.magnitude, 2)
            << ",\"naked_eye\":" << (p.magnitude <= NakedEyeMagnitude ? "true" : "false") << "}";
    }
    out << "]}\n";
}

}  // namespace pe
