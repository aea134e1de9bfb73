// accurate_events: the accurate method's events of every local date of a span
// in a fixed zone, as the rows of the batch program's CSV format:
//
//   date,body,event,local_time,utc_offset,ut,state
//
// Local dates are the spans from local 00:00 to the next local 00:00. With
// --precise the ut column keeps milliseconds (for the accuracy check);
// otherwise times are truncated to the second, as the batch format writes them.
//
//   accurate_events --bodies sun,moon --events all --start 2027-03-01 --days 30
//                   --latitude 44.4139 --longitude 26.0963 --offset +02:00 [--precise]
//                   [--delta-t SECONDS]
//
// Exit status 2 for a bad option or dates outside the years 1000 to 3000.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "accurate/accurate_method.hpp"
#include "accurate/magnitude.hpp"
#include "accurate/place_cache.hpp"
#include "common/event_names.hpp"

namespace {

using namespace pe;

// The index is the number cast to Body, so slot 0 stays empty and the order must follow that
// enumeration: 1 is mercury, 8 the sun, 9 the moon.
constexpr const char* BodyNames[] = {"", "mercury", "venus", "mars", "jupiter", "saturn",
                                     "uranus", "neptune", "sun", "moon"};
// Every phenomenon's name, in the order of the enumeration.
std::vector<std::string> EventNames()
{
    // A name's position here is the number main casts to Phenomenon, so the rows must not be
    // sorted or filtered.
    std::vector<std::string> names;
    for (const PhenomenonRow& row : PhenomenonRows) names.emplace_back(row.name);
    return names;
}
// Indexed by the search's quiet state when a date has no instant; rows that do have one write
// "event" directly.
constexpr const char* StateNames[] = {"event", "up", "down", "none"};

// The walk's calendar: Julian up to 1582 October 4, Gregorian from October 15.
DayNumber DayOfDate(long y, long m, long d)
{
    // The year is counted from March, so that the leap day comes last: a is 1 for January and
    // February, which moves them to the end of the year before. 1 March 2027 gives a = 0, yy =
    // 6827, mm = 0.
    const long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    // (153 * mm + 2) / 5 is the number of days before month mm: 0 for March, 31 for April, 61 for
    // May.
    const long jdn = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - 32083;  // Julian
    // The dropped dates, 5 to 14 October 1582, count as Julian, so 5 October gives 2299161, the
    // same day number as 15 October.
    const bool gregorian = y > 1582 || (y == 1582 && (m > 10 || (m == 10 && d >= 15)));
    if (!gregorian) return jdn;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// Inverse of DayOfDate, with the same March-based year. 2461466 gives b = 68, c = 9861, dd = 27, e
// = 0, mm = 0, hence 1 March 2027.
void DateOfDay(DayNumber n, long& y, long& m, long& d)
{
    long a = static_cast<long>(n);
    long b, c;
    // 2299161 is 15 October 1582; this boundary must agree with the one in DayOfDate, or dates
    // near it would not survive the round trip.
    if (n >= 2299161) {
        a += 32044;
        // b counts whole centuries by the 146097 days of 400 Gregorian years, and c is the day
        // within the century. The Julian branch needs no centuries, so c carries the whole count
        // there.
        b = (4 * a + 3) / 146097;
        c = a - 146097 * b / 4;
    } else {
        b = 0;
        c = a + 32082;
    }
    const long dd = (4 * c + 3) / 1461, e = c - 1461 * dd / 4, mm = (5 * e + 2) / 153;
    d = e - (153 * mm + 2) / 5 + 1;
    // mm 10 and 11 are January and February: mm / 10 is then 1, which wraps the month and, below,
    // moves the year on by one.
    m = mm + 3 - 12 * (mm / 10);
    y = 100 * b + dd - 4800 + mm / 10;
}

std::string DateText(DayNumber n)
{
    long y, m, d;
    DateOfDay(n, y, m, d);
    char buf[64];
    // The sign is written apart because %04ld would count it in the width; year -5 comes out as
    // -0005.
    std::snprintf(buf, sizeof buf, "%s%04ld-%02ld-%02ld", y < 0 ? "-" : "", std::labs(y), m, d);
    return buf;
}

std::string OffsetText(int seconds)
{
    char buf[16];
    // Whole minutes without the sign, which is printed separately so that an offset of -1800 still
    // reads -00:30.
    const int a = std::abs(seconds) / 60;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", seconds < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

std::string ClockText(double seconds, bool precise)
{
    char buf[32];
    if (precise) {
        // Floor, not rounding, keeps a late time within its day: 86399.9996 s gives 23:59:59.999,
        // not 24:00:00.000.
        const double ms = std::floor(seconds * 1000.0);
        const long total = static_cast<long>(ms);
        std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld.%03ld", total / 3600000,
                      total / 60000 % 60, total / 1000 % 60, total % 1000);
    } else {
        const long total = static_cast<long>(std::floor(seconds));
        std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                      total % 60);
    }
    return buf;
}

// Appends the numbers of the listed names, position plus base, in the order typed; "sun,moon" with
// base 1 gives 8, 9. A repeated name is appended again and so repeats its rows.
bool ParseList(const char* text, const std::vector<std::string>& names, std::vector<int>& out,
               int base)
{
    std::string s(text);
    if (s == "all") {
        for (std::size_t i = 0; i < names.size(); ++i) out.push_back(static_cast<int>(i) + base);
        return true;
    }
    std::size_t pos = 0;
    // The <= lets an empty text or a trailing comma yield an empty word, which is then looked up
    // like the others; for bodies it matches nothing and the list is refused.
    while (pos <= s.size()) {
        const std::size_t comma = s.find(',', pos);
        const std::string word = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        bool found = false;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == word) {
                out.push_back(static_cast<int>(i) + base);
                found = true;
            }
        if (!found) return false;
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return true;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "accurate_events: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> bodies, events;
    long y = 2027, m = 1, d = 1, days = 1;
    // The longitude is given in hours east and turned into degrees: 26.0963115.
    GeodeticSite site{44.4139, 1.7397541 * 15.0, 0.0};
    int offset = 7200;
    bool precise = false, timing = false;
    std::optional<double> deltaT;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--precise") { precise = true; continue; }
        if (opt == "--time") { timing = true; continue; }
        // Handled at once and ends the program, so options after it are not read.
        if (opt == "--magnitudes" && i + 1 < argc) {
            // The planets' visual magnitudes at a UT Julian Date: "planet magnitude" lines.
            const double t = std::atof(argv[++i]) - 2451545.0;
            const PlaceOfDate sun = PlaceCache().DirectPlaceAt(Body::Sun, t);
            for (int b = 1; b <= 7; ++b) {
                const PlaceOfDate p = PlaceCache().DirectPlaceAt(static_cast<Body>(b), t);
                const PlanetLight light = PlanetLightOf(p.trueOfDate, sun.trueOfDate);
                const double tilt = b == 5 ? SaturnRingTilt(p.trueOfDate) : 0;
                std::printf("%s %.4f\n", BodyNames[b], VisualMagnitude(static_cast<Body>(b), light, tilt));
            }
            return 0;
        }
        if (i + 1 >= argc) return Fail("missing value for " + opt);
        const char* v = argv[++i];
        if (opt == "--bodies") {
            std::vector<std::string> names(BodyNames + 1, BodyNames + 10);
            if (!ParseList(v, names, bodies, 1)) return Fail("unknown body in --bodies");
        } else if (opt == "--events") {
            const std::vector<std::string> names = EventNames();
            // Here "all" means the first three phenomena, not the whole table as in ParseList;
            // others have to be named.
            if (std::string(v) == "all") events = {0, 1, 2};
            else if (!ParseList(v, names, events, 0)) return Fail("unknown event in --events");
        } else if (opt == "--start") {
            // A leading minus is the year's sign and is taken off first, leaving the dashes as
            // separators.
            const bool negative = v[0] == '-';
            if (std::sscanf(v + (negative ? 1 : 0), "%ld-%ld-%ld", &y, &m, &d) != 3)
                return Fail("--start wants YYYY-MM-DD");
            if (negative) y = -y;
        } else if (opt == "--days") {
            days = std::atol(v);
        } else if (opt == "--latitude") {
            site.latitudeDegrees = std::atof(v);
        } else if (opt == "--longitude") {
            site.longitudeDegrees = std::atof(v);
        } else if (opt == "--delta-t") {
            deltaT = std::atof(v);
        } else if (opt == "--offset") {
            int hh = 0, mm = 0;
            const char sign = v[0];
            // An empty value fails on the sign test, before v + 1 is read.
            if ((sign != '+' && sign != '-') || std::sscanf(v + 1, "%d:%d", &hh, &mm) != 2)
                return Fail("--offset wants +HH:MM");
            offset = (sign == '-' ? -1 : 1) * (hh * 3600 + mm * 60);
        } else {
            return Fail("unknown option " + opt);
        }
    }
    if (bodies.empty()) bodies = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (events.empty()) events = {0, 1, 2};
    // Must precede the range check, whose last day is first + days - 1.
    if (days < 1) return Fail("--days wants a positive number");

