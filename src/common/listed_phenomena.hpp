// The year's phenomena as the run hands them to the writers: each one's
// phenomenon and bodies, its instant dated in the site's clock, what it
// carries (an angle, a distance, an eclipse's kind, magnitudes and
// contacts). A plain value: found by the accurate method, dated by the run.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/events.hpp"

namespace pe {

// One instant, and its dating.
struct ListedTime {
    double ut = 0;           // UT days from JD 2451545.0
    DayNumber localDay = 0;  // the local date (filled in by the run)
    std::string localDate;   // "YYYY-MM-DD"
    std::string localTime;   // "HH:MM", the clock rounded to the minute
    std::string utc;         // "YYYY-MM-DDTHH:MM:SSZ"
    std::string utClock;     // "HH:MM", UT rounded to the minute as the local clock is
    int offsetSeconds = 0;   // the zone's offset at the instant
};

// What a phenomenon's value is.
enum class ListedUnit : int { None, Degrees, Kilometres, AstronomicalUnits, Magnitude };

// One contact of an eclipse or a transit, or its greatest phase.
struct ListedContact {
    std::string_view name;   // "P1", "U1", "max" (the greatest phase), "C1", "I", ...
    std::string_view title;  // "partial eclipse begins"
    ListedTime time;
    double altitude = 0;     // degrees: the eclipsed body's at the site (the Sun's for a transit)
    bool visible = false;    // that body's upper limb above the horizon (34' for refraction)
};

struct ListedPhenomenon {
    Phenomenon event = Phenomenon::MarchEquinox;
    Body body = Body::Sun;
    Body other = Body::Sun;  // an appulse's second body; else the body itself
    ListedTime time;         // the instant; an eclipse's or a transit's greatest phase
    double value = 0;        // the angle, distance or magnitude of unit
    ListedUnit unit = ListedUnit::None;
    bool north = false;      // an appulse: the body passes north of the other
    // Eclipses and transits: the kind ("total", "annular", ...), what the
    // site sees of a solar eclipse ("partial", "none"), whether any of it is
    // above the site's horizon, the figures by name, the contacts in time order.
    std::string kind;
    std::string localKind;
    bool visible = false;
    std::vector<std::pair<std::string_view, double>> figures;
    std::vector<ListedContact> contacts;
};

}  // namespace pe
