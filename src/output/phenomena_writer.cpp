// The year's phenomena as a table, CSV and JSON.
#include "output/phenomena_writer.hpp"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "common/event_names.hpp"
#include "common/text.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

// The format must take exactly one double. Text beyond 63 characters is cut by snprintf.
std::string Printed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// 357361 as "357,361".
std::string Grouped(double value)
{
    const std::string digits = Printed("%.0f", value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three, but not at the start or
        // right after a minus sign: -357361 becomes -357,361, not -,357,361.
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') out += ',';
        out += digits[i];
    }
    return out;
}

// Replaces the first occurrence only. A text without the mark stays as it is, so a summary need
// not name a second body.
void Replace(std::string& text, std::string_view mark, const std::string& by)
{
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), by);
}

std::string_view UnitWord(ListedUnit unit)
{
    switch (unit) {
    case ListedUnit::None: return "";
    case ListedUnit::Degrees: return "deg";
    case ListedUnit::Kilometres: return "km";
    case ListedUnit::AstronomicalUnits: return "au";
    case ListedUnit::Magnitude: return "magnitude";
    }
    return "";
}

const std::string& UtClock(const ListedTime& t) { return t.utClock; }

// Looks a figure up by its exact name and returns the first match. A missing name gives 0, which
// the callers print like a real value, so the names used here must match those stored in the list.
double Figure(const ListedPhenomenon& p, std::string_view name)
{
    for (const auto& [n, v] : p.figures)
        if (n == name) return v;
    return 0;
}

std::string BodyWord(Body b) { return std::string(BodyName(b)); }

}  // namespace

// Fills the bodies' titles into the row's template. The table, CSV, JSON and iCalendar output all
// take their wording from here.
std::string PhenomenonSummary(const ListedPhenomenon& p)
{
    std::string text(RowOf(p.event).icsSummary);
    Replace(text, "{body}", BodyTitle(p.body));
    Replace(text, "{other}", BodyTitle(p.other));
    return text;
}

// Most cases format p.value in the unit that suits the phenomenon; the lunar eclipse and the Sun
// transit read named figures instead, and the solar eclipse uses both. The table, the JSON and the
// calendar's description share this text, and treat "" as a valid answer.
std::string PhenomenonDetail(const ListedPhenomenon& p)
{
    switch (p.event) {
    case Phenomenon::Appulse:
        return Printed("%.2f°", p.value) + (p.north ? " north of it" : " south of it");
    case Phenomenon::Conjunction:
    case Phenomenon::InferiorConjunction:
    case Phenomenon::SuperiorConjunction:
    case Phenomenon::Opposition: return Printed("%.2f°", p.value) + " from the Sun";
    case Phenomenon::GreatestElongationEast:
    case Phenomenon::GreatestElongationWest: return Printed("%.2f°", p.value) + " from the Sun";
    case Phenomenon::StationRetrograde:
    case Phenomenon::StationDirect: return "at longitude " + Printed("%.2f°", p.value);
    case Phenomenon::Perigee:
    case Phenomenon::Apogee: return Grouped(p.value) + " km";
    case Phenomenon::EarthPerihelion:
    case Phenomenon::EarthAphelion:
    case Phenomenon::Perihelion:
    case Phenomenon::Aphelion: return Printed("%.5f au", p.value);
    case Phenomenon::LunarEclipse:
        return p.kind + ", umbral magnitude " + Printed("%.3f", Figure(p, "umbral magnitude")) +
               ", penumbral " + Printed("%.3f", Figure(p, "penumbral magnitude"));
    case Phenomenon::SolarEclipse: {
        // The sign becomes a letter and the number is printed without it: latitude -12.34 gives
        // "12.3° S". Zero counts as north or east.
        const double lat = Figure(p, "latitude"), lon = Figure(p, "longitude");
        std::string text = p.kind + ", magnitude " + Printed("%.3f", p.value) + " at " +
                           Printed("%.1f°", std::abs(lat)) + (lat < 0 ? " S " : " N ") +
                           Printed("%.1f°", std::abs(lon)) + (lon < 0 ? " W" : " E") + "; here: ";
        // The order matters: "none" is tested before visibility, so a site that has no eclipse at
        // all is not told that one is hidden below the horizon.
        if (p.localKind == "none") return text + "no eclipse";
        if (!p.visible) return text + p.localKind + ", not visible (the Sun below the horizon)";
        // The obscuration is stored as a fraction and shown as a percentage: 0.873 prints as 87%.
        return text + p.localKind + ", magnitude " + Printed("%.3f", Figure(p, "local magnitude")) +
               ", obscuration " + Printed("%.0f%%", 100 * Figure(p, "local obscuration"));
    }
    case Phenomenon::SunTransit:
        return "least separation " + Printed("%.0f\"", Figure(p, "least separation arcsec")) +
               (p.visible ? "" : "; not visible here (the Sun below the horizon)");
    // These carry no detail. They are listed without a default label, so a compiler that checks
    // switches over enumerations can point out an enumerator added later.
    case Phenomenon::MarchEquinox:
    case Phenomenon::JuneSolstice:
    case Phenomenon::SeptemberEquinox:
    case Phenomenon::DecemberSolstice:
    case Phenomenon::Rise:
    case Phenomenon::Set:
    case Phenomenon::Transit:
    case Phenomenon::Dawn:
    case Phenomenon::Dusk:
    case Phenomenon::CivilDawn:
    case Phenomenon::CivilDusk:
    case Phenomenon::NauticalDawn:
    case Phenomenon::NauticalDusk:
    case Phenomenon::LowerTransit:
    case Phenomenon::NewMoon:
    case Phenomenon::FirstQuarter:
    case Phenomenon::FullMoon:
    case Phenomenon::LastQuarter: break;
    }
    return "";
}

