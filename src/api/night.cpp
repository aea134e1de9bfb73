// The library's night, places, words and version.
#include <cmath>
#include <string>

#include "api/api_request.hpp"
#include "calendar/day_number.hpp"
#include "common/event_names.hpp"
#include "common/run_time_error.hpp"
#include "run/tonight_run.hpp"

namespace planet_events {

namespace {

// UT days after JD 2451545.0 (2000 January 1, 12h) in seconds after 1970.
constexpr double J2000UnixSeconds = 946728000.0;

// Converts a time of the night to the library's instant, or to nothing when the time was not
// found. The UT count is in days from 2000 January 1, 12h, so 0.25 becomes 946728000 + 21600 =
// 946749600 seconds.
std::optional<Instant> InstantOf(const pe::NightTime& t)
{
    if (!t.found) return std::nullopt;
    Instant i;
    i.ut = J2000UnixSeconds + t.ut * 86400.0;
    i.local = t.local;
    // "YYYY-MM-DD", a minus sign before a negative year.
    const bool negative = !t.localDate.empty() && t.localDate[0] == '-';
    // The sign is taken off first, since the first hyphen found must be the one after the year.
    // "-0044-03-15" becomes "0044-03-15" with hyphens at 4 and 7, giving year -44, month 3 and day
    // 15.
    const std::string date = negative ? t.localDate.substr(1) : t.localDate;
    const std::size_t a = date.find('-'), b = date.rfind('-');
    i.date.year = std::stoi(date.substr(0, a)) * (negative ? -1 : 1);
    i.date.month = std::stoi(date.substr(a + 1, b - a - 1));
    i.date.day = std::stoi(date.substr(b + 1));
    return i;
}

}  // namespace

const char* Version() { return PE_VERSION; }

std::vector<std::string> BodyNames()
{
    std::vector<std::string> names;
    // These are the same names that rows carry in their body field, in the order of AllBodies.
    for (pe::Body body : pe::AllBodies) names.emplace_back(pe::BodyName(body));
    return names;
}

std::vector<std::string> EventNames()
{
    std::vector<std::string> names;
    // Casting the index relies on the phenomena being numbered from 0 without gaps.
    for (std::size_t i = 0; i < pe::PhenomenonCount; ++i)
        names.emplace_back(pe::PhenomenonName(static_cast<pe::Phenomenon>(i)));
    return names;
}

// Runs the query through the same argument checks as Events, then copies the night field by field.
// A bad query throws BadQuery before any search, and a failure of the search itself becomes a
// SearchError with its code.
Night Tonight(const NightQuery& query)
{
    const pe::Request request = pe::CheckedRequest(pe::ArgumentsOf(query));
    pe::Tonight t;
    try {
        t = pe::SearchTonight(request);
    } catch (const pe::RunTimeError& e) {
        throw SearchError(e.code(), std::string("Runtime error ") + std::to_string(e.code()) + ": " + e.what());
    }
    const pe::NightSky& n = t.night;
    Night night;
    // The method's name is fixed here, not taken from the run.
    night.heading = pe::HeadingOf(request, t.heading.zoneName, "accurate");
    // Each time passes through InstantOf, so one that does not occur that night arrives as an
    // empty optional.
    night.start = InstantOf(n.start);
    night.end = InstantOf(n.end);
    night.polarNight = n.polarNight;
    night.polarDay = n.polarDay;
    night.sunset = InstantOf(n.sunset);
    night.civilDusk = InstantOf(n.civilDusk);
    night.nauticalDusk = InstantOf(n.nauticalDusk);
    night.astronomicalDusk = InstantOf(n.astronomicalDusk);
    night.astronomicalDawn = InstantOf(n.astronomicalDawn);
    night.nauticalDawn = InstantOf(n.nauticalDawn);
    night.civilDawn = InstantOf(n.civilDawn);
    night.sunrise = InstantOf(n.sunrise);
    night.moonRise = InstantOf(n.moonRise);
    night.moonSet = InstantOf(n.moonSet);
    night.moonIlluminated = n.moonIlluminated;
    night.moonWaxing = n.moonWaxing;
    night.moonPhase = n.moonPhase;
    night.offsetSeconds = n.offsetSeconds;
    for (const pe::PlanetNight& p : n.planets) {
        PlanetNight planet;
        planet.planet = std::string(pe::BodyName(p.planet));
        planet.rise = InstantOf(p.rise);
        planet.transit = InstantOf(p.transit);
        planet.set = InstantOf(p.set);
        planet.windowStart = InstantOf(p.windowStart);
        planet.windowEnd = InstantOf(p.windowEnd);
        planet.best = InstantOf(p.best);
        planet.bestAltitude = p.bestAltitude;
        planet.elongation = p.elongation;
        planet.magnitude = p.magnitude;
        // The text is set only when there is a reason for having no window; otherwise the field
        // keeps its default.
        if (p.reason != pe::NoWindow::None) planet.noWindow = pe::NoWindowText(p.reason);
        night.planets.push_back(planet);
    }
    return night;
}

std::vector<Place> FindPlaces(const std::string& text)
{
    std::vector<Place> places;
    // The pe:: qualifier selects the program's search over this function of the same name. The
    // order of its matches is kept, and the first use in the process may have to load the
    // gazetteer.
    for (const pe::Place& p : pe::FindPlaces(pe::ProcessGazetteer(), text))
        places.push_back(Place{p.name, p.state, p.country, p.countryCode, p.zone, p.latitude, p.longitude, p.population});
    return places;
}

}  // namespace planet_events
