// The vocabulary of table runs: bodies, phenomena, UT instants and the rows
// that the local dating hands to the writers (table, CSV, JSON, chart).
//
// The flow of a table run:
//   search       a method turns a date and a body into UT events
//   local dating each event goes to the local date of its local time, with
//                the zone's offset at its own instant
//   writers      rows to classic lines, a table, CSV, JSON Lines or a chart
#pragma once

#include <cstdint>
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

constexpr bool IsPlanet(Body b) { return b >= Body::Mercury && b <= Body::Neptune; }
constexpr PlanetIndex PlanetIndexOf(Body b) { return static_cast<PlanetIndex>(b); }

// Rise, set, transit and the lower transit for every body; the twilights for
// the Sun only: Dawn and Dusk are astronomical (the Sun's centre 18° below the
// horizon), the nautical ones 12°, the civil ones 6°; the four phases for the
// Moon only. New phenomena are added at the end: the values are kept.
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
};

// Which bodies a phenomenon belongs to.
enum class PhenomenonOwner : int { Every, Sun, Moon };

// The twilights: dawn and dusk of each kind.
constexpr bool IsTwilight(Phenomenon e)
{
    return e == Phenomenon::Dawn || e == Phenomenon::Dusk || e == Phenomenon::CivilDawn ||
           e == Phenomenon::CivilDusk || e == Phenomenon::NauticalDawn || e == Phenomenon::NauticalDusk;
}

// The Moon's phases.
constexpr bool IsMoonPhase(Phenomenon e) { return e >= Phenomenon::NewMoon && e <= Phenomenon::LastQuarter; }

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