// Makes one pass over the list and starts a month heading whenever the local month or year changes
// from the row before. The list must therefore come in time order, or a month's heading would be
// repeated.
void WritePhenomenaTable(const PhenomenaHeading& h, const std::vector<ListedPhenomenon>& list, std::ostream& out)
{
    out << "The year's phenomena: " << (h.siteName.empty() ? "" : h.siteName + ", ")
        << CoordinateText(h.latitude, Axis::Latitude, DegreeStyle::Spaced) << " "
        << CoordinateText(h.longitude, Axis::Longitude, DegreeStyle::Spaced) << ", zone " << h.zoneName << ",\n"
        << h.firstDate << " to " << h.lastDate << ", method accurate.\n"
        << "Local clock time HH:MM (UTC: the zone's offset then) and UT; an eclipse's or a transit's contacts on\n"
        << "the lines below it, with the body's altitude here (\"below\": under the horizon, not seen).\n";
    // Month 0 matches no date, so the first row always gets a heading.
    int month = 0;
    std::string year;
    for (const ListedPhenomenon& p : list) {
        const std::string& date = p.time.localDate;
        // Month and year are cut by counting from the end, because a year can have a sign or more
        // than four digits: "-0044-03-15" gives month 3 and year "-0044". The date must end in
        // "-MM-DD"; an empty one would make substr throw.
        const int m = std::atoi(date.substr(date.size() - 5, 2).c_str());
        const std::string y = date.substr(0, date.size() - 6);
        // The year is compared as well, so the same month of two successive years in the list gets
        // two headings.
        if (m != month || y != year) {
            month = m;
            year = y;
            out << "\n" << MonthName(m) << " " << y << "\n"
                << "date        local  UTC     UT     phenomenon\n";
        }
        const std::string detail = PhenomenonDetail(p);
        out << date << "  " << p.time.localTime << "  " << OffsetText(p.time.offsetSeconds) << "  " << UtClock(p.time)
            << "  " << PhenomenonSummary(p) << (detail.empty() ? "" : ", " + detail) << "\n";
        for (const ListedContact& c : p.contacts) {
            // A contact on the row's own date gets ten blanks, the width of "YYYY-MM-DD", so that
            // the clock columns stay aligned. A date is shown only when the contact falls on
            // another day, as when an eclipse runs past midnight.
            const std::string day = c.time.localDate == date ? std::string(10, ' ') : c.time.localDate;
            char alt[48];
            std::snprintf(alt, sizeof alt, "%.0f°", c.altitude);
            // The altitude belongs to the Moon for a lunar eclipse and to the Sun otherwise. It is
            // left out when the contact is not visible.
            const std::string where = c.visible ? std::string(p.event == Phenomenon::LunarEclipse ? "Moon " : "Sun ") +
                                                      alt + " up"
                                                : std::string("below");
            char name[16];
            // Pads the name to eight columns so that the titles line up; names longer than 15
            // characters are cut.
            std::snprintf(name, sizeof name, "%-8s", std::string(c.name).c_str());
            out << day << "  " << c.time.localTime << "  " << OffsetText(c.time.offsetSeconds) << "  "
                << UtClock(c.time) << "    " << name << " " << c.title << ", " << where << "\n";
        }
    }
    if (list.empty()) out << "\nNone of the phenomena asked for falls within these dates.\n";
}

