// The run of --phenomena.
#include "run/phenomena_run.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <set>
#include <utility>

#include "accurate/accurate_method.hpp"
#include "calendar/day_number.hpp"
#include "common/event_names.hpp"
#include "output/row_writer.hpp"
#include "platform/atomic_output.hpp"
#include "platform/io_error.hpp"

namespace pe {

namespace {

// Dates an instant in the zone: the clock rounded to the minute (a time
// that rounds to 24:00 shows as the next date's 00:00), UT to the second.
void Date(ListedTime& t, const LocalZone& zone)
{
    const UtInstant ut = UtInstantOf(t.ut);
    // Rounded down, unlike the clocks below: 23:59:59.7 stays 23:59:59, so the UT date needs no
    // carry.
    const long long utSecond = static_cast<long long>(std::floor(static_cast<double>(ut.hours) * 3600.0));
    char text[32];
    std::snprintf(text, sizeof text, "T%02lld:%02lld:%02lldZ", utSecond / 3600, utSecond / 60 % 60, utSecond % 60);
    t.utc = DateText(CivilDateOfDayNumber(ut.day)) + text;
    // 23:59:40 rounds to minute 1440, which the remainder turns into 00:00; this text carries no
    // date, so no day moves with it.
    const long long utMinute = std::llround(static_cast<double>(ut.hours) * 60.0) % 1440;
    std::snprintf(text, sizeof text, "%02lld:%02lld", utMinute / 60, utMinute % 60);
    t.utClock = text;
    t.offsetSeconds = zone.OffsetAt(ut);
    const LocalInstant local = LocalInstantOf(ut, t.offsetSeconds);
    long long minute = std::llround(static_cast<double>(local.hours) * 60.0);
    DayNumber day = local.day;
    // 23:59:40 is minute 1439.67, rounded to 1440, so it becomes minute 0 of day + 1. localDay and
    // localDate both take the carried day and agree with the clock.
    if (minute >= 1440) {
        minute -= 1440;
        ++day;
    }
    std::snprintf(text, sizeof text, "%02lld:%02lld", minute / 60, minute % 60);
    t.localTime = text;
    t.localDay = day;
    t.localDate = DateText(CivilDateOfDayNumber(day));
}

}  // namespace

// Searches with one accurate method object, keeps the events asked for, sorts them by UT and only
// then fills in their texts.
PhenomenaList SearchPhenomena(const Request& r)
{
    const std::shared_ptr<const LocalZone> zone = r.Zone();
    AccurateMethod method(GeodeticSiteOf(r.site, r.sky.elevationMetres), r.sky);
    const DayNumber first = DayNumberOfDate(r.start);
    // Both ends count: 30 days from day 100 end at day 129, and the search runs to the midnight
    // that opens day 130.
    const DayNumber last = first + r.days - 1;
    // The dates by the local clock: from the first's midnight to the day after the last's.
    const double t0 = UtDaysOf(zone->MidnightOf(first)), t1 = UtDaysOf(zone->MidnightOf(last + 1));

    ListOptions options;
    options.maxSeparationDegrees = r.maxSeparation;
    options.partners = BodySet();
    for (Body b : r.bodies) options.partners = options.partners.With(b);

    PhenomenaList out;
    std::set<std::pair<int, int>> searched;  // (quantity, body)
    for (Phenomenon e : r.listed)
        for (Body b : r.bodies) {
            const PhenomenonRow& row = RowOf(e);
            // Phenomena can share a quantity, and one search of it serves them all; a second would
            // list its events twice. BelongsTo must come first: otherwise an event foreign to the
            // body would mark the pair as searched, and a later one that does belong would be
            // skipped.
            if (!BelongsTo(e, b) || !searched.insert({static_cast<int>(row.quantity), static_cast<int>(b)}).second)
                continue;
            for (ListedPhenomenon& p : method.Listed(row.quantity, b, t0, t1, options)) {
                // The search is by quantity, so it can also return events that were not requested.
                if (std::find(r.listed.begin(), r.listed.end(), p.event) == r.listed.end()) continue;
                out.list.push_back(std::move(p));
            }
        }
    // The list arrives grouped by quantity and body; the stable sort keeps that order for equal
    // instants.
    std::stable_sort(out.list.begin(), out.list.end(),
                     [](const ListedPhenomenon& a, const ListedPhenomenon& b) { return a.time.ut < b.time.ut; });
    for (ListedPhenomenon& p : out.list) {
        Date(p.time, *zone);
        // Contacts have instants of their own, so each gets its own date and offset.
        for (ListedContact& c : p.contacts) Date(c.time, *zone);
    }
    out.heading.latitude = static_cast<double>(r.site.latitude);
    out.heading.longitude = static_cast<double>(r.site.longitude);
    out.heading.siteName = r.siteName;
    out.heading.zoneName = zone->Name();
    out.heading.firstDate = DateText(CivilDateOfDayNumber(first));
    out.heading.lastDate = DateText(CivilDateOfDayNumber(last));
    out.heading.stamp = r.stamp;
    return out;
}

// The search finishes before any output is opened, so a search that throws leaves the output
// alone. Only an IoError becomes an exit code; other exceptions pass to the caller.
int RunPhenomena(const Request& r)
{
    try {
        const PhenomenaList found = SearchPhenomena(r);
        AtomicOutputFile file;
        if (!r.output.empty()) file.Open(r.output);
        std::ostream& out = r.output.empty() ? std::cout : file.Stream();
        FormatRowOf(r.format).phenomena(found.heading, found.list, out);
        if (r.output.empty()) {
            // Buffered rows may fail only when they are written out, so the stream is flushed
            // before its state is tested.
            std::cout.flush();
            if (!std::cout) throw IoError(IoWriteFailed, "standard output", "write failed");
        } else {
            file.Commit();
        }
        return 0;
    } catch (const IoError& e) {
        std::fprintf(stderr, "Runtime error %d: %s\n", e.code(), e.what());
        return e.code();
    }
}

}  // namespace pe
