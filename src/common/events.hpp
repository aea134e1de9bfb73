// The vocabulary of table runs: bodies, phenomena, UT instants and the rows
// that the local dating hands to the writers (table, CSV, JSON, chart).
//
// The flow of a table run:
//   search       a method turns a date and a body into UT events
//   local dating each event goes to the local date of its local time, with
//                the zone's offset at its own instant
//   writers      rows to classic lines, a table, CSV, JSON Lines or a chart
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "common/types.hpp"

namespace pe {

// The planets keep their PlanetIndex (1..7); the Sun and the Moon follow.
enum class Body : int {
    Mercury = 1,
    Venus,
    Mars,
    Jupiter,
    Saturn,
    Uranus,
    Neptune,
    Sun,
    Moon,
};

// Every body, in the order of the enumeration.
inline constexpr std::array<Body, 9> AllBodies = {Body::Mercury, Body::Venus,  Body::Mars, Body::Jupiter, Body::Saturn,
                                                  Body::Uranus,  Body::Neptune, Body::Sun, Body::Moon};

constexpr bool IsPlanet(Body b) { return b >= Body::Mercury && b <= Body::Neptune; }
constexpr PlanetIndex PlanetIndexOf(Body b) { return static_cast<PlanetIndex>(b); }

// Rise, set, transit and the lower transit for every body; the twilights for
// the Sun only: Dawn and Dusk are astronomical (the Sun's centre 18° below the
// horizon), the nautical ones 12°, the civil ones 6°; the four phases for the
// Moon only. New phenomena are added at the end (the values are kept), each
// with its row in the phenomena's table (common/event_names.cpp), and
// PhenomenonCount follows the last.
enum class Phenomenon : int {
    Rise,
    Set,
    Transit,
    Dawn,
    Dusk,
    CivilDawn,
    CivilDusk,
    NauticalDawn,
    NauticalDusk,
    LowerTransit,
    NewMoon,
    FirstQuarter,
    FullMoon,
    LastQuarter,
    // The year's phenomena (SearchKind::Listed).
    MarchEquinox,
    JuneSolstice,
    SeptemberEquinox,
    DecemberSolstice,
    EarthPerihelion,
    EarthAphelion,
    Perigee,
    Apogee,
    Perihelion,
    Aphelion,
    Conjunction,
    InferiorConjunction,
    SuperiorConjunction,
    Opposition,
    GreatestElongationEast,
    GreatestElongationWest,
    StationRetrograde,
    StationDirect,
    Appulse,
    LunarEclipse,
    SolarEclipse,
    SunTransit,
};
inline constexpr std::size_t PhenomenonCount = static_cast<std::size_t>(Phenomenon::SunTransit) + 1;

// How a phenomenon is found: each kind is one search of the accurate method.
//   HorizonCrossing  the body's altitude through the row's circle, in the
//                    row's direction (rising, setting, dawn, dusk)
//   UpperTransit     the hour angle through 0 (the meridian)
//   LowerTransit     the hour angle through 180° (the lower meridian)
//   AngleZero        the row's quantity, an angle, through the row's angle
//                    (the Moon's phases: its elongation through 0°, 90°, ...)
//   Extremum         the row's quantity at its maximum or minimum (a
//                    distance's nearest and farthest, an elongation's greatest)
//   Listed           one of the year's phenomena: found over a span by the
//                    search of its quantity (accurate/phenomena_list), with
//                    what it carries (an angle, a distance, an eclipse's
//                    contacts); listed by --phenomena, or dated as a column
enum class SearchKind : int { HorizonCrossing, UpperTransit, LowerTransit, AngleZero, Extremum, Listed };

// The way a horizon crossing goes: Up (rising, dawn) or Down (setting,
// dusk); None for the other kinds.
enum class Direction : int { None, Up, Down };

// The circle a horizon crossing meets:
//   Horizon       the body's rising and setting one (refraction, and the Sun's
//                 and the Moon's semi-diameter)
//   Civil         the Sun's centre 6° below the horizon
//   Nautical      12°
//   Astronomical  18°
// A twilight's dawn and dusk share their circle; None for the other kinds.
enum class Circle : int { None, Horizon, Civil, Nautical, Astronomical };
inline constexpr std::size_t CircleCount = static_cast<std::size_t>(Circle::Astronomical) + 1;

// What an AngleZero, an Extremum or a Listed phenomenon follows in time:
//   MoonElongation        the Moon's geocentric apparent ecliptic longitude
//                         less the Sun's
//   SunLongitude          the Sun's apparent longitude (the seasons)
//   EarthSunDistance      the Earth's heliocentric distance
//   MoonDistance          the Moon's geocentric distance
//   HeliocentricDistance  a planet's distance from the Sun
//   LongitudeFromSun      a planet's apparent longitude less the Sun's
//   ElongationFromSun     a planet's angle from the Sun
//   LongitudeRate         a planet's apparent longitude's rate (stations)
//   LongitudeFromBody     one body's apparent longitude less another's
//   EarthShadow           the Moon against the Earth's shadow (lunar eclipses)
//   MoonShadow            the Moon's shadow on the Earth (solar eclipses)
//   PlanetOnSun           Mercury or Venus against the Sun's disc (transits)
// None for the other kinds.
enum class Quantity : int {
    None,
    MoonElongation,
    SunLongitude,
    EarthSunDistance,
    MoonDistance,
    HeliocentricDistance,
    LongitudeFromSun,
    ElongationFromSun,
    LongitudeRate,
    LongitudeFromBody,
    EarthShadow,
    MoonShadow,
    PlanetOnSun,
};

// An Extremum's: the quantity's Maximum or its Minimum; None for the other kinds.
enum class Extreme : int { None, Maximum, Minimum };

// BodySet
//
// The bodies a phenomenon belongs to: a rule that reads "every body", "the
// Sun", "Mercury and Venus" (Of) or "Mars to Neptune" (Range).
class BodySet {
public:
    constexpr BodySet() = default;
    static constexpr BodySet Of(std::initializer_list<Body> bodies)
    {
        BodySet s;
        for (Body b : bodies) s.bits_ |= Bit(b);
        return s;
    }
    static constexpr BodySet Range(Body first, Body last)
    {
        BodySet s;
        for (int b = static_cast<int>(first); b <= static_cast<int>(last); ++b) s.bits_ |= Bit(static_cast<Body>(b));
        return s;
    }
    static constexpr BodySet Every() { return Range(Body::Mercury, Body::Moon); }
    constexpr bool Has(Body b) const { return (bits_ & Bit(b)) != 0; }
    // The set and one body more.
    constexpr BodySet With(Body b) const
    {
        BodySet s = *this;
        s.bits_ |= Bit(b);
        return s;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr int Count() const
    {
        int n = 0;
        for (unsigned b = bits_; b != 0; b &= b - 1) ++n;
        return n;
    }
    friend constexpr bool operator==(BodySet a, BodySet b) { return a.bits_ == b.bits_; }
    friend constexpr bool operator!=(BodySet a, BodySet b) { return a.bits_ != b.bits_; }

private:
    static constexpr unsigned Bit(Body b) { return 1u << static_cast<unsigned>(b); }
    unsigned bits_ = 0;
};

// The pages of the almanac, in the order they follow each other for a body:
// rising with setting, the astronomical, nautical and civil twilights (dawn
// with dusk), the upper transit with the lower, the Moon's phases.
enum class AlmanacPage : int { RiseSet, Astronomical, Nautical, Civil, Transits, Phases };

// What a row says about its local date:
//   Event  the phenomenon happens at the row's instant
//   Up     the body stays above the horizon circle all day
//   Down   the body stays below it all day
//   None   the phenomenon falls on no moment of this date (for example a
//          transit skipped because the body's day is longer than 24 hours)
enum class DayState : int { Event, Up, Down, None };

// A day number: the Julian Day of the day's 0h UT plus 0.5, a whole number
// (2000 January 1 is 2451545). Local dates are counted the same way.
using DayNumber = std::int64_t;

// A UT instant: a day number and the hours after that day's 0h UT. The hours
// are normally in [0, 24); the classic method's event times are Real48 values
// held exactly here.
struct UtInstant {
    DayNumber day = 0;
    long double hours = 0.0L;
};

// One row of a table run: one body's phenomenon on one local date.
struct EventRow {
    DayNumber localDay = 0;     // the local date as a day number
    CivilDate localDate;        // the same date in the walk's calendar
    Body body = Body::Mercury;
    Phenomenon event = Phenomenon::Rise;
    DayState state = DayState::None;
    UtInstant ut;               // the event's instant (state Event only)
    int offsetSeconds = 0;      // the zone's offset used (at the event, or at the date's start)
    long double localHours = 0; // hours after local midnight (state Event only)
    // The Moon's illuminated fraction at the event, 0 to 1, and whether it
    // is waxing; negative for other bodies and without an event.
    double illuminated = -1;
    bool waxing = false;
};

}  // namespace pe