    const DayNumber first = DayOfDate(y, m, d);
    if (auto problem = AccurateRangeProblem(first, first + days - 1)) return Fail(*problem);

    SkyOptions sky;
    sky.deltaTSeconds = deltaT;
    AccurateMethod method(site, sky);
    const std::vector<std::string> eventNames = EventNames();
    // The clock covers the searches and the building of the rows, but not the method's
    // construction or the output.
    const auto start = std::chrono::steady_clock::now();
    std::string out = "date,body,event,local_time,utc_offset,ut,state\n";
    for (DayNumber n = first; n < first + days; ++n) {
        // Day number n begins at noon UT, so half a day and the offset come off to reach local
        // midnight: 1 March 2027 at +02:00 gives 9921 - 0.5 - 0.08333 = 9920.41667.
        const double t0 = static_cast<double>(n - 2451545) - 0.5 - offset / 86400.0;
        const double t1 = t0 + 1.0;
        const UtInstant from = UtInstantOf(t0), to = UtInstantOf(t1);
        const std::string date = DateText(n), zone = OffsetText(offset);
        for (int b : bodies) {
            const Body body = static_cast<Body>(b);
            for (int e : events) {
                const Phenomenon event = static_cast<Phenomenon>(e);
                // An unsupported pair writes no row at all, unlike a supported one without an
                // event.
                if (!method.Supports(body, event)) continue;
                const SpanEvents found = method.Search(body, event, from, to);
                const std::string head = date + "," + BodyNames[b] + "," + eventNames[static_cast<std::size_t>(e)] + ",";
                for (const UtInstant& t : found.instants) {
                    // Seconds since local midnight; t0 already contains the offset, so it is not
                    // added again.
                    const double local = (UtDaysOf(t) - t0) * 86400.0;
                    // The UT date is the instant's own and can differ from the row's: 01:00 on 1
                    // March at +02:00 is 23:00Z on 28 February.
                    out += head + ClockText(local, precise) + "," + zone + "," + DateText(t.day) +
                           "T" + ClockText(static_cast<double>(t.hours) * 3600.0, precise) + "Z,event\n";
                }
                // The local time and UT fields stay empty, but their commas keep the seven
                // columns.
                if (found.instants.empty())
                    out += head + "," + zone + ",," + StateNames[static_cast<int>(found.quiet)] + "\n";
            }
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Goes to standard error so that standard output holds only the CSV.
    if (timing) std::fprintf(stderr, "%.6f\n", seconds);
    return 0;
}
