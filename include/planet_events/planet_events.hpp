// planet-events as a library: when the Sun, the Moon and the planets rise,
// culminate and set, the twilights, the Moon's phases and the night's sky
// for a site, computed in the calling process.
//
// The functions take plain values and return plain values. A query says the
// same as the command line's options of the same names, and is checked by the
// same rules: a bad one throws BadQuery with the command line's message
// ("--lat: expected -90 to 90 ..."). Every function may be called from
// several threads at once; each call keeps its own state.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(_WIN32)
#define PLANET_EVENTS_API
#else
#define PLANET_EVENTS_API __attribute__((visibility("default")))
#endif

namespace planet_events {

// The library's version, "1.0.0".
PLANET_EVENTS_API const char* Version();

// The words of the bodies ("mercury" ... "neptune", "sun", "moon") and of
// the phenomena ("rise", "set", ..., "civil-dawn", ..., "full-moon", ...), as
// a query takes them (besides "all" and the Romanian words) and rows carry them.
PLANET_EVENTS_API std::vector<std::string> BodyNames();
PLANET_EVENTS_API std::vector<std::string> EventNames();

// A query the command line's checks refuse: the message is the command
// line's ("--planet: missing (1-7 or a planet's name)").
class PLANET_EVENTS_API BadQuery : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A run-time error of the search ("Runtime error 205: floating-point
// overflow"), with the program's exit code.
class PLANET_EVENTS_API SearchError : public std::runtime_error {
public:
    SearchError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

// A date of the program's calendar: the Gregorian from 1582-10-15, the
// Julian before it.
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Where the observer stands: a place by name, or coordinates.
struct Site {
    std::string place;                // "Cluj-Napoca", "Paris, FR", "Portland, Maine"; or empty
    std::optional<double> latitude;   // degrees, north positive, -90 to 90 (with longitude, no place)
    std::optional<double> longitude;  // degrees, east positive, -180 to 180
    std::optional<double> elevation;  // metres, 0 to 9000 (the accurate method)
};

// The clock of the local dates and times: a zone of the tz database, or a
// fixed offset in whole hours. Neither: the place's zone, or that of the
// place nearest to the coordinates.
struct Zone {
    std::string tz;           // "Europe/Bucharest"; or empty
    std::optional<int> hours; // -12 to 14, east positive (--zone)
};

// The accurate method's sky (each as the option of its name).
struct Sky {
    std::optional<double> horizon;      // degrees of apparent altitude, -10 to 80
    std::optional<double> pressure;     // hPa, 300 to 1100
    std::optional<double> temperature;  // degrees Celsius, -80 to 60
    std::optional<double> deltaT;       // seconds of TT - UT for the whole search
};

// The accurate method's geocentric work kept between searches: the Earth's
// and the bodies' places on their grids, and the places sampled for a
// site. Searches given one cache share it (from any threads at once) and
// reuse what the others computed, with the same results as without; it
// holds at most `megabytes` in each generation of its tables, a full one
// being replaced by a fresh one (a few may live at once while searches
// begun before still read them).
class PLANET_EVENTS_API Cache {
public:
    explicit Cache(std::size_t megabytes = 16);
    std::size_t Bytes() const;          // in its current generation
    std::shared_ptr<void> nodes;        // the store itself, for the library's own use
};

// What to search: the command line's --planet, --event, --start, --days or
// --end, --method and the sky options, for one site.
struct Query {
    Site site;
    Zone zone;
    std::vector<std::string> bodies;  // "sun", "moon", "mars", "all" (Mercury to Neptune), 1-7, Romanian names
    std::vector<std::string> events;  // "rise", "set", "transit", "lower-transit", "dawn", "civil-dusk", "full-moon", "all"
    std::optional<Date> start;        // the first local date; default today in the zone
    std::optional<long> days;         // the number of dates (default 365)
    std::optional<Date> end;          // or the last date, inclusive
    std::optional<int> year;          // or a whole year (instead of start and days or end)
    std::string method;               // "accurate" (default) or "classic"
    Sky sky;
    const Cache* cache = nullptr;     // a cache shared with other searches, or none (each its own)
};

// What a row says about its local date.
enum class State { Event, Up, Down, None };

// One body's phenomenon on one local date, as a line of the command line's
// CSV: an event at its instant, or the date's state without one.
struct Row {
    Date date;              // the local date
    std::string body;       // "sun", "moon", "mars", ...
    std::string event;      // "rise", "civil-dawn", "full-moon", ...
    State state = State::None;
    double ut = 0;          // the instant, seconds after 1970-01-01 00:00 UTC (state Event only)
    int offsetSeconds = 0;  // the zone's offset at the event (or at the date's 00:00), seconds east
    double localHours = 0;  // hours after the local date's 00:00 of the zone's clock (state Event only)
    std::optional<double> illuminated;  // the Moon's lit fraction at the event, 0 to 1
    std::optional<bool> waxing;         // and whether it is waxing
};

// What a search was about, as the command line's table heading says it.
struct Heading {
    double latitude = 0;     // degrees, north positive
    double longitude = 0;    // degrees, east positive
    std::string place;       // "Cluj-Napoca, Romania", or empty for coordinates alone
    std::string tz;          // the zone of the tz database, or empty for a fixed zone
    std::string zone;        // "Europe/Bucharest", or "UT+02:00"
    std::string method;      // "accurate", "classic"
    Date start;              // the first local date
    long days = 0;           // the number of local dates
    std::vector<std::string> notes;  // what was assumed ("--lat/--lon: zone Europe/Bucharest of ...")
};

struct Table {
    Heading heading;
    std::vector<Row> rows;
};

// Events
//
// Given:
//   query   the site, zone, bodies, events, span, method and sky
//   each    called with every row, in order: the dates in turn, in each the
//           bodies and events in the order asked, each event's rows in time
// Returned:
//   the heading (and, without each, the rows too)
//
// Notes:
//  1. The rows are those of the command line's --format csv for the same
//     options: a date with no event of a column has one row of its state.
//  2. Throws BadQuery for a query the command line refuses, SearchError for
//     a run-time error of the search (the rows before it were handed on).
//     What each throws ends the search and is passed on.
PLANET_EVENTS_API Table Events(const Query& query);
PLANET_EVENTS_API Heading Events(const Query& query, const std::function<void(const Row&)>& each);

// One instant of the night: its UT and the local clock.
struct Instant {
    double ut = 0;          // seconds after 1970-01-01 00:00 UTC
    Date date;              // the local date
    std::string local;      // the local clock, "HH:MM"
};

// A planet's night: its window of visibility, or why it has none.
struct PlanetNight {
    std::string planet;     // "mars"
    std::optional<Instant> rise, transit, set;             // within the night
    std::optional<Instant> windowStart, windowEnd, best;   // the window, and its highest moment
    double bestAltitude = 0;  // degrees, apparent, at best
    double elongation = 0;    // degrees from the Sun, at best (or at the night's middle)
    double magnitude = 0;     // visual, at best (or at the night's middle)
    std::string noWindow;     // why there is no window ("too close to the Sun"), or empty
};

struct Night {
    Heading heading;
    // The night from the Sun's setting to its rising; noon to noon in the
    // polar night, none under the midnight sun (polarDay).
    std::optional<Instant> start, end;
    bool polarNight = false, polarDay = false;
    std::optional<Instant> sunset, civilDusk, nauticalDusk, astronomicalDusk;
    std::optional<Instant> astronomicalDawn, nauticalDawn, civilDawn, sunrise;
    std::optional<Instant> moonRise, moonSet;
    double moonIlluminated = 0;  // at the night's middle, 0 to 1
    bool moonWaxing = false;
    std::string moonPhase;       // "waxing crescent", "full moon", ...
    std::vector<PlanetNight> planets;  // those with a window by its start, then the others
    int offsetSeconds = 0;       // the zone's offset at the night's middle
};

// What --tonight takes.
struct NightQuery {
    Site site;
    Zone zone;
    std::optional<Date> date;          // the evening's date; default today in the zone
    std::string method;                // "accurate" (the only one with the Moon and every twilight)
    Sky sky;
    std::optional<double> minAltitude; // degrees: a planet's window begins this high (default 10)
    std::optional<double> sunAltitude; // ... while the Sun's centre is below this (default -12)
};

// Tonight
//
// Given:
//   query   the site, zone, date, sky and the window's altitudes
// Returned:
//   the night's sky, as the command line's --tonight shows it
//
// Notes:
//  1. Throws BadQuery and SearchError as Events does.
PLANET_EVENTS_API Night Tonight(const NightQuery& query);

// A place of the gazetteer (the GeoNames cities of some 15,000 people or more).
struct Place {
    std::string name;         // "Cluj-Napoca"
    std::string state;        // "Cluj", may be empty
    std::string country;      // "Romania"
    std::string countryCode;  // "RO"
    std::string tz;           // "Europe/Bucharest"
    double latitude = 0;      // degrees, north positive
    double longitude = 0;     // degrees, east positive
    long population = 0;
};

// FindPlaces
//
// Given:
//   text   a name or part of one, whole words, optionally with a country or
//          state after a comma ("york", "Portland, Maine")
// Returned:
//   the places whose names hold it, those named exactly first, each group
//   the most populous first; none for an empty text (as --find-place)
PLANET_EVENTS_API std::vector<Place> FindPlaces(const std::string& text);

}  // namespace planet_events
