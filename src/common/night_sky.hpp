// One night's sky for an observer: the Sun's and the Moon's events, and each
// planet's window of visibility. A plain value: computed by the accurate
// method's night search, dated by the run, written by the night's writers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/events.hpp"

namespace pe {

// One instant of the night, or none.
struct NightTime {
    bool found = false;
    double ut = 0;          // UT days from JD 2451545.0
    std::string local;      // the local clock, "HH:MM", filled in by the run
    std::string localDate;  // the local date, "YYYY-MM-DD"
    std::string utc;        // "YYYY-MM-DDTHH:MM:SSZ"
};

// Why a planet has no window tonight.
enum class NoWindow : int { None, NoDarkNight, NearTheSun, NeverUp, DaytimeOnly, TooLow };

// One stretch of a planet's window.
struct NightStretch {
    NightTime start, end;
};

struct PlanetNight {
    Body planet = Body::Mercury;
    NightTime rise, transit, set;   // within the night, when they happen
    bool upAtStart = false;         // above the horizon when the night begins (no rise: it is up)
    bool upAtEnd = false;           // and when it ends
    // The window: its longest stretch, and every stretch in time order (a
    // polar night's window may open and close more than once); best is the
    // highest moment over them all.
    NightTime windowStart, windowEnd, best;
    std::vector<NightStretch> stretches;
    double bestAltitude = 0;  // degrees, apparent, at best
    double elongation = 0;    // degrees from the Sun, at best (or at the night's middle)
    double magnitude = 0;     // visual, at best (or at the night's middle); over 6 the naked eye cannot see it
    NoWindow reason = NoWindow::None;
};

struct NightSky {
    // The night: from the Sun's setting on the date to its rising on the next.
    // In the polar night the span is noon to noon; under the midnight sun
    // there is none (polarDay).
    NightTime start, end;
    bool polarNight = false, polarDay = false;
    // The Sun: setting, the three dusks, the three dawns, rising (any of
    // them may be missing: white nights, polar night).
    NightTime sunset, civilDusk, nauticalDusk, astronomicalDusk;
    NightTime astronomicalDawn, nauticalDawn, civilDawn, sunrise;
    // The Moon.
    NightTime moonRise, moonSet;
    double moonIlluminated = 0;  // at the night's middle, 0 to 1
    bool moonWaxing = false;
    std::string moonPhase;       // "waxing crescent", "full moon", ...
    // The planets with a window, by its start; then those without.
    std::vector<PlanetNight> planets;
    // The window's rule.
    double minAltitude = 10, sunAltitude = -12;
    // The altitudes through the night, for its chart: apparent degrees at
    // sampleTimes (UT days), the Sun's (geometric, its centre) first.
    std::vector<double> sampleTimes;
    std::vector<double> sunAltitudes;
    std::vector<std::pair<Body, std::vector<double>>> curves;  // the Moon, then the planets
    int offsetSeconds = 0;  // the zone's offset at the night's middle (the chart's clock)
};

// "too close to the Sun", ...
const char* NoWindowText(NoWindow reason);

}  // namespace pe
