#include "server/page.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "cli/option_range.hpp"
#include "common/event_names.hpp"
#include "output/row_writer.hpp"
#include "run/method_choice.hpp"
#include "run/table_batch.hpp"
#include "server/page_assets.hpp"
#include "server/page_words.hpp"
#include "server/replies.hpp"

namespace pe {

namespace {

struct Choice {
    std::string value;  // the parameter's value
    std::string label;  // what the page shows
};

std::string Capitalised(std::string_view word)
{
    std::string text(word);
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// The bodies, each with the method it needs where one method lacks it
// ("Moon (accurate)"): the methods are asked.
std::vector<Choice> BodyChoices()
{
    std::vector<Choice> choices;
    for (Body body : AllBodies) {
        std::string label = BodyTitle(body);
        for (MethodKind kind : MethodKinds) {
            const auto method = MakeSearchMethod(kind, GeoSite{});
            const bool any = std::any_of(PhenomenonRows.begin(), PhenomenonRows.end(),
                                         [&](const PhenomenonRow& r) { return method->Supports(body, r.event); });
            if (!any) {
                label += " (" + MethodFor(body, std::nullopt) + ")";
                break;
            }
        }
        choices.push_back({std::string(BodyName(body)), label});
    }
    return choices;
}

// The phenomena of the dates' table: those searched date by date (the
// year's phenomena have their list of their own).
bool OfTheTable(const PhenomenonRow& row) { return row.search != SearchKind::Listed; }

// The table's phenomena in the order of the day, as the table's columns
// follow the boxes; a twilight with its circle's depth.
std::vector<Choice> EventChoices()
{
    std::vector<Choice> choices;
    for (Phenomenon e : InDayOrder()) {
        const PhenomenonRow& row = RowOf(e);
        if (!OfTheTable(row)) continue;
        std::string label(row.title);
        if (TwilightDegrees(row.circle) > 0) label += " (" + std::to_string(TwilightDegrees(row.circle)) + "°)";
        choices.push_back({std::string(row.name), label});
    }
    return choices;
}

// What each method has, and whose the phenomena of a few bodies are: the
// methods and the rows are asked.
std::string EventsHint()
{
    std::string hint = "Dawn and dusk: the Sun's centre that far below the horizon.";
    for (MethodKind kind : MethodKinds) {
        const auto method = MakeSearchMethod(kind, GeoSite{});
        const bool all = std::all_of(PhenomenonRows.begin(), PhenomenonRows.end(), [&](const PhenomenonRow& r) {
            return !OfTheTable(r) || std::all_of(AllBodies.begin(), AllBodies.end(),
                               [&](Body b) { return !r.owners.Has(b) || method->Supports(b, r.event); });
        });
        hint += " The " + std::string(method->Name()) + " method has " + (all ? "them all" : MethodOffers(*method)) + ".";
    }
    std::vector<std::string_view> families;
    for (const PhenomenonRow& r : PhenomenonRows) {
        if (!OfTheTable(r) || r.family.empty() ||
            std::find(families.begin(), families.end(), r.family) != families.end())
            continue;
        families.push_back(r.family);
        hint += " " + Capitalised(r.family) + " are " + BodySetOwnership(r.owners) + ".";
    }
    return hint;
}

// Made once, on first use.
const std::vector<Choice>& Bodies()
{
    static const std::vector<Choice> choices = BodyChoices();
    return choices;
}

const std::vector<Choice>& Events()
{
    static const std::vector<Choice> choices = EventChoices();
    return choices;
}

const std::string& Hint()
{
    static const std::string hint = EventsHint();
    return hint;
}

// The accurate method first: the tables' default, as on the command line.
const std::vector<Choice> Methods = {{"accurate", "Accurate (to the second, years 1000–3000)"},
                                    {"classic", "Classic (to about a minute, any year)"}};

// The fields as first seen: a month of the Sun's rising and setting from today.
const QueryParams FirstFields = {{"planet", "sun"}, {"event", "rise"}, {"event", "set"}, {"days", "31"},
                                 {"method", "accurate"}};

// The values of a field as submitted.
std::vector<std::string> ValuesOf(const QueryParams& params, const std::string& name)
{
    // Collects the items of every parameter of this name, so "event=rise&event=set" and
    // "event=rise,set" both give two values and tick the same boxes.
    std::vector<std::string> values;
    const auto range = params.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        // A list's items may come comma-separated, as on the command line.
        std::size_t begin = 0;
        const std::string& v = it->second;
        // The bound is "<=" so that the last item is taken too: "a,b" gives "a" from 0 to 1, then
        // "b" from 2 to 3, and begin becomes 4, past the size of 3. Where no comma is left, find
        // gives npos and min turns it into the end of the text. An empty value yields one empty
        // item, which matches no box.
        while (begin <= v.size()) {
            const std::size_t end = std::min(v.find(',', begin), v.size());
            values.push_back(v.substr(begin, end - begin));
            begin = end + 1;
        }
    }
    return values;
}

// The value a single-valued field shows when its name was submitted more than once: the last one,
// or an empty text when the name is absent.
std::string LastValue(const QueryParams& params, const std::string& name)
{
    const auto range = params.equal_range(name);
    // The empty range has to be tested first, since std::prev would otherwise step to another
    // parameter's entry or before the start of the container.
    return range.first == range.second ? "" : std::prev(range.second)->second;
}

// What refuses the fields: the parameter it is about and the page's words
// for it, markup (a place not found offers its nearest names as links).
struct Refusal {
    std::string field;
    std::string html;
};

// A field's marks when the refusal is about it.
std::string Invalid(const std::string& field, const Refusal& bad)
{
    return field == bad.field ? " aria-invalid=\"true\"" : "";
}

// The refusal beside its field, after the element `after`; the script moves
// it the same way when the results come without a reload.
void Problem(std::ostream& out, const std::string& field, const std::string& after, const Refusal& bad)
{
    if (field == bad.field)
        out << "<p class=\"problem\" id=\"problem\" data-field=\"" << field << "\" data-after=\"" << after << "\">"
            << bad.html << "</p>";
}

void TextField(std::ostream& out, const QueryParams& params, const char* name, const char* label, const char* hint,
               const char* placeholder, const Refusal& bad, const char* inputmode = "text",
               const char* list = nullptr)
{
    out << "<label for=\"" << name << "\">" << label << "</label>";
    out << "<input type=\"text\" id=\"" << name << "\" name=\"" << name << "\" inputmode=\"" << inputmode
        << "\" autocomplete=\"off\"" << (list ? std::string(" list=\"") + list + "\"" : "") << " placeholder=\"" << placeholder << "\" value=\""
        << MarkupText(LastValue(params, name)) << "\" aria-describedby=\"" << (bad.field == name ? "problem " : "") << name
        << "-hint\"" << Invalid(name, bad) << ">";
    Problem(out, name, name, bad);
    out << "<p class=\"hint\" id=\"" << name << "-hint\">" << hint << "</p>";
}

void Boxes(std::ostream& out, const QueryParams& params, const char* name, const char* legend,
           const std::vector<Choice>& choices, const char* type, const Refusal& bad, const std::string& hint = {})
{
    const Choice* begin = choices.data();
    const Choice* end = choices.data() + choices.size();
    const std::vector<std::string> chosen = ValuesOf(params, name);
    // A long list flows down its columns, so that it reads in its order.
    const bool flow = end - begin > 10;
    out << "<fieldset class=\"choices" << (end - begin > 6 && !flow ? " wide" : "") << "\" id=\"" << name << "-set\""
        << (bad.field == name ? " aria-describedby=\"problem\"" : "") << "><legend id=\"" << name << "-legend\">" << legend
        << "</legend>";
    Problem(out, name, std::string(name) + "-legend", bad);
    if (flow) out << "<div class=\"flow\">";
    const bool radio = std::string(type) == "radio";
    for (const Choice* c = begin; c != end; ++c) {
        // A radio group without a choice shows its first, the default.
        const bool on = (radio && chosen.empty() && c == begin) || std::find(chosen.begin(), chosen.end(), c->value) != chosen.end() ||
                        (!radio && std::find(chosen.begin(), chosen.end(), "all") != chosen.end() &&
                         std::string(c->value) != "moon");
        out << "<label><input type=\"" << type << "\" name=\"" << name << "\" value=\"" << c->value << "\" id=\""
            << name << '-' << c->value << "\"" << (on ? " checked" : "") << "> " << c->label << "</label>";
    }
    if (flow) out << "</div>";
    if (!hint.empty()) out << "<p class=\"hint\">" << MarkupText(hint) << "</p>";
    out << "</fieldset>";
}

void Form(std::ostream& out, const QueryParams& params, const Refusal& bad)
{
    // The address of the results: without JavaScript the page that comes
    // back opens at them, not at the form.
    out << "<form id=\"query\" action=\"/#results\" method=\"get\">";
    out << "<fieldset><legend>Site</legend>";
    TextField(out, params, "place", "Place", "A city, with its country or state if need be: Cluj-Napoca, "
              "&quot;Paris, FR&quot;, &quot;Portland, Oregon&quot;. Its zone comes with it.", "Cluj-Napoca", bad, "text",
              "places");
    TextField(out, params, "lat", "or latitude", "Degrees, N or S: 44.4268N, -33.87.", "44.4268N", bad, "decimal");
    TextField(out, params, "lon", "and longitude", "Degrees, E or W: 26.1025E, 151.21.", "26.1025E", bad, "decimal");
    out << "<datalist id=\"places\"></datalist>";
    out << "<p><button type=\"button\" class=\"secondary\" id=\"here\" hidden>Use this device's place and zone</button></p>"
           "<p class=\"hint\" id=\"here-why\" role=\"status\" hidden></p>";
    out << "</fieldset>";
    out << "<fieldset><legend>Zone and dates</legend>";
    TextField(out, params, "tz", "Time zone", "A tz database name, such as Europe/Bucharest (blank: the place's).",
              "Europe/Bucharest", bad);
    TextField(out, params, "zone", "Or a fixed zone, hours east", "Whole hours, -12 to 14, without daylight saving (blank: 2).",
              "2", bad, "numeric");
    TextField(out, params, "start", "First date", "YYYY-MM-DD (blank: today).", "YYYY-MM-DD", bad, "numeric");
    TextField(out, params, "days", "Number of dates", "1 to 36,600, fewer with many bodies and events (blank: 365, or up to the last date).", "365", bad,
              "numeric");
    TextField(out, params, "end", "or last date", "YYYY-MM-DD, instead of the number of dates.", "YYYY-MM-DD", bad,
              "numeric");
    out << "</fieldset>";
    out << "<div class=\"stack\">";
    Boxes(out, params, "planet", "Bodies", Bodies(), "checkbox", bad);
    out << "<fieldset><legend>Horizon, height and air</legend>";
    // The ranges are the options' (cli/option_range.hpp).
    const std::string elevation = RangeBounds(ElevationRange) + " (blank: 0); it lowers the sea horizon by its dip.";
    const std::string horizon = RangeBounds(HorizonRange) + ": your own horizon, a ridge or a roof (blank: the sea's).";
    const std::string pressure = RangeBounds(PressureRange) + " (blank: 1010).";
    const std::string temperature = RangeBounds(TemperatureRange) + " (blank: 10). All four: accurate only.";
    TextField(out, params, "elevation", "Height above the sea, metres", elevation.c_str(), "0", bad, "decimal");
    TextField(out, params, "horizon", "Horizon, degrees up", horizon.c_str(), "0", bad, "decimal");
    TextField(out, params, "pressure", "Air pressure, hPa", pressure.c_str(), "1010", bad, "decimal");
    TextField(out, params, "temperature", "Air temperature, °C", temperature.c_str(), "10", bad, "decimal");
    out << "</fieldset></div>";
    out << "<div class=\"stack\">";
    Boxes(out, params, "event", "Events", Events(), "checkbox", bad, Hint());
    Boxes(out, params, "method", "Method", Methods, "radio", bad);
    out << "</div>";
    out << "<div class=\"actions\"><button type=\"submit\">Show the table and the chart</button></div>";
    out << "</form>";
}

std::string SiteText(const TableHeading& h)
{
    return CoordinateText(static_cast<double>(h.latitude), Axis::Latitude, DegreeStyle::Marked) + ", " +
           CoordinateText(static_cast<double>(h.longitude), Axis::Longitude, DegreeStyle::Marked);
}

// The page's names of a list ("Mars, Sun"; "Rising, Setting"), the
// program's own where the page has none.
template <typename T>
std::string Names(const std::vector<T>& items, std::string_view (*name)(T), const std::vector<Choice>& choices)
{
    const Choice* begin = choices.data();
    const Choice* end = choices.data() + choices.size();
    std::string text;
    for (const T item : items) {
        const std::string_view own = name(item);
        const Choice* c = std::find_if(begin, end, [&](const Choice& x) { return own == x.value; });
        std::string label = c != end ? c->label : std::string(own);
        label = label.substr(0, label.find(" ("));
        text += (text.empty() ? "" : ", ") + label;
    }
    return text;
}

void Results(std::ostream& out, const QueryParams& fields, const EventsQuery& query,
             const std::function<bool()>& keepGoing, const std::shared_ptr<NodeStore>& sky)
{
    TableBatch batch = TableBatchOf(query.request);
    batch.nodes = sky;
    std::ostringstream table;
    const auto writer = MakeHtmlTableWriter(table);
    WriteTableRun(batch, writer.get(), nullptr, keepGoing);

    // The links name the span in full, so that the chart and the downloads
    // are of the same dates as the table, whatever "today" is when followed.
    QueryParams link;
    for (const auto& [name, value] : fields)
        if (name != "format" && name != "start" && name != "days" && name != "end" && !value.empty())
            link.emplace(name, value);
    link.emplace("start", DateText(query.request.start));
    link.emplace("days", std::to_string(query.request.days));
    const std::string base = "/api/events?" + QueryString(link);
    const std::string name = DownloadName(query.request);

    const std::string bodies = Names(query.request.bodies, BodyName, Bodies());
    std::string events = Names(query.request.events, PhenomenonName, Events());
    for (std::size_t i = 0; i < events.size(); ++i)
        if (i == 0 || (i >= 2 && events[i - 2] == ',' && events[i - 1] == ' '))  // each item's first letter: "full Moon"
            events[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(events[i])));