// Both kinds of line fill the same 15 columns. A phenomenon's line leaves contact and altitude
// empty; a contact's line repeats the phenomenon and its bodies, leaves value and unit empty, and
// puts the contact's title in the summary column. A new column has to be added to the header and
// to both lines.
void WritePhenomenaCsv(const PhenomenaHeading&, const std::vector<ListedPhenomenon>& list, std::ostream& out)
{
    out << "date,time,utc_offset,ut,phenomenon,body,other,contact,value,unit,kind,local_kind,altitude,visible,"
           "summary\n";
    for (const ListedPhenomenon& p : list) {
        // A second body equal to the first means that there is none, and the column stays empty.
        const std::string other = p.other == p.body ? "" : BodyWord(p.other);
        // True for any row with a kind, transits included. Rows without one leave the visible
        // column empty instead of saying "no".
        const bool eclipse = !p.kind.empty();
        out << p.time.localDate << "," << p.time.localTime << "," << OffsetText(p.time.offsetSeconds) << ","
            << p.time.utc << "," << PhenomenonName(p.event) << "," << BodyWord(p.body) << "," << other << ",,"
            << (p.unit == ListedUnit::None ? "" : Printed("%.6g", p.value)) << "," << UnitWord(p.unit) << ","
            << p.kind << "," << p.localKind << ",," << (eclipse ? (p.visible ? "yes" : "no") : "") << ","
            << CsvField(PhenomenonSummary(p)) << "\n";
        for (const ListedContact& c : p.contacts)
            out << c.time.localDate << "," << c.time.localTime << "," << OffsetText(c.time.offsetSeconds) << ","
                << c.time.utc << "," << PhenomenonName(p.event) << "," << BodyWord(p.body) << "," << other << ","
                << c.name << ",,," << p.kind << "," << p.localKind << "," << Printed("%.1f", c.altitude) << ","
                << (c.visible ? "yes" : "no") << "," << CsvField(std::string(c.title)) << "\n";
    }
}

namespace {

// Writes four members without braces or a comma at either end. The caller sets the comma before
// and after them, both for a phenomenon and for a contact.
void JsonTime(const ListedTime& t, std::ostream& out)
{
    out << "\"date\":" << JsonString(t.localDate) << ",\"time\":" << JsonString(t.localTime)
        << ",\"utc_offset\":" << JsonString(OffsetText(t.offsetSeconds)) << ",\"ut\":" << JsonString(t.utc);
}

}  // namespace

// The object is streamed by hand, so each part has to place its own commas. Optional members bring
// their comma in front, which lets them be left out without breaking the syntax.
void WritePhenomenaJson(const PhenomenaHeading& h, const std::vector<ListedPhenomenon>& list, std::ostream& out)
{
    out << "{\"site\":{\"name\":" << JsonString(h.siteName) << ",\"latitude\":" << Printed("%.4f", h.latitude)
        << ",\"longitude\":" << Printed("%.4f", h.longitude) << "},\"zone\":" << JsonString(h.zoneName)
        << ",\"from\":" << JsonString(h.firstDate) << ",\"to\":" << JsonString(h.lastDate) << ",\"phenomena\":[";
    // Chooses the separator before each record. An empty list still closes as a valid empty array.
    bool first = true;
    for (const ListedPhenomenon& p : list) {
        out << (first ? "\n" : ",\n") << "{\"phenomenon\":" << JsonString(PhenomenonName(p.event))
            << ",\"title\":" << JsonString(RowOf(p.event).title) << ",\"summary\":" << JsonString(PhenomenonSummary(p))
            << ",\"body\":" << JsonString(BodyName(p.body))
            << ",\"other\":" << (p.other == p.body ? std::string("null") : JsonString(BodyName(p.other))) << ",";
        JsonTime(p.time, out);
        // Value and unit appear together or not at all; a reader must expect both to be missing.
        if (p.unit != ListedUnit::None)
            out << ",\"value\":" << Printed("%.6g", p.value) << ",\"unit\":" << JsonString(UnitWord(p.unit));
        // Written for appulses only, the one case where the detail uses the flag too.
        if (p.event == Phenomenon::Appulse) out << ",\"north\":" << (p.north ? "true" : "false");
        out << ",\"detail\":" << JsonString(PhenomenonDetail(p));
        // Without a kind the whole group is absent: kind, local_kind, visible, figures and
        // contacts. With one, figures and contacts are present even when empty, as {} and [].
        if (!p.kind.empty()) {
            out << ",\"kind\":" << JsonString(p.kind);
            if (!p.localKind.empty()) out << ",\"local_kind\":" << JsonString(p.localKind);
            out << ",\"visible\":" << (p.visible ? "true" : "false") << ",\"figures\":{";
            // Each figure's stored name becomes its key, so renaming a figure changes the output
            // as well as the lookups by Figure.
            for (std::size_t i = 0; i < p.figures.size(); ++i)
                out << (i ? "," : "") << JsonString(p.figures[i].first) << ":" << Printed("%.6g", p.figures[i].second);
            out << "},\"contacts\":[";
            for (std::size_t i = 0; i < p.contacts.size(); ++i) {
                const ListedContact& c = p.contacts[i];
                out << (i ? "," : "") << "{\"name\":" << JsonString(c.name) << ",\"title\":" << JsonString(c.title)
                    << ",";
                JsonTime(c.time, out);
                out << ",\"altitude\":" << Printed("%.1f", c.altitude) << ",\"visible\":" << (c.visible ? "true" : "false")
                    << "}";
            }
            out << "]";
        }
        out << "}";
        first = false;
    }
    out << "\n]}\n";
}

}  // namespace pe
