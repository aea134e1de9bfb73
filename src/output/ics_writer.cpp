// iCalendar (RFC 5545): one VEVENT per event, the file written as it goes.
// libical (Debian libical-dev) builds each component and writes its text,
// the escaping of TEXT values its own. The lines are folded here: libical
// 3.0 folds a line whose last fold falls at its end into CR CR LF SP LF,
// which breaks parsers (mended upstream in 4.0.3), so its folds are undone
// and every content line folded again at 75 octets.
#include <libical/ical.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "common/event_names.hpp"
#include "output/ics_text.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

constexpr long long SecondsPerDay = 86400;

// The day number of 0000 March 1 of the proleptic Gregorian calendar: the
// day after the leap day of a year 0, so that a year counted from March
// ends with February and its leap day.
constexpr DayNumber March1OfYear0 = 1721120;
constexpr long long DaysPer400Years = 146097;  // 400 * 365 + 97 leap days

// GregorianTime
//
// Given:
//   day       a day number (2000 January 1 is 2451545)
//   seconds   seconds after its 0h UT, 0 to 86399
// Returned:
//   the instant as a UTC time of iCalendar: a date of the proleptic
//   Gregorian calendar, which iCalendar's dates are, whatever the calendar
//   of the walk's dates
//
// Notes:
//  1. Years counted from March: a 400-year cycle is 146097 days; within it
//     a year of day d (0-based) is found by removing one day per four years,
//     adding one per century and removing one per 400 years before dividing
//     by 365; the months from March have 153 days every five (31 30 31 30
//     31), so month and day follow from (5 doy + 2) / 153.
icaltimetype GregorianTime(DayNumber day, long long seconds)
{
    const long long z = day - March1OfYear0;
    const long long cycle = (z >= 0 ? z : z - DaysPer400Years + 1) / DaysPer400Years;
    const long long d = z - cycle * DaysPer400Years;  // 0 to 146096
    const long long y = (d - d / 1460 + d / 36524 - d / 146096) / 365;
    const long long doy = d - (365 * y + y / 4 - y / 100);  // 0 is March 1
    const long long m = (5 * doy + 2) / 153;                // 0 is March
    icaltimetype t = icaltime_null_time();
    t.day = static_cast<int>(doy - (153 * m + 2) / 5 + 1);
    t.month = static_cast<int>(m < 10 ? m + 3 : m - 9);
    t.year = static_cast<int>(cycle * 400 + y + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    t.is_date = 0;
    return icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
}

// The UTC time of a row's UT instant, truncated to the whole second as CSV's ut is.
// The UTC time of seconds after 1970-01-01 00:00 UTC.
icaltimetype UtcTime(long long unixSeconds)
{
    constexpr DayNumber UnixEpochDay = 2440588;  // 1970 January 1
    const long long days = (unixSeconds >= 0 ? unixSeconds : unixSeconds - SecondsPerDay + 1) / SecondsPerDay;
    return GregorianTime(UnixEpochDay + days, unixSeconds - days * SecondsPerDay);
}

// Frees what libical allocated, at the end of the scope.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Summary
//
// The plain English words of an event ("Jupiter rises", "Astronomical dusk").
std::string Summary(Body body, Phenomenon event)
{
    std::string text(RowOf(event).icsSummary);
    const std::string_view mark = "{body}";
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), BodyTitle(body));
    return text;
}

// FNV-1a, 32 bits: a short fixed tag of a site's name for the UID.
std::uint32_t NameTag(std::string_view name)
{
    constexpr std::uint32_t Offset = 2166136261u, Prime = 16777619u;
    std::uint32_t h = Offset;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= Prime;
    }
    return h;
}

// FoldedLines
//
// Given:
//   text   content lines as libical writes them: folded, or not, with CR LF
//          ends, or broken ends where a fold met the line's end
// Returned:
//   the same content lines, each ended by CR LF and folded into lines of
//   at most 75 octets, a continuation beginning with one space
//
// Notes:
//  1. A fold is CR LF and one space or tab (RFC 5545, 3.1); it is removed
//     first. TEXT values hold no raw line ends (libical escapes them as \n),
//     so what is left ends each content line with CR LF or LF.
//  2. A fold never falls inside a UTF-8 character: the lines are cut before
//     a lead octet, never before a continuation octet (10xxxxxx).
std::string FoldedLines(std::string_view text)
{
    constexpr std::size_t MaxOctets = 75;
    std::string unfolded;
    unfolded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 2 < text.size() && text[i + 1] == '\n' && (text[i + 2] == ' ' || text[i + 2] == '\t')) {
            i += 2;
            continue;
        }
        unfolded += text[i];
    }
    std::string out;
    out.reserve(unfolded.size() + unfolded.size() / 32);
    for (std::size_t at = 0; at < unfolded.size();) {
        std::size_t end = unfolded.find('\n', at);
        if (end == std::string::npos) end = unfolded.size();
        std::string_view line(unfolded.data() + at, end - at);
        at = end + 1;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::size_t room = MaxOctets;
        while (line.size() > room) {
            std::size_t cut = room;
            while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
            out.append(line.substr(0, cut)).append("\r\n ");
            line.remove_prefix(cut);
            room = MaxOctets - 1;  // the continuation's space
        }
        out.append(line).append("\r\n");
    }
    return out;
}