    out << "<h2 id=\"results-title\">" << MarkupText(bodies) << ": " << MarkupText(events) << "</h2>";
    out << "<p>Site " << (query.request.siteName.empty() ? "" : MarkupText(query.request.siteName) + ", ")
        << SiteText(batch.heading) << ", zone " << MarkupText(batch.heading.zoneName) << ", method "
        << MarkupText(batch.heading.methodName) << ", from " << DateText(query.request.start) << ", "
        << query.request.days << (query.request.days == 1 ? " date" : " dates")
        << ". Local legal times; the UTC offset is the date's at 00:00.</p>";
    if (!query.request.notes.empty()) {
        out << "<ul class=\"notes\">";
        for (const std::string& note : query.request.notes) out << "<li>" << MarkupText(PageWords(note)) << "</li>";
        out << "</ul>";
    }
    out << "<p class=\"downloads\">Download: <a href=\"" << MarkupText(base + "&format=csv") << "\" download=\"" << name
        << ".csv\">CSV</a><a href=\"" << MarkupText(base) << "\" download=\"" << name
        << ".json\">JSON</a><a href=\"" << MarkupText(base + "&format=svg") << "\" download=\"" << name
        << ".svg\">SVG chart</a><a href=\"" << MarkupText(base + "&format=table") << "\" download=\"" << name
        << ".txt\">Text table</a><a href=\"" << MarkupText(base + "&format=ics") << "\" download=\"" << name
        << ".ics\">Calendar (iCalendar)</a></p>";
    // The night of the first date at the same site, in the same air.
    QueryParams night;
    for (const auto& [name, value] : fields)
        if (!value.empty() && name != "planet" && name != "event" && name != "start" && name != "days" &&
            name != "end" && name != "method" && name != "format")
            night.emplace(name, value);
    night.emplace("start", DateText(query.request.start));
    const std::string tonight = "/api/tonight?" + QueryString(night);
    out << "<p class=\"tonight\">The night of " << DateText(query.request.start) << " here: <a href=\""
        << MarkupText(tonight + "&format=table") << "\">planets, twilights and the Moon</a><a href=\""
        << MarkupText(tonight) << "\">JSON</a><a href=\"" << MarkupText(tonight + "&format=svg")
        << "\">its chart</a></p>";
    // The year's phenomena of the first date's year at the same site.
    QueryParams year = night;
    year.erase("start");
    year.erase("min-altitude");
    year.erase("sun-altitude");
    year.emplace("year", std::to_string(query.request.start.year));
    const std::string phenomena = "/api/phenomena?" + QueryString(year);
    out << "<p class=\"phenomena\">The year's phenomena of " << query.request.start.year
        << " here (seasons, oppositions, elongations, eclipses, ...): <a href=\"" << MarkupText(phenomena + "&format=table")
        << "\">the list</a><a href=\"" << MarkupText(phenomena) << "\">JSON</a><a href=\""
        << MarkupText(phenomena + "&format=ics") << "\">calendar</a><a href=\""
        << MarkupText(phenomena + "&phenomena=eclipses&format=table") << "\">the eclipses</a></p>";
    out << "<p class=\"scroll-hint\" id=\"scroll-hint\">The table is wider than the screen: swipe it sideways for "
           "the other columns.</p>";
    out << "<div class=\"table-wrap\" role=\"region\" aria-labelledby=\"results-title\" tabindex=\"0\">" << table.str()
        << "</div>";
    out << "<figure class=\"chart\"><div class=\"chart-wrap\"><a href=\"" << MarkupText(base + "&format=svg") << "\"><img src=\""
        << MarkupText(base + "&format=svg") << "\" alt=\"Chart of " << MarkupText(bodies) << ": " << MarkupText(events)
        << ", dates down the page, the local clock from noon to noon across, day, twilight and night shaded\"></a></div>"
        << "<figcaption>The chart of the same dates; select it to open it alone. On a narrow screen it keeps a size "
           "its words can be read at, and scrolls sideways.</figcaption></figure>";
}

// The page's icon, inside the page: a planet and its ring (no favicon.ico
// is asked for).
constexpr const char* Icon =
    "data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 32 32'%3E%3Ccircle cx='16' cy='16' "
    "r='9' fill='%231f5fa8'/%3E%3Cellipse cx='16' cy='16' rx='15' ry='4.5' fill='none' stroke='%23e0a020' "
    "stroke-width='2.5' transform='rotate(-20 16 16)'/%3E%3C/svg%3E";

bool IsChoice(const std::string& field) { return field == "planet" || field == "event" || field == "method"; }

// A parameter the form has a field for (a hand-made address may give others).
bool IsField(const std::string& field)
{
    for (const char* name : {"place", "lat", "lon", "tz", "zone", "start", "days", "end", "elevation", "horizon",
                             "pressure", "temperature"})
        if (field == name) return true;
    return IsChoice(field);
}

// A span the page would not show, before the command line's checks (whose
// bound is the calendar's).
Refusal DaysRefused(const QueryParams& fields)
{
    const std::string days = LastValue(fields, "days");
    const std::string why = days.empty() ? "" : DaysRefusal(days);
    return why.empty() ? Refusal{} : Refusal{"days", MarkupText(why)};
}

// A form without a site, once the rest is right: the times are never those
// of a site the user did not choose (the command line's classic default).
Refusal SiteMissing(const QueryParams& fields)
{
    for (const char* site : {"place", "lat", "lon", "latitude", "longitude"})
        if (!LastValue(fields, site).empty()) return {};
    return {"place", "Place: none given. Type a town or a city (or a latitude and a longitude): the times are "
                     "those of the site you choose."};
}

// A place not found: its nearest names as links to the same query at each.
Refusal PlaceNotFound(const QueryParams& fields, const GazetteerSource& gazetteer)
{
    const std::string typed = LastValue(fields, "place");
    if (typed.empty()) return {"place", ""};
    const PlaceLookup found = LookUpPlace(gazetteer(), typed);
    if (found.place) return {"place", ""};  // found, and refused for another reason
    std::string html = "Place: no place named '" + MarkupText(typed) + "'";
    if (found.suggestions.empty()) return {"place", html + "; type its first letters and choose among the names offered."};
    html += "; did you mean ";
    for (std::size_t i = 0; i < found.suggestions.size(); ++i) {
        const Place& p = found.suggestions[i];
        QueryParams other = fields;
        other.erase("place");
        other.emplace("place", p.name + ", " + p.countryCode);
        if (i > 0) html += i + 1 == found.suggestions.size() ? " or " : ", ";
        html += "<a href=\"" + MarkupText("/?" + QueryString(other)) + "#results\">" +
                MarkupText(p.name + (p.state.empty() || p.state == p.name ? "" : ", " + p.state) + ", " + p.country) +
                "</a>";
    }
    return {"place", html + "?"};
}

}  // namespace

