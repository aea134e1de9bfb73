/*
 * Turns a library query into command-line arguments and then into a checked request, so the
 * library and the program share one set of rules for reading options. ArgumentsOf writes the
 * arguments, CheckedRequest parses and checks them, and the remaining functions convert results
 * back into the library's dates, seconds and headings. Fields the query leaves unset produce no
 * argument, which leaves their treatment to the parser and the checks. The only state kept between
 * calls is the gazetteer.
 */
#include "api/api_request.hpp"

#include <cstdio>
#include <string>

#include "cli/bad_option.hpp"
#include "cli/checks.hpp"
#include "cli/options.hpp"
#include "output/row_writer.hpp"

namespace pe {

namespace {

namespace api = planet_events;

// A number as an option's value: no exponent, no trailing zeros.
std::string NumberText(double value)
{
    // Twelve decimals are printed, then trimmed: 52.5 goes from "52.500000000000" to "52.5", and
    // 10 from "10." to "10". The point stops the trimming, so 100 keeps its zeros.
    char text[64];
    std::snprintf(text, sizeof text, "%.12f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string DateArgument(const api::Date& d)
{
    // CivilDate takes the day first, while api::Date takes the year first.
    return DateText(CivilDate{static_cast<Int16>(d.day), static_cast<Int16>(d.month), static_cast<Int16>(d.year)});
}

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

void Add(std::vector<std::string>& args, const char* name, const std::string& value)
{
    // Name and value form one argument, so a negative number such as "--lat=-33.9" cannot be taken
    // for another option.
    args.push_back(std::string("--") + name + "=" + value);
}

// The site, the zone, the method and the sky: the same for both queries.
void AddPlace(std::vector<std::string>& args, const api::Site& site, const api::Zone& zone, const std::string& method,
              const api::Sky& sky)
{
    if (!site.place.empty()) Add(args, "place", site.place);
    // Tests whether a value is present, not whether it is nonzero: latitude 0 is still passed on.
    if (site.latitude) Add(args, "lat", NumberText(*site.latitude));
    if (site.longitude) Add(args, "lon", NumberText(*site.longitude));
    if (site.elevation) Add(args, "elevation", NumberText(*site.elevation));
    if (!zone.tz.empty()) Add(args, "tz", zone.tz);
    if (zone.hours) Add(args, "zone", std::to_string(*zone.hours));
    if (!method.empty()) Add(args, "method", method);
    if (sky.horizon) Add(args, "horizon", NumberText(*sky.horizon));
    if (sky.pressure) Add(args, "pressure", NumberText(*sky.pressure));
    if (sky.temperature) Add(args, "temperature", NumberText(*sky.temperature));
    if (sky.deltaT) Add(args, "delta-t", NumberText(*sky.deltaT));
}

}  // namespace

std::vector<std::string> ArgumentsOf(const api::Query& q)
{
    std::vector<std::string> args;
    // CSV's rows: the format of a table run that takes every body and phenomenon.
    Add(args, "format", "csv");
    if (!q.bodies.empty()) Add(args, "planet", Joined(q.bodies));
    if (!q.events.empty()) Add(args, "event", Joined(q.events));
    if (q.year) {
        // A year stands for a whole span, so 2027 becomes start 2027 January 1 and end 2027
        // December 31. A second start or end beside it would contradict that.
        if (q.start || q.days || q.end) throw api::BadQuery("year: not with start, days or end (the span is one of them)");
        Add(args, "start", DateArgument(api::Date{*q.year, 1, 1}));
        Add(args, "end", DateArgument(api::Date{*q.year, 12, 31}));
    }
    if (q.start) Add(args, "start", DateArgument(*q.start));
    if (q.days) Add(args, "days", std::to_string(*q.days));
    if (q.end) Add(args, "end", DateArgument(*q.end));
    AddPlace(args, q.site, q.zone, q.method, q.sky);
    return args;
}

std::vector<std::string> ArgumentsOf(const api::NightQuery& q)
{
    std::vector<std::string> args;
    // Without a date the bare flag is passed, with no equals sign.
    args.push_back(q.date ? "--tonight=" + DateArgument(*q.date) : std::string("--tonight"));
    Add(args, "format", "json");
    AddPlace(args, q.site, q.zone, q.method, q.sky);
    if (q.minAltitude) Add(args, "min-altitude", NumberText(*q.minAltitude));
    if (q.sunAltitude) Add(args, "sun-altitude", NumberText(*q.sunAltitude));
    return args;
}

const Gazetteer& ProcessGazetteer()
{
    // If loading throws, the static stays uninitialized and the next call tries again.
    static const Gazetteer places = LoadGeoNamesGazetteer();
    return places;
}

Request CheckedRequest(const std::vector<std::string>& args)
{
    try {
        ParsedOptions options = ParseOptions(args);
        options.request.jobs = 1;  // the caller's thread; callers run searches side by side
        // The gazetteer is handed over as a function, so it is loaded only if the checks ask for
        // it.
        return CheckOptions(std::move(options), [] () -> const Gazetteer& { return ProcessGazetteer(); });
    } catch (const BadOption& bad) {
        throw api::BadQuery(bad.message);
    }
}

api::Date DateOf(const CivilDate& date) { return api::Date{date.year, date.month, date.day}; }

double UnixSeconds(const UtInstant& ut)
{
    // Day numbers are the Julian Day at 0h plus 0.5. 2000 January 1 is 2451545, which is 10957
    // days on, or 946684800 seconds at 0h.
    constexpr DayNumber unixEpochDay = 2440588;  // 1970 January 1
    return static_cast<double>(ut.day - unixEpochDay) * 86400.0 + static_cast<double>(ut.hours * 3600.0L);
}

api::Heading HeadingOf(const Request& r, const std::string& zoneName, const std::string& methodName)
{
    api::Heading h;
    h.latitude = static_cast<double>(r.site.latitude);
    h.longitude = static_cast<double>(r.site.longitude);
    h.place = r.siteName;
    h.tz = r.tz ? r.tz->Name() : "";
    h.zone = zoneName;
    h.method = methodName;
    h.start = DateOf(r.start);
    h.days = r.days;
    h.notes = r.notes;
    return h;
}

}  // namespace pe
