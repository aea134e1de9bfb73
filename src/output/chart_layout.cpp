/*
 * Supplies what the chart's parts share: the styles of bodies, phenomena and skies, the formatting
 * of numbers and dates, and the wording of the title and the clock note. Event rows go through
 * OffsetChanges, whose result feeds ClockNote here and the marks beside the plot. The curves give
 * TitleText its bodies and phenomena. Nothing is kept between calls, and the style tables are
 * constants checked when compiling.
 */
#include "output/chart_layout.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "calendar/calendar.hpp"
#include "calendar/day_number.hpp"
#include "common/event_names.hpp"
#include "common/text.hpp"
#include "output/row_writer.hpp"

namespace pe::chart {

namespace {

// Indexed by the Body's value less one, so the entries must follow the enum's order. An entry left
// out at the end has an empty colour, which EveryOneGiven rejects.
constexpr std::array<BodyStyle, AllBodies.size()> BodyStyles = {{
    {"#11a8a0"},  // Mercury
    {"#e8b400"},  // Venus
    {"#e8362c"},  // Mars
    {"#f07c14"},  // Jupiter
    {"#a96ee0"},  // Saturn
    {"#56c23a"},  // Uranus
    {"#3a86ff"},  // Neptune
    {"#d9a400"},  // Sun
    {"#8c8c8c"},  // Moon
}};

}  // namespace

// Body values count from 1. A value of 0 would wrap to a huge index, on which at() throws.
const BodyStyle& StyleOf(Body body) { return BodyStyles.at(static_cast<std::size_t>(body) - 1); }

const ChartStyle& StyleOf(Phenomenon event) { return RowOf(event).chart; }

// Both tables are indexed by Sky. The extern declarations in the header give them external
// linkage, which constexpr alone would not, so other files can link to them only while that header
// is included here.
constexpr std::array<std::string_view, SkyCount> SkyNames = {"day",   "twilight", "night",       "",
                                                      "civil", "nautical", "astronomical"};
constexpr std::array<std::string_view, SkyCount> SkyColours = {DayColour, TwilightColour, NightColour, "#ffffff",
                                                        "#bccadf", "#8a9cbd", "#5f7096"};

// One name and one colour per class of the sky, one style per body (a
// value left without its own would be drawn blank).
constexpr bool EveryOneGiven()
{
    // Every class needs a colour, Unknown included, while the name must be empty for Unknown and
    // for no other class.
    for (std::size_t i = 0; i < SkyCount; ++i)
        if (SkyColours[i].empty() || (SkyNames[i].empty() != (i == static_cast<std::size_t>(Sky::Unknown))))
            return false;
    for (const BodyStyle& b : BodyStyles)
        if (b.colour.empty()) return false;
    return true;
}
static_assert(EveryOneGiven(), "a name and a colour for each Sky, a style for each Body");

std::vector<Sky> SkiesDrawn(bool fiveClasses)
{
    // The three finer classes replace Sky::Twilight, which must not be listed beside them.
    if (fiveClasses) return {Sky::Day, Sky::Civil, Sky::Nautical, Sky::Astronomical, Sky::Night};
    return {Sky::Day, Sky::Twilight, Sky::Night};
}

// One row of the Sun at the civil or nautical circle is enough, whatever its state. Rows at other
// circles, or of other bodies, leave the sky in three classes.
bool HasFiveClasses(const std::vector<EventRow>& rows)
{
    for (const EventRow& row : rows)
        if (row.body == Body::Sun && (RowOf(row.event).circle == Circle::Civil ||
                                      RowOf(row.event).circle == Circle::Nautical))
            return true;
    return false;
}

// The count from snprintf is used as the length to append, so the value must print in fewer than
// 32 characters. Here and in Number the decimal mark follows the C locale, and SVG needs it to be
// a point.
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
    return std::to_string(date.day) + " " + std::string(longMonth ? MonthName(date.month) : ShortMonthName(date.month)) +
           " " + std::to_string(date.year);
}

// Fills each line as far as it goes: at width 9, "noon to noon" breaks after "noon to", since 7 +
// 1 + 4 exceeds 9. A word longer than the width gets a line of its own, uncut. Lengths are in
// bytes, so a UTF-8 character outside ASCII counts more than once.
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

// Finds the changes by comparing neighbouring events, so a change is dated by the first event
// after it, and one before the first event or after the last is not seen.
std::vector<OffsetChange> OffsetChanges(const Geometry& g, const std::vector<EventRow>& rows)
{
    // In order of UT, so that a repeated hour cannot look like a change back and forth.
    std::vector<const EventRow*> events;
    for (const EventRow& row : rows)
        if (row.state == DayState::Event) events.push_back(&row);
    // The UT day decides first and the hours only within it. Events at the same instant keep the
    // order of the rows.
    std::stable_sort(events.begin(), events.end(), [](const EventRow* a, const EventRow* b) {
        return a->ut.day != b->ut.day ? a->ut.day < b->ut.day : a->ut.hours < b->ut.hours;
    });
    std::vector<OffsetChange> changes;
    // Starting at 1 gives each event a predecessor. Offsets 3600, 3600, 7200 yield one change,
    // from 3600 to 7200, at the third event; fewer than two events yield none.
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
        // Without rows there is no offset to name, and front() below needs at least one.
        if (rows.empty()) return note + ".";
        const std::string offset = "UT" + OffsetText(rows.front().offsetSeconds);
        // A fixed zone is named by its offset: said once.
        if (request.zoneName == offset) return "Times are the local clock time, " + offset + " throughout the span.";
        return note + " (" + offset + " throughout the span).";
    }
    // Up to four changes are listed with their dates, and a longer span gives only their number,
    // to keep the note short.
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

std::string TitleText(const std::vector<ChartCurve>& curves)
{
    std::vector<Body> bodies;
    std::vector<Phenomenon> events;
    for (const ChartCurve& c : curves) {
        if (std::find(bodies.begin(), bodies.end(), c.body) == bodies.end()) bodies.push_back(c.body);
        if (std::find(events.begin(), events.end(), c.event) == events.end()) events.push_back(c.event);
    }
    // This return also guards the capital below: with at least one body there is at least one
    // name, so title[0] exists.
    if (bodies.empty()) return "Day, twilight and night";
    // All seven planets are "the planets", with the Sun or the Moon beside
    // them named: a list of eight names would not fit on the line.
    const auto planets = std::count_if(bodies.begin(), bodies.end(), IsPlanet);
    std::vector<std::string> names;
    if (planets == 7) names.emplace_back("the planets");
    // With all seven present the planets are skipped here, and only the Sun or the Moon still adds
    // a name.
    for (Body b : bodies)
        if (planets != 7 || !IsPlanet(b))
            names.emplace_back(b == Body::Sun || b == Body::Moon ? "the " + BodyTitle(b) : BodyTitle(b));
    std::string title;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) title += i + 1 == names.size() ? " and " : ", ";
        title += names[i];
    }
    // Needed where the title starts with "the". The cast matters because toupper is undefined for
    // negative char values.
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    title += ": ";
    // The curves may come in any order, so the phenomena are put in the order of the day before
    // they are joined.
    std::sort(events.begin(), events.end(),
              [](Phenomenon a, Phenomenon b) { return RowOf(a).dayOrder < RowOf(b).dayOrder; });
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (i > 0) title += i + 1 == events.size() ? " and " : ", ";
        title += StyleOf(events[i]).word;
    }
    return title;
}

}  // namespace pe::chart