// Joins the parameters as name=value pairs with "&", in the container's order. Bytes other than
// letters, digits and "-_.~" are escaped one by one, so "Paris, FR" becomes "Paris%2C%20FR" and a
// UTF-8 letter of two bytes becomes two escapes.
std::string QueryString(const QueryParams& params)
{
    std::string out;
    for (const auto& [name, value] : params) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&name, &value}) {
            for (const char c : *part) {
                // Without the cast a byte above 127 could be negative, which isalnum does not
                // accept and which "%02X" would print with eight digits, too long for the buffer
                // of a percent sign, two digits and the final zero.
                const auto u = static_cast<unsigned char>(c);
                if (std::isalnum(u) || c == '-' || c == '_' || c == '.' || c == '~') out += c;
                else {
                    char escape[4];
                    std::snprintf(escape, sizeof escape, "%%%02X", u);
                    out += escape;
                }
            }
            // Compares addresses, not texts, so "=" follows the name even when the value reads the
            // same, and an empty value still gives "name=".
            if (part == &name) out += '=';
        }
    }
    return out;
}

std::string PageHtml(const QueryParams& params, const GazetteerSource& gazetteer,
                     const std::function<bool()>& keepGoing, const std::shared_ptr<NodeStore>& sky)
{
    const bool asked = !params.empty();
    std::ostringstream results;
    Refusal bad;
    if (asked) {
        QueryParams fields = params;
        fields.erase("format");
        bad = DaysRefused(fields);
        if (bad.field.empty()) {
            try {
                const EventsQuery query = EventsQueryOf(fields, gazetteer);
                bad = SiteMissing(fields);
                if (bad.field.empty()) Results(results, fields, query, keepGoing, sky);
            } catch (const BadParameter& e) {
                bad = e.parameter == "place" ? PlaceNotFound(fields, gazetteer) : Refusal{e.parameter, ""};
                if (bad.html.empty()) bad.html = MarkupText(PageMessage(e, fields));
            }
        }
        if (!bad.field.empty()) {
            // The summary where the results would be; the message beside its field too.
            results.str("");
            results << "<div class=\"error\" role=\"alert\"><p id=\"problem-summary\">" << bad.html << "</p>";
            if (IsField(bad.field))
                results << "<p><a href=\"#" << (IsChoice(bad.field) ? bad.field + "-set" : bad.field) << "\">Change "
                        << MarkupText(FieldLabel(bad.field)) << "</a></p>";
            results << "</div>";
        }
    }
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>planet-events: rising, transit and setting</title>\n"
           "<link rel=\"icon\" href=\"" << Icon << "\">\n<style>"
        << PageStyle << "</style>\n</head>\n<body>\n<header><h1>planet-events</h1>"
        << "<p>When the planets, the Sun and the Moon rise, cross the meridian and set, day after day, anywhere.</p>"
        << "</header>\n<main>\n";
    Form(out, asked ? params : FirstFields, bad);
    out << "\n<section id=\"results\" aria-live=\"polite\" tabindex=\"-1\">" << results.str() << "</section>\n</main>\n<script>"
        << PageScript << "</script>\n</body>\n</html>\n";
    return out.str();
}

}  // namespace pe
