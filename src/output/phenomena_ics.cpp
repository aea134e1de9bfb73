// The year's phenomena as iCalendar: one VEVENT each.
#include <libical/ical.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/event_names.hpp"
#include "common/text.hpp"
#include "output/ics_text.hpp"
#include "output/phenomena_writer.hpp"

namespace pe {

namespace {

// The day number of the date 2000 January 1. UtcOfDays adds to it whole days counted from that
// date's midnight.
constexpr DayNumber J2000Day = 2451545;

// The UTC time of UT days from JD 2451545.0, to the whole second.
icaltimetype UtcOfDays(double ut)
{
    const double jd0 = ut + 0.5;  // days from 2000 January 1, 0h
    // Floor, not truncation, keeps the part of the day at 0 or more before 2000 too: ut -0.75
    // gives jd0 -0.25, whole -1 and 64800 seconds, which is 18:00 on 1999 December 31.
    const double whole = std::floor(jd0);
    long long seconds = static_cast<long long>(std::floor((jd0 - whole) * 86400.0));
    DayNumber day = J2000Day + static_cast<DayNumber>(whole);
    // Carries a count that reaches the day's end into the next day, so that IcsUtcTimeOf gets 0 to
    // 86399 seconds.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    return IcsUtcTimeOf(day, seconds);
}

// Lets a unique_ptr own a libical component. Freeing a component also frees the properties added
// to it, so those are never freed on their own.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Writes a component as folded lines. With whole false the text is cut before its closing
// END:VCALENDAR, which leaves the calendar open for the events written after it.
void Write(icalcomponent* c, bool whole, std::ostream& out)
{
    char* text = icalcomponent_as_ical_string_r(c);
    std::string_view view(text);
    if (!whole) view = view.substr(0, view.rfind("END:VCALENDAR"));
    const std::string lines = IcsFoldedLines(view);
    // The _r functions of libical hand their buffer to the caller. It is freed only after
    // IcsFoldedLines has used the view into it; lines holds its own characters.
    std::free(text);
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
}

}  // namespace

// Streams the calendar in three steps: the opening lines with the calendar's properties, each
// event built and written on its own, then the closing line. Only one event is held as a component
// at a time, and the events are never attached to the calendar component.
void WritePhenomenaIcs(const PhenomenaHeading& h, const std::vector<ListedPhenomenon>& list, std::ostream& out)
{
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//planet-events//planet-events//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    Write(calendar.get(), false, out);

    const icaltimetype stamp = IcsUtcTime(h.stamp);
    const std::string site = (h.siteName.empty() ? std::string() : h.siteName + ", ") +
                             CoordinateText(h.latitude, Axis::Latitude, DegreeStyle::Marked) + ", " +
                             CoordinateText(h.longitude, Axis::Longitude, DegreeStyle::Marked);
    // The coordinates in their typed style end each UID, so the same phenomenon listed for two
    // sites gets two identifiers.
    const std::string siteKey = CoordinateText(h.latitude, Axis::Latitude, DegreeStyle::Typed) +
                                CoordinateText(h.longitude, Axis::Longitude, DegreeStyle::Typed);
    for (const ListedPhenomenon& p : list) {
        // An eclipse or a transit lasts from its first contact to its last.
        const bool lasting = p.contacts.size() >= 2;
        const icaltimetype start = UtcOfDays(lasting ? p.contacts.front().time.ut : p.time.ut);
        char* startText = icaltime_as_ical_string_r(start);
        // Built only from the start, the phenomenon, its bodies and the site, not from the run's
        // moment. A second run with the same results gives the same UIDs, by which a calendar can
        // recognise events it already has. A start that moves by a second changes the UID.
        const std::string uid = std::string(startText) + "-" + std::string(PhenomenonName(p.event)) + "-" +
                                std::string(BodyName(p.body)) +
                                (p.other == p.body ? "" : "-" + std::string(BodyName(p.other))) + "-" + siteKey +
                                "@planet-events";
        std::free(startText);
        std::string description = "Local time " + p.time.localDate + " " + p.time.localTime + " (" + h.zoneName + ")";
        const std::string detail = PhenomenonDetail(p);
        if (!detail.empty()) description += "\n" + Capitalised(detail);
        // One line for each contact, with its name before its title, except "max", which shows the
        // title alone.
        for (const ListedContact& c : p.contacts)
            description += "\n" + (c.name == "max" ? std::string() : std::string(c.name) + " ") + std::string(c.title) +
                           ": " + c.time.localDate + " " +
                           c.time.localTime + (c.visible ? "" : " (below the horizon)");
        description += "\nSite " + site;

        Component event(icalcomponent_new(ICAL_VEVENT_COMPONENT));
        icalcomponent_add_property(event.get(), icalproperty_new_uid(uid.c_str()));
        icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
        icalcomponent_add_property(event.get(), icalproperty_new_dtstart(start));
        // DTEND and DURATION exclude each other in a VEVENT, so exactly one is added: the last
        // contact's time, or 60 seconds.
        if (lasting) icalcomponent_add_property(event.get(), icalproperty_new_dtend(UtcOfDays(p.contacts.back().time.ut)));
        else icalcomponent_add_property(event.get(), icalproperty_new_duration(icaldurationtype_from_int(60)));
        std::string summary = PhenomenonSummary(p);
        if (!p.kind.empty() && p.kind != "transit") summary += " (" + p.kind + ")";
        icalcomponent_add_property(event.get(), icalproperty_new_summary(summary.c_str()));
        icalcomponent_add_property(event.get(), icalproperty_new_description(description.c_str()));
        icalcomponent_add_property(event.get(), icalproperty_new_geo(icalgeotype{h.latitude, h.longitude}));
        icalcomponent_add_property(event.get(), icalproperty_new_categories(std::string(RowOf(p.event).title).c_str()));
        // Transparent events do not mark the user's time as busy.
        icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        Write(event.get(), true, out);
    }
    // Supplies the end that Write cut from the calendar component. Without it the output would not
    // be a complete calendar, even with an empty list.
    out << "END:VCALENDAR\r\n";
}

}  // namespace pe