class IcsWriter : public RowWriter {
public:
    IcsWriter(std::ostream& out, long long stamp) : out_(out), stamp_(UtcTime(stamp)) {}

    void Begin(const TableHeading& h) override
    {
        const long double lon = h.longitude;
        geo_ = icalgeotype{static_cast<double>(h.latitude), static_cast<double>(lon)};
        siteKey_ = CoordinateText(static_cast<double>(h.latitude), Axis::Latitude, DegreeStyle::Typed) +
                   CoordinateText(static_cast<double>(lon), Axis::Longitude, DegreeStyle::Typed);
        if (!h.listedSite.empty()) {
            char tag[16];
            std::snprintf(tag, sizeof tag, "-%08x", static_cast<unsigned>(NameTag(h.listedSite)));
            siteKey_ += tag;
        }
        // The site's name: its name in a list of sites, or the place of a run of one.
        const std::string& name = h.listedSite.empty() ? h.siteName : h.listedSite;
        site_ = (name.empty() ? std::string() : name + ", ") +
                CoordinateText(static_cast<double>(h.latitude), Axis::Latitude, DegreeStyle::Marked) + ", " +
                CoordinateText(static_cast<double>(lon), Axis::Longitude, DegreeStyle::Marked);
        zone_ = h.zoneName;
        method_ = h.methodName;
        if (h.firstSite) Write(Calendar(), false);
        lastSite_ = h.lastSite;
    }

    void Row(const EventRow& row) override
    {
        if (row.state != DayState::Event) return;
        const RowFields f = FieldsOf(row);
        const UtSecond second = RoundedUt(row);
        const icaltimetype start = GregorianTime(second.day, second.seconds);
        char* startText = icaltime_as_ical_string_r(start);  // 20270326T040831Z
        const std::string uid = std::string(startText) + "-" + std::string(BodyName(row.body)) + "-" +
                                std::string(PhenomenonName(row.event)) + "-" + siteKey_ + "@planet-events";
        const std::string description = "Local time " + f.date + " " + f.localTime + ", UTC" + f.utcOffset + " (" +
                                        zone_ + ")\nSite " + site_ + "\nMethod " + method_;

        std::free(startText);
        Component event(icalcomponent_new(ICAL_VEVENT_COMPONENT));
        icalcomponent_add_property(event.get(), icalproperty_new_uid(uid.c_str()));
        icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp_));
        icalcomponent_add_property(event.get(), icalproperty_new_dtstart(start));
        // One minute, so that calendars draw the event in a day's view.
        icalcomponent_add_property(event.get(), icalproperty_new_duration(icaldurationtype_from_int(60)));
        icalcomponent_add_property(event.get(), icalproperty_new_summary(Summary(row.body, row.event).c_str()));
        icalcomponent_add_property(event.get(), icalproperty_new_description(description.c_str()));
        icalcomponent_add_property(event.get(), icalproperty_new_geo(geo_));
        icalcomponent_add_property(event.get(), icalproperty_new_categories(BodyTitle(row.body).c_str()));
        icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        Write(event.get(), true);
    }

    void End() override
    {
        if (lastSite_) out_ << "END:VCALENDAR\r\n";
    }

private:
    static Component Calendar()
    {
        Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//planet-events//planet-events//EN"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
        return calendar;
    }

    // Writes a component's text; the calendar's without its END line, which
    // closes the file after the last event.
    void Write(icalcomponent* c, bool whole)
    {
        char* text = icalcomponent_as_ical_string_r(c);
        std::string_view view(text);
        if (!whole) view = view.substr(0, view.rfind("END:VCALENDAR"));
        const std::string lines = FoldedLines(view);
        std::free(text);
        out_.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    }
    void Write(const Component& c, bool whole) { Write(c.get(), whole); }

    std::ostream& out_;
    icaltimetype stamp_;
    icalgeotype geo_{};
    std::string siteKey_, site_, zone_, method_;
    bool lastSite_ = true;
};

}  // namespace

icaltimetype IcsUtcTimeOf(DayNumber day, long long seconds) { return GregorianTime(day, seconds); }
icaltimetype IcsUtcTime(long long unixSeconds) { return UtcTime(unixSeconds); }
std::string IcsFoldedLines(std::string_view text) { return FoldedLines(text); }

std::unique_ptr<RowWriter> MakeIcsWriter(std::ostream& out, long long stamp)
{
    return std::make_unique<IcsWriter>(out, stamp);
}

}  // namespace pe
