// The run of --tonight.
#include "run/tonight_run.hpp"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "accurate/night_search.hpp"
#include "calendar/day_number.hpp"
#include "common/run_time_error.hpp"
#include "output/night_chart.hpp"
#include "output/night_writer.hpp"
#include "output/row_writer.hpp"
#include "platform/atomic_output.hpp"
#include "platform/descriptor_output.hpp"
#include "platform/io_error.hpp"
#include "platform/process_signals.hpp"

namespace pe {

namespace {

// Dates an instant of the night in the zone: the clock rounded to the
// minute (a time that rounds to 24:00 shows as the next date's 00:00).
void Date(NightTime& t, const LocalZone& zone)
{
    // An instant that was not found returns here with its texts untouched, so a reader of the
    // night has to look at found before using them.
    if (!t.found) return;
    const UtInstant ut = UtInstantOf(t.ut);
    // The UTC text is cut down to the whole second, while the local clock below is rounded to the
    // minute: 5.5078125 h is 19828.125 s, kept as 19828 and written T05:30:28Z.
    const long long utSecond = static_cast<long long>(std::floor(static_cast<double>(ut.hours) * 3600.0));
    char text[32];
    std::snprintf(text, sizeof text, "T%02lld:%02lld:%02lldZ", utSecond / 3600, utSecond / 60 % 60, utSecond % 60);
    t.utc = DateText(CivilDateOfDayNumber(ut.day)) + text;
    const LocalInstant local = LocalInstantOf(ut, zone.OffsetAt(ut));
    long long minute = std::llround(static_cast<double>(local.hours) * 60.0);
    DayNumber day = local.day;
    // Local hours of 23.995 are 1439.7 minutes and round to 1440: the minute becomes 0 and the
    // date moves on by one.
    if (minute >= 1440) {
        minute -= 1440;
        ++day;
    }
    std::snprintf(text, sizeof text, "%02lld:%02lld", minute / 60, minute % 60);
    t.local = text;
    t.localDate = DateText(CivilDateOfDayNumber(day));
}

// Fills the texts in place, through pointers into the night. An instant added to the night's types
// has to be listed here too, or it stays undated.
void DateAll(NightSky& n, const LocalZone& zone)
{
    for (NightTime* t : {&n.start, &n.end, &n.sunset, &n.civilDusk, &n.nauticalDusk, &n.astronomicalDusk,
                         &n.astronomicalDawn, &n.nauticalDawn, &n.civilDawn, &n.sunrise, &n.moonRise, &n.moonSet})
        Date(*t, zone);
    for (PlanetNight& p : n.planets) {
        for (NightTime* t : {&p.rise, &p.transit, &p.set, &p.windowStart, &p.windowEnd, &p.best}) Date(*t, zone);
        for (NightStretch& w : p.stretches) {
            Date(w.start, zone);
            Date(w.end, zone);
        }
    }
}

}  // namespace

Tonight SearchTonight(const Request& r)
{
    const std::shared_ptr<const LocalZone> zone = r.Zone();
    AccurateMethod method(GeodeticSiteOf(r.site, r.sky.elevationMetres), r.sky);
    const DayNumber day = DayNumberOfDate(r.start);
    // Twelve elapsed hours after local midnight, not 12:00 on the clock: when the clocks go
    // forward that morning, this instant reads 13:00.
    const double noon = UtDaysOf(zone->MidnightOf(day)) + 0.5;
    Tonight t;
    t.night = SearchNight(method, noon, r.minAltitude, r.sunAltitude);
    DateAll(t.night, *zone);
    // One offset for the whole night, taken midway between its start and end. On a night when the
    // clocks change it can differ from the offset Date used for a single instant.
    t.night.offsetSeconds = zone->OffsetAt(UtInstantOf(0.5 * (t.night.start.ut + t.night.end.ut)));
    t.heading.latitude = r.site.latitude;
    t.heading.longitude = r.site.longitude;
    t.heading.zoneName = zone->Name();
    t.heading.siteName = r.siteName;
    t.heading.date = DateText(r.start);
    return t;
}

int RunTonight(const Request& r)
{
    // A failed write says why (a full disk, a size limit), and is not a death.
    IgnoreWriteSignals();
    const StandardOutputBuffer standardOutput;
    try {
        const Tonight tonight = SearchTonight(r);
        const NightHeading& heading = tonight.heading;
        const NightSky& night = tonight.night;
        AtomicOutputFile file, chart;
        if (!r.chart.empty()) {
            chart.Open(r.chart);
            chart.Stream() << NightChartSvg(heading, night);
        }
        if (r.format != OutputFormat::Svg) {
            if (!r.output.empty()) file.Open(r.output);
            std::ostream& out = r.output.empty() ? std::cout : file.Stream();
            FormatRowOf(r.format).night(heading, night, out);
            // The flush brings a failure of buffered output to light here, where it can still
            // become an exit status.
            if (r.output.empty()) {
                std::cout.flush();
                if (!std::cout) ThrowStandardOutputFailure();
            }
        }
        // Both files are committed after all the writing, standard output's included, so an error
        // thrown earlier leaves neither committed.
        if (!r.chart.empty()) chart.Commit();
        if (r.format != OutputFormat::Svg && !r.output.empty()) file.Commit();
        return 0;
    } catch (const BrokenPipe&) {
        return BrokenPipeStatus;  // nobody reads the night any more: a silent end
    } catch (const IoError& e) {
        std::fprintf(stderr, "Runtime error %d: %s\n", e.code(), e.what());
        return e.code();
    }
}

}  // namespace pe
